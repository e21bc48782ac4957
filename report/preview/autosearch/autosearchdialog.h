#pragma once
// TppAutoSearchDialog: the form registered for TppCustomAutoSearchDialog. It works on copies
// of the report's criteria, one search panel each, and writes the values back into the
// report's criteria only when OK finds every panel valid. Controls named for tests: pnlBottom,
// shpMandatory, lblMandatory, pnlButtons, btnOK, btnCancel; the notebook's pgcGroups or
// scrollBox.

#include "platform/core/lists.h"
#include "report/foundation/dialogforms.h"
#include "report/preview/autosearch/autosearchnotebook.h"
#include "report/ui/ppform.h"

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;
class TppAutoSearchField;
class TppAutoSearchGroups;
class TppAutoSearchPanel;
class TppBullet;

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
    void OkClick();

protected:
    virtual void GetPanelClass(TppAutoSearchField* criterion, TppSearchPanelMaker& maker);
    virtual void PanelCreated(TppAutoSearchField* criterion, TppAutoSearchPanel* panel);
    void DoActivate() override;
    void DoResize() override;
    void BeforeDestruction() override;

private:
    void Build();
    void Arrange();
    void WriteBack();

    TppAutoSearchGroups* groups_ = nullptr;
    TList groupList_;
    std::unique_ptr<TppAutoSearchNotebook> notebook_;
    QWidget* bottom_ = nullptr;
    TppBullet* mandatoryShape_ = nullptr;
    QLabel* mandatoryLabel_ = nullptr;
    QWidget* buttons_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    // The dialog's copies, in the report's order, for writing back.
    std::vector<TppAutoSearchField*> copies_;
    bool focused_ = false;
};
