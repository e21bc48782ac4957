#pragma once
// Numbered library texts and the language modules that translate them. Text N is
// identifier 43000 + N; modules are searched first, the program's own table last.

#include "platform/core/format.h"
#include "platform/core/object.h"
#include "report/foundation/types.h"

#include <QRgb>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <shared_mutex>
#include <vector>

class QImage;

constexpr int ppLanguageTextBase = 43000;

// Texts that many dialogs show.
constexpr int ppTextCancel = 5;
constexpr int ppTextOK = 17;
constexpr int ppTextAs = 38;
constexpr int ppTextInvalidTemplateFormat = 49;
constexpr int ppTextFileIsReadOnly = 51;
constexpr int ppTextGroup = 331;
constexpr int ppTextNone = 343;
constexpr int ppTextOpen = 361;
constexpr int ppTextSave = 362;
constexpr int ppTextApply = 385;
constexpr int ppTextDataPipeline = 500;
constexpr int ppTextAncestorComponent = 687;

class TppLanguageModule;

class TppResourceManager : public TObject {
    RL_CLASS(TppResourceManager, TObject)
public:
    TppResourceManager();

    TppLanguageType Language() const { return language_; }
    // False when a language other than the default has no module at all; the previous
    // language and its modules are then back in force.
    bool SetLanguage(TppLanguageType language);
    void AddModule(const QString& baseName);
    void RemoveModule(const QString& baseName);
    QStringList Modules() const;
    int LoadedCount() const { return loadedCount_; }
    bool ModulesLoaded() const { return modulesLoaded_; }
    QString GetString(int identifier) const;

    // Folders searched for modules, in order: the program's folder, then the data
    // folder (RL_LANGUAGE_DIR, else $XDG_DATA_HOME/receipt-layout/languages).
    static QStringList SearchFolders();

    void BeforeDestruction() override;

protected:
    ~TppResourceManager() override;

private:
    struct TEntry {
        QString BaseName;
        std::unique_ptr<TppLanguageModule> Module;
    };

    void LoadModules();
    void LoadEntry(TEntry& entry);
    void UnloadEntry(TEntry& entry);
    void UnloadAll();

    mutable std::shared_mutex lock_;
    std::vector<TEntry> modules_;
    TppLanguageType language_ = lgDefault;
    int loadedCount_ = 0;
    bool modulesLoaded_ = false;
};

// The global manager, created on first use.
TppResourceManager* ppResourceManager();
// Called by the foundation's shutdown.
void ppFreeResourceManager();

// The three-letter code of a language (the extension of its modules); for an ordinal
// outside the list, result is left as passed.
void ppLanguageCode(TppLanguageType language, QString& result);
QString ppGetLanguageText(int n);
// The text numbers asked of ppGetLanguageText since the last call that the program's own
// table does not hold, in order; the record starts afresh.
std::vector<int> ppTakeMissingLanguageTexts();
QString ppPlaceholdersToFormat(const QString& text);
// Raises the platform's format errors (too few arguments).
QString ppFormatLanguageText(int n, std::initializer_list<TVarRec> args);
// A bitmap compiled into the program under that resource name (":/bitmaps/<name>", as
// given or in upper case, with or without ".bmp" or ".png"); a null image when none.
QImage ppLoadBitmap(const QString& resourceName);
// The same, opaque: drawn on background where the picture is transparent, as a bitmap that
// is masked by a colour must be (a bitmap keeps no transparency).
QImage ppLoadBitmap(const QString& resourceName, QRgb background);
// The same picture drawn at 200 % ("<name>@2x.png"), its device pixel ratio 2, for
// screens scaled that much; a null image when there is none.
QImage ppLoadBitmapHighRes(const QString& resourceName);
