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
    // Takes what the user chose: sets Files and FileName, with DefaultExt added where a
    // name has no extension.
    void Accept(const QStringList& files, int filterIndex);

    // Answers Execute: true to confirm (the handler calls Accept). Returns the handler
    // before; an empty one restores the standard dialog (QFileDialog).
    using THandler = std::function<bool(TOpenDialog& dialog)>;
    static THandler SetHandler(THandler handler);

protected:
    ~TOpenDialog() override;

private:
    QString fileName_;
    QStringList files_;
    QString filter_;
    int filterIndex_ = 1;
    QString defaultExt_;
    QString initialDir_;
    QString title_;
    TOpenOptions options_{ofHideReadOnly};
};

class TSaveDialog : public TOpenDialog {
    RL_CLASS(TSaveDialog, TOpenDialog)
public:
    explicit TSaveDialog(TComponent* owner);
    bool IsSaveDialog() const override { return true; }

protected:
    ~TSaveDialog() override;
};
