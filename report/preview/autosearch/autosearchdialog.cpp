/*
 * Carries search values from copies of the criteria through the panels and back to the report. The
 * groups are filled first, by AddAutoSearchFields from the report or by SetAutoSearchGroups from a
 * list; CreateSearchPanels then builds the notebook over them, once, and puts the value edits
 * under the watch of values_. OkClick takes the pending edits, validates the panels and only then
 * calls WriteBack. WriteBack relies on copies_, which keeps the report's order however the groups
 * arrange the fields.
 */
#include "report/preview/autosearch/autosearchdialog.h"

#include "platform/graphics/graphics.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/stdctrls.h"
#include "report/engine/autosearch/autosearchfield.h"
#include "report/engine/autosearch/autosearchgroups.h"
#include "report/foundation/language.h"
#include "report/model/report/autosearch.h"
#include "report/preview/autosearch/autosearchpanels.h"

#include <QApplication>
#include <QPushButton>
#include <algorithm>

RL_DEFINE_CLASS(TppAutoSearchDialog) {}

namespace {

enum : int {
    kSearch = 65,
    kMandatoryNote = 66,
};

} // namespace

TppAutoSearchDialog::TppAutoSearchDialog(TComponent* owner) : TppForm(owner) {
    SetLeft(8);
    SetTop(8);
    SetClientWidth(532);
    SetClientHeight(500);
    SetCaption(QStringLiteral("Search"));
    SetPosition(poScreenCenter);
    SetBorderStyle(bsDialog);
    // The groups exist before anything can show them, and LanguageChanged comes last because it
    // sets captions on controls that BuildControls makes.
    groups_ = NewObject<TppAutoSearchGroups>(this);
    BuildControls();
    LanguageChanged();
}

TppAutoSearchDialog::~TppAutoSearchDialog() = default;

void TppAutoSearchDialog::BeforeDestruction() {
    // The panels go before the groups whose criteria they show.
    notebook_.reset();
    inherited::BeforeDestruction();
}

void TppAutoSearchDialog::BuildControls() {
    pnlBottom_ = ppPlaceControl<TPanel>(this, nullptr, "pnlBottom", 0, 0, ClientWidth(), 42);
    pnlBottom_->SetParentForm(this);
    pnlBottom_->SetBevelOuter(bvNone);
    pnlBottom_->SetAlign(alBottom);
    shpMandatory_ = ppPlaceControl<TShape>(this, pnlBottom_, "shpMandatory", 12, 15, 5, 7);
    shpMandatory_->SetShape(stCircle);
    shpMandatory_->Brush()->SetColor(clBlack);
    lblMandatory_ = ppPlaceControl<TLabel>(this, pnlBottom_, "lblMandatory", 21, 15, 0, 13);
    // The width of 172 holds both buttons: OK from 5 to 80, Cancel from 87 to 162, which leaves 10
    // at the right. The height of 42 is counted again in SizeToContent.
    pnlButtons_ = ppPlaceControl<TPanel>(this, pnlBottom_, "pnlButtons", 0, 0, 172, 42);
    pnlButtons_->SetBevelOuter(bvNone);
    pnlButtons_->SetAlign(alRight);
    btnOK_ = ppPlaceControl<TButton>(this, pnlButtons_, "btnOK", 5, 12, 75, 23);
    btnOK_->SetDefault(true);
    btnOK_->OnClick = TNotifyEvent::FromFunction([this](TObject*) { OkClick(); }, this);
    btnCancel_ = ppPlaceControl<TButton>(this, pnlButtons_, "btnCancel", 87, 12, 75, 23);
    btnCancel_->OnClick =
        TNotifyEvent::FromFunction([this](TObject*) { SetModalResult(mrCancel); }, this);
}

void TppAutoSearchDialog::WindowCreated() {
    inherited::WindowCreated();
    // Done here and not in BuildControls, as the buttons' Qt widgets are wanted. The casts give
    // null for a widget that is no QPushButton.
    values_.SetButtons(qobject_cast<QPushButton*>(btnOK_->Widget()),
                       qobject_cast<QPushButton*>(btnCancel_->Widget()));
}

TList* TppAutoSearchDialog::GetAutoSearchGroups() {
    // The list belongs to the dialog and is refilled by each call, so callers must neither free it
    // nor count on an earlier content.
    groupList_.Clear();
    for (int g = 0; g < groups_->GroupCount(); ++g)
        groupList_.Add(groups_->GetGroup(g));
    return &groupList_;
}

void TppAutoSearchDialog::SetAutoSearchGroups(TList* groups) {
    // The copies live in the groups freed next, so their pointers are dropped first. With copies_
    // empty, WriteBack leaves the report alone and the values stay in the dialog's groups. A null
    // list just empties the dialog.
    copies_.clear();
    groups_->FreeGroups();
    if (!groups) return;
    for (int g = 0; g < groups->Count(); ++g) {
        auto* source = static_cast<TppAutoSearchGroup*>(groups->Items(g));
        if (!source) continue;
        auto* group = NewObject<TppAutoSearchGroup>(groups_);
        group->AssignGroup(source);
        group->SetParent(groups_);
    }
}

