#pragma once
// The platform's colour and file dialogs as components: set the properties, Execute shows
// the dialog modally and answers whether the user confirmed, then read the choice back.
// Each kind goes through a handler that tests replace, so no test waits for a user.

#include "platform/graphics/colors.h"
#include "platform/ui/dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>

class TColorDialog : public TCommonDialog {
    RL_CLASS(TColorDialog, TCommonDialog)
public:
    explicit TColorDialog(TComponent* owner);

    // The colour shown first and, after a confirmed Execute, the one chosen (an RGB value).
    TColor Color() const { return color_; }
    void SetColor(TColor value) { color_ = value; }

    bool Execute() override;

    // Answers Execute: true to confirm (the handler sets the colour). Returns the handler
    // before; an empty one restores the standard dialog (QColorDialog).
    using THandler = std::function<bool(TColorDialog& dialog)>;
    static THandler SetHandler(THandler handler);

protected:
    ~TColorDialog() override;

private:
    TColor color_ = clBlack;
};

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofAllowMultiSelect,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofNoReadOnlyReturn
};
using TOpenOptions = TSet<TOpenOption>;

// The open dialog; TSaveDialog asks for a file to write.
class TOpenDialog : public TCommonDialog {
    RL_CLASS(TOpenDialog, TCommonDialog)
public:
    explicit TOpenDialog(TComponent* owner);

    QString FileName() const { return fileName_; }
    void SetFileName(const QString& value) { fileName_ = value; }
    // Every file chosen (one unless ofAllowMultiSelect).
    const QStringList& Files() const { return files_; }
    // Pairs of description and patterns: "Rich Text Files (*.RTF)|*.RTF|Text Files|*.TXT".
    // Patterns match without regard to case.
    QString Filter() const { return filter_; }
    void SetFilter(const QString& value) { filter_ = value; }
    // 1 for the first pair.
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int value) { filterIndex_ = value; }
    // Added to a chosen name that has no extension (without the dot).
    QString DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const QString& value) { defaultExt_ = value; }
    QString InitialDir() const { return initialDir_; }
    void SetInitialDir(const QString& value) { initialDir_ = value; }
    QString Title() const { return title_; }
    void SetTitle(const QString& value) { title_ = value; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions value) { options_ = value; }

    bool Execute() override;
    virtual bool IsSaveDialog() const { return false; }

    // The filter as Qt name filters ("Rich Text Files (*.RTF *.rtf)").
    QStringList NameFilters() const;
    // What the user chose, checked as the dialog's OK checks it: once the options hold for
    // every name (DefaultExt added where a name has no extension), sets Files and FileName
    // and answers true. A choice they refuse is said, or asked about, through the message
    // service and not taken: false, and the dialog would stay open for another choice.
    bool Accept(const QStringList& files, int filterIndex);

    // Answers Execute: true to confirm (the handler calls Accept, which must take a choice
    // for Execute to confirm). Returns the handler before; an empty one restores the
    // standard dialog (QFileDialog).
    using THandler = std::function<bool(TOpenDialog& dialog)>;
    static THandler SetHandler(THandler handler);

protected:
    ~TOpenDialog() override;

private:
    QStringList WithDefaultExt(const QStringList& files) const;
    // Every file chosen meets the options (FileChoiceHolds).
    bool ChoicesHold(const QStringList& files) const;
    void Take(const QStringList& files, int filterIndex);

    QString fileName_;
    QStringList files_;
    QString filter_;
    int filterIndex_ = 1;
    QString defaultExt_;
    QString initialDir_;
    QString title_;
    TOpenOptions options_{ofHideReadOnly};
    bool accepted_ = false;
};

// Whether a file chosen in a file dialog meets the options as the dialog's OK checks them:
// ofPathMustExist (its folder exists), ofFileMustExist (it exists, in an existing folder),
// ofCreatePrompt (a missing file is to be made), ofNoReadOnlyReturn (an existing file can be
// written) and, for a save dialog, ofOverwritePrompt (an existing file is to be replaced).
// A refusal is said, and each question asked, through the message service.
bool FileChoiceHolds(const QString& file, TOpenOptions options, bool saveDialog);

// What the file dialogs say when they refuse a choice or ask about it, given the file's
// full name. A program whose texts follow a language gives its own; without them (and after
// an empty function) the dialogs speak English.
enum class TFileChoiceText {
    FolderMissing,
    FileMissing,
    CreateFile,
    ReadOnly,
    Replace
};
using TFileChoiceTexts = std::function<QString(TFileChoiceText what, const QString& file)>;
void SetFileChoiceTexts(TFileChoiceTexts texts);

class TSaveDialog : public TOpenDialog {
    RL_CLASS(TSaveDialog, TOpenDialog)
public:
    explicit TSaveDialog(TComponent* owner);
    bool IsSaveDialog() const override { return true; }

protected:
    ~TSaveDialog() override;
};
