#pragma once
// TppAutoSearchDialog: the form registered for TppCustomAutoSearchDialog. It works on copies
// of the report's criteria, one search panel each, and writes the values back into the
// report's criteria only when OK finds every panel valid. The edits' typed values follow
// TppTypedValues: a value that does not suit its field is shown beside its edit when the
// edit is left, and OK is refused while one stands. Controls named for tests: pnlBottom,
// shpMandatory, lblMandatory, pnlButtons, btnOK, btnCancel; the notebook's pgcGroups or
// scrollBox.

#include "platform/core/lists.h"
#include "report/foundation/dialogforms.h"
#include "report/preview/autosearch/autosearchnotebook.h"
#include "report/ui/ppform.h"
#include "report/ui/typedvalues.h"

#include <memory>
#include <vector>

class TButton;
class TLabel;
class TPanel;
class TShape;
class TppAutoSearchField;
class TppAutoSearchGroups;
class TppAutoSearchPanel;

class TppAutoSearchDialog : public TppForm, public TppCustomAutoSearchDialog {
    RL_CLASS(TppAutoSearchDialog, TppForm)
public:
    explicit TppAutoSearchDialog(TComponent* owner);
    ~TppAutoSearchDialog() override;

    // A list of the dialog's groups (TppAutoSearchGroup*).
    TList* GetAutoSearchGroups() override;
    // The dialog's groups become copies of the listed groups.
    void SetAutoSearchGroups(TList* groups) override;
    void CreateSearchPanels() override;
    // Copies of the report's criteria, grouped by pipeline.
    void AddAutoSearchFields() override;
    void LanguageChanged() override;

    TppAutoSearchGroups* Groups() const { return groups_; }
    TppAutoSearchNotebook* Notebook() const { return notebook_.get(); }
    TPanel* BottomPanel() const { return pnlBottom_; }
    TShape* MandatoryShape() const { return shpMandatory_; }
    TLabel* MandatoryLabel() const { return lblMandatory_; }
    TButton* OkButton() const { return btnOK_; }
    TButton* CancelButton() const { return btnCancel_; }
    void OkClick();

protected:
    // The class of a criterion's panel, which a descendant may replace.
    virtual void GetPanelClass(TppAutoSearchField* criterion, TClass& panelClass);
    virtual void PanelCreated(TppAutoSearchField* criterion, TppAutoSearchPanel* panel);
    void DoActivate() override;
    void DoResize() override;
    void WindowCreated() override;
    void ModalRejected() override;
    void BeforeDestruction() override;

private:
    void BuildControls();
    // Only as tall as the panels need, and between 438 and 1000 pixels wide.
    void SizeToContent();
    void WriteBack();

    TPanel* pnlBottom_ = nullptr;
    TShape* shpMandatory_ = nullptr;
    TLabel* lblMandatory_ = nullptr;
    TPanel* pnlButtons_ = nullptr;
    TButton* btnOK_ = nullptr;
    TButton* btnCancel_ = nullptr;
    TppAutoSearchGroups* groups_ = nullptr;
    TList groupList_;
    std::unique_ptr<TppAutoSearchNotebook> notebook_;
    TppTypedValues values_{this};
    // The dialog's copies, in the report's order, for writing back.
    std::vector<TppAutoSearchField*> copies_;
    bool focused_ = false;
};
