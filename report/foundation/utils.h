#pragma once
// Name and number routines shared by the report library.

#include "platform/core/object.h"
#include "report/foundation/types.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class TComponent;
class TStrings;
class TList;

// The class name without its first character ("TppLabel" gives "ppLabel").
QString ppClassNameWithoutT(const TObject* obj);
// The class name without its first three characters ("TppLabel" gives "Label").
QString ppClassNameWithoutPrefix(const TObject* obj);
// base followed by the lowest positive number that no other component of owner of
// component's class (or a descendant) carries after base in its Name; base without owner.
QString ppGetUniqueName(TComponent* owner, const QString& base, TComponent* component);
// The numbers that the like components of owner carry after base, formatted "%8d".
void ppCollectNameNumbers(TComponent* owner, const QString& base, TComponent* component,
                          QStringList& numbers);
// The lowest positive integer not in the list of numbers formatted "%8d".
int ppNextFreeNumber(const TStrings& numbers);

class TMemoryStream;
struct TMethod;
struct TTypeInfo;
struct TPropInfo;

// Text.
// Equal without regard to case.
bool ppTextEqual(const QString& a, const QString& b);
// Exactly width characters: cut, or padded (0 left-aligned, 1 right-aligned, 2 centred).
QString ppPadText(const QString& text, int width, int alignment);
// The pieces between commas; a trailing empty piece is not added. No quoting or trimming.
void ppCommaTextToList(const QString& text, TStrings* list);
QString ppRemoveChar(QChar c, const QString& text);
// Up to and including the last path separator ("\" or "/"); empty without one.
QString ppExtractPath(const QString& path);
// A version text as a number: "9.01" gives 9010. Raises EConvertError when it is none.
int ppExtractNumber(const QString& text);
// The pages a page list names ("1,3,5-9"), formatted "%8d" and sorted; leading blanks
// removed when trim. Raises EConvertError for numbers beyond 8 digits and for lists of
// more than ppMaxPageListCount pages.
constexpr int ppMaxPageListCount = 100000;
void ppParsePageList(const QString& text, TStrings* list, bool trim);
// The first "." of every line becomes the user's decimal separator.
void ppConvertDecimalSeparators(TStrings* list);
// The list's lines joined by CR LF with a final line break, no terminating zero.
void ppStringsToStream(const TStrings* list, TMemoryStream* stream);
double ppStrToDateTime(const QString& text);

// Published properties and enumerations by name.
bool ppHasProperty(const TObject* obj, const QString& name);
std::int64_t ppGetOrdPropValue(const TObject* obj, const QString& name);
void ppSetOrdPropValue(TObject* obj, const QString& name, std::int64_t value);
QString ppGetStrPropValue(const TObject* obj, const QString& name);
void ppSetMethodPropValue(TObject* obj, const QString& name, const TMethod& handler);
// A handler for obj's published method of that name; unassigned when it has none.
TMethod ppGetMethodPointer(TObject* obj, const QString& methodName);
QString ppGetEnumName(const TTypeInfo* type, int ordinal);
void ppGetEnumNames(const TTypeInfo* type, TStrings* list);
// The ordinal of name (without regard to case), 255 when it is no value of the type.
int ppEnumNameToValue(const TTypeInfo* type, const QString& name);

// Environment.
QString ppGetTempPath();
// Creates an empty file with a unique name beginning with prefix in folder.
QString ppGetTempFileName(const QString& folder, const QString& prefix);
// Help opens a help file that exists with the viewer (the desktop's, unless one was set);
// a name without a folder is looked for beside the program, never in the working folder.
// Without the file nothing happens.
void ppShowHelp(QChar keyListChar, const QString& helpFile, const QString& keyword);
void ppShowHelpKeyword(const QString& helpFile, const QString& keyword);
using TppHelpViewer = std::function<void(const QString& helpFile, const QString& keyword)>;
// An empty viewer puts the desktop's back.
void ppSetHelpViewer(TppHelpViewer viewer);
// The development environment's folder has no counterpart here: always empty.
QString ppGetCompilerRootDir();
// fileName inside the development environment's "Help" folder when that folder is known;
// fileName as it is otherwise.
QString ppHelpFilePath(const QString& fileName);

// Thread context: the preview and background sections are opened by worker threads
// that may use the shared printer; the counters never go below 0.
void ppBeginPreviewSection();
void ppEndPreviewSection();
void ppBeginBackgroundSection();
void ppEndBackgroundSection();
int ppPreviewSectionCount();
int ppBackgroundSectionCount();
bool ppIsMainThreadContext();

// Small helpers of the library.
class TppMath {
public:
    static int Max(int a, int b) { return a > b ? a : b; }
};
class TppStrUtils {
public:
    static QString Left(const QString& text, int n) { return text.left(n < 0 ? 0 : n); }
};

class TFont;
struct TRect;

// Measured on a scratch bitmap with that font.
int ppGetTextWidth(TFont* font, const QString& text);
int ppGetTextHeight(TFont* font, const QString& text);
void ppSetRect(TRect& rect, int left, int top, int right, int bottom);
// The primary screen's width and height in pixels; 1024 by 768 without a display.
void ppGetScreenResolution(int& width, int& height);

// The system variable a calculation type stands for (vtDate for ctCustom).
TppVarType ppCalcTypeToVarType(TppCalcType calcType);

// A thin collection over a list that does not own its items.
class TppCollectionBase : public TObject {
    RL_CLASS(TppCollectionBase, TObject)
public:
    TppCollectionBase();
    ~TppCollectionBase() override;
    virtual void Clear();
    int Count() const;

protected:
    TList* InnerList() const { return list_; }

private:
    TList* list_;
};