void TppAutoSearchDialog::AddAutoSearchFields() {
    copies_.clear();
    TList fields;
    if (auto* provider = dynamic_cast<IppAutoSearchProvider*>(AutoSearchReport)) {
        for (int i = 0; i < provider->AutoSearchFieldCount(); ++i) {
            auto* source = dynamic_cast<TppAutoSearchField*>(provider->AutoSearchFields(i));
            // WriteBack leaves out the same entries by the same cast; that keeps index i of
            // copies_ on the i-th usable criterion of the report.
            if (!source) continue;
            auto* copy = NewObject<TppAutoSearchField>(nullptr);
            copy->Assign(source);
            copy->AssignLinks(source);
            fields.Add(copy);
            copies_.push_back(copy);
        }
    }
    // Grouping can change the sequence: criteria of pipelines 1, 2, 1 end as two groups, while
    // copies_ keeps 1, 2, 1.
    groups_->AddAutoSearchFields(fields);
    // Each copy lives in its group, which frees it.
    for (int g = 0; g < groups_->GroupCount(); ++g) {
        TppAutoSearchGroup* group = groups_->GetGroup(g);
        for (int i = 0; i < group->FieldCount(); ++i)
            group->GetField(i)->SetParent(group);
    }
}

void TppAutoSearchDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kSearch));
    lblMandatory_->SetCaption(ppGetLanguageText(kMandatoryNote));
    btnOK_->SetCaption(ppGetLanguageText(ppTextOK));
    btnCancel_->SetCaption(ppGetLanguageText(ppTextCancel));
    // The constructor gets here before there are panels; sizing needs the notebook.
    if (!notebook_) return;
    notebook_->LanguageChanged();
    SizeToContent();
}

void TppAutoSearchDialog::CreateSearchPanels() {
    // A second call keeps the panels and just sizes the window again.
    if (!notebook_) {
        // The panels size their buttons and check boxes by their captions as shown.
        Widget();
        notebook_ = std::make_unique<TppAutoSearchNotebook>(this, groups_);
        TComponent* report = AutoSearchReport ? AutoSearchReport : Report();
        // TabReorder and both callbacks must be set before Build, which reads them while it makes
        // the tabs and panels.
        notebook_->TabReorder = report && report->IsDesigning();
        notebook_->OnGetPanelClass = [this](TppAutoSearchField* c, TClass& panelClass) {
            GetPanelClass(c, panelClass);
        };
        notebook_->OnPanelCreated = [this](TppAutoSearchField* c, TppAutoSearchPanel* p) {
            PanelCreated(c, p);
        };
        notebook_->Build();
        // The edits exist only after Build. Each watch holds bare pointers to its panel and edit,
        // which the notebook's controls keep alive.
        for (TppAutoSearchPanel* panel : notebook_->Panels())
            for (TEdit* edit : panel->ValueEdits())
                values_.Watch(edit->Widget(), [panel, edit] { return panel->CommitEdit(edit); });
        shpMandatory_->SetVisible(notebook_->HasMandatory());
        lblMandatory_->SetVisible(notebook_->HasMandatory());
    }
    SizeToContent();
}

// Needs the notebook; both callers make sure of it.
void TppAutoSearchDialog::SizeToContent() {
    const int content = notebook_->ContentHeight();
    // This can shrink the window but not heighten it. With a client height of 500 and 42 for the
    // buttons, content of 300 gives 342, while content of 600 leaves 500 and the panels scroll.
    if (content < ClientHeight() - pnlButtons_->Height())
        SetClientHeight(pnlButtons_->Height() + content);
    // The upper bound is set first and stands when the content needs 1000 or more. Content of 300
    // then gives 438, and 700 gives 700.
    SetClientWidth(1000);
    if (notebook_->ContentWidth() < 1000) SetClientWidth(std::max(notebook_->ContentWidth(), 438));
    // The scroll ranges depend on the final size of the boxes, so they are worked out last.
    notebook_->Fit();
}

void TppAutoSearchDialog::DoResize() {
    if (notebook_) notebook_->Fit();
    inherited::DoResize();
}

void TppAutoSearchDialog::DoActivate() {
    inherited::DoActivate();
    // Only the first time: coming back to the window keeps the user's place.
    if (notebook_ && !focused_) notebook_->FocusFirst();
    // Set with or without a notebook, so the panels have to be created before the first activation
    // for the focus to be placed.
    focused_ = true;
}

// This path does not reach WriteBack, so the report's criteria keep the values they had.
void TppAutoSearchDialog::ModalRejected() {
    values_.Reset();
    inherited::ModalRejected();
}

// Leaving the class untouched accepts the notebook's choice, which follows the search operator.
void TppAutoSearchDialog::GetPanelClass(TppAutoSearchField*, TClass&) {}

void TppAutoSearchDialog::PanelCreated(TppAutoSearchField*, TppAutoSearchPanel*) {}

void TppAutoSearchDialog::OkClick() {
    // Every panel is checked and marked, also when the edit just left was refused.
    const bool taken = values_.TakeForOk();
    const bool valid = !notebook_ || notebook_->Validate();
    if (!taken || !valid) {
        QApplication::beep();
        // mrNone keeps the window open for the user to correct the values.
        SetModalResult(mrNone);
        return;
    }
    // Written before the modal result is set, so the values are in the report by the time the
    // caller sees mrOk.
    WriteBack();
    SetModalResult(mrOk);
}

void TppAutoSearchDialog::WriteBack() {
    auto* provider = dynamic_cast<IppAutoSearchProvider*>(AutoSearchReport);
    if (!provider) return;
    std::vector<TppAutoSearchField*> originals;
    for (int i = 0; i < provider->AutoSearchFieldCount(); ++i)
        if (auto* field = dynamic_cast<TppAutoSearchField*>(provider->AutoSearchFields(i)))
            originals.push_back(field);
    // Criteria added or removed meanwhile: the copies no longer say which is which.
    if (originals.size() != copies_.size()) return;
    // Pairs by position, which holds because both lists were gathered in the report's order.
    for (size_t i = 0; i < copies_.size(); ++i)
        originals[i]->UpdateValues(copies_[i]);
}
