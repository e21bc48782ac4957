/*
 * Declares a modal-style form that holds its own pointers to its controls and to a settings
 * object, with flags for the state of the edit. The private methods split the work into building
 * controls, loading and showing settings, and committing them, while DoClose is the hook on the
 * way out. Accessors give other code the controls themselves, so whatever it does to them acts
 * directly on the open dialog.
 */
#pragma once
// The text search settings dialog (registered for TppCustomTextSearchSettingsDialog): edits
// a report's text search settings; the report changes only at OK. The window's place is
// kept in the settings storage whether the dialog ends with OK or Cancel.

#include "report/foundation/designerdialogs.h"
#include "report/ui/ppform.h"

class TBevel;
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TPanel;
class TRadioButton;
class TppTextSearchSettings;

class TppTextSearchSettingsDialog : public TppForm, public TppCustomTextSearchSettingsDialog {
    RL_CLASS(TppTextSearchSettingsDialog, TppForm)
public:
    explicit TppTextSearchSettingsDialog(TComponent* owner);
    ~TppTextSearchSettingsDialog() override;

    void ReportAssigned() override;
    void LanguageChanged() override;

    // The accessors return the stored pointers unchecked. These start as null, so a caller that
    // asks before the controls exist gets null.
    TCheckBox* EnabledBox() const { return cbxEnabled_; }
    TCheckBox* ShowAllBox() const { return cbxShowAll_; }
    TCheckBox* CaseSensitiveBox() const { return cbxCaseSensitive_; }
    TCheckBox* WholeWordBox() const { return cbxWholeWord_; }
    // The group is a plain panel, so it has no selected index; the choice has to be read from the
    // two radio buttons.
    TPanel* StartingPageGroup() const { return rdgStartingPage_; }
    TRadioButton* FirstPageButton() const { return rbFirstPage_; }
    TRadioButton* CurrentPageButton() const { return rbCurrentPage_; }
    TCheckBox* ShowSearchToolbarBox() const { return cbxShowSearchToolbar_; }
    TLabel* SearchStringLabel() const { return lblSearchString_; }
    TEdit* SearchStringEdit() const { return edtSearchString_; }
    TButton* OkButton() const { return btnOK_; }
    TButton* CancelButton() const { return btnCancel_; }

protected:
    void DoClose(TCloseAction& action) override;

private:
    void BuildControls();
    void LoadSettings();
    void ShowSettings();
    void EnableControls(bool enabled);
    void SavePosition();
    void CommitSettings();

    TBevel* bevel_ = nullptr;
    TCheckBox* cbxEnabled_ = nullptr;
    TCheckBox* cbxShowAll_ = nullptr;
    TCheckBox* cbxCaseSensitive_ = nullptr;
    TCheckBox* cbxWholeWord_ = nullptr;
    TPanel* rdgStartingPage_ = nullptr;
    TLabel* lblStartingPage_ = nullptr;
    TRadioButton* rbFirstPage_ = nullptr;
    TRadioButton* rbCurrentPage_ = nullptr;
    TCheckBox* cbxShowSearchToolbar_ = nullptr;
    TLabel* lblSearchString_ = nullptr;
    TEdit* edtSearchString_ = nullptr;
    TButton* btnOK_ = nullptr;
    TButton* btnCancel_ = nullptr;

    // A plain pointer that starts as null and frees nothing by itself when the dialog goes.
    TppTextSearchSettings* settings_ = nullptr;
    bool enabled_ = true;
    bool commit_ = false;
    bool closed_ = false;
};

void ppTextSearchSettingsDialogStartup();
void ppTextSearchSettingsDialogShutdown();
