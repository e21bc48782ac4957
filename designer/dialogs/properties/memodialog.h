#pragma once
// TppMemoDialog (registered for TppCustomMemoDialog): edits a memo's lines, and loads them
// from or saves them to a text file. A file is written through a replacing write, so a
// failed save never leaves half a file; a file that cannot be read or written ends in an
// error box and the lines stay as they were. Controls: bvlBorder, memMemo (a
// QPlainTextEdit), btnLoad, btnSave, btnOK, btnCancel.

#include "designer/dialogs/common/valuedialog.h"
#include "designer/dialogs/properties/memotext.h"
#include "report/foundation/designerdialogs.h"

#include <QPointer>

class QPlainTextEdit;
class TStringList;

class TppMemoDialog : public TppValueDialog, public TppCustomMemoDialog {
    RL_CLASS(TppMemoDialog, TppValueDialog)
public:
    explicit TppMemoDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppMemoDialog() override;

    void SetLines(TStrings* lines) override;
    TStrings* GetLines() override;
    void LanguageChanged() override;

    // The file last loaded or saved.
    QString FileName() const { return fileName_; }
    // The filter of both file dialogs.
    static QString FileFilter();

    // What the buttons do, once the file dialog has answered.
    bool LoadFrom(const QString& fileName);
    bool SaveTo(const QString& fileName);

protected:
    void WindowCreated() override;
    void InitialiseOnFirstShow() override;

private:
    void LoadClick();
    void SaveClick();
    void ShowLines();

    TStringList* lines_;
    QPointer<QPlainTextEdit> memo_;
    TButton* load_;
    TButton* save_;
    QString fileName_;
    // How the last file was written, so a save gives it back the same way.
    TppMemoText format_;
};
