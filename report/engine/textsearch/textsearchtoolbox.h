#pragma once
// The text primitives that search engines and highlighters share: word delimiters, the
// line height of a drawn text, text widths, find and replace. A registry names the toolbox
// class in use, so that a replacement can take over.

#include <QString>

class TCanvas;
class TCustomRichEdit;
class TStrings;
class TppDrawText;

class TppTextSearchToolbox {
public:
    virtual ~TppTextSearchToolbox() = default;

    virtual void FillDelimiters(TStrings* list) const;
    // Thousandths of a millimetre.
    virtual int CalculateLineHeight(TppDrawText* drawCommand, TCanvas* canvas,
                                    double verticalScale) const;
    // Screen pixels, measured as drawn text is (tabs included).
    virtual int TextWidth(const QString& text, TCanvas* canvas) const;
    // The position (from 1) of the first match, 0 when none; an empty search text finds
    // nothing.
    virtual int FindText(const QString& text, const QString& searchText, bool wholeWord,
                         bool caseSensitive) const;
    // The rich edit's find over length characters from startPos; the position or -1.
    virtual int FindRichText(TCustomRichEdit* richEdit, const QString& searchText, bool wholeWord,
                             bool matchCase, int length, int startPos) const;
    virtual QString ReplaceText(const QString& text, const QString& pattern, bool ignoreCase,
                                bool replaceAll, const QString& replacement) const;

    // The measured line height wins when it lies within 10 % of the font's.
    static int ChooseLineHeight(int measured, int fontLineHeight);
    static bool IsDelimiter(QChar c);
};

class TppTextSearchToolboxRegistry {
public:
    // The registered toolbox, or the standard one when none is.
    static const TppTextSearchToolbox& GetToolbox();
    // Not owned; nullptr restores the standard one.
    static void RegisterToolbox(const TppTextSearchToolbox* toolbox);
};
