/*
 * Keeps the choices of a report wizard in step with its dialog and hands them to the report
 * builder. Prepare creates and fills the dialog, the user's moves then change the lists kept here
 * and redraw the matching controls, and Finish builds the report and frees the dialog. Selected
 * fields feed the group candidates, and the presence of groups decides which layouts and pages
 * apply. Most of the moves also work without a dialog, since the control updates are skipped when
 * there is none. Prepare must come before Finish, as Execute does it.
 */
#include "designer/dialogs/reportwizard/reportwizard.h"

#include "designer/dialogs/reportwizard/reportwizarddialog.h"
#include "designer/tools/wizardpictures/wizardpictures.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphic.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"
#include "report/model/data/field.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>
#include <algorithm>

RL_DEFINE_CLASS(TppReportWizard) {}

namespace {
constexpr int kReportWizardDescription = 620;
constexpr int kFieldsRequired = 608;
constexpr int kReportTitle = 579;

bool Contains(const std::vector<TppField*>& list, const TppField* field) {
    return std::find(list.begin(), list.end(), field) != list.end();
}

void RemoveField(std::vector<TppField*>& list, const TppField* field) {
    list.erase(std::remove(list.begin(), list.end(), field), list.end());
}

// Valid indexes of a list of count entries, ascending and once each.
std::vector<int> Normalized(std::vector<int> indexes, int count) {
    // Sorting first is required, as unique drops only neighbouring duplicates. With four entries,
    // {3, 1, 1, 9} becomes {1, 3}.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    indexes.erase(std::remove_if(indexes.begin(), indexes.end(),
                                 [count](int i) { return i < 0 || i >= count; }),
                  indexes.end());
    return indexes;
}

// Where the source list's selection goes after a block left it: the entry that followed
// the block, or the new last entry when the block reached the end.
int FollowingEntry(int firstMoved, int remaining) {
    if (remaining <= 0) return -1;
    // Taking entries 2 and 3 out of six leaves four, and place 2 now holds the former entry 4.
    // Taking the last two leaves four as well, but the first moved place, 4, is past the end, so 3
    // is used.
    return std::min(firstMoved, remaining - 1);
}
} // namespace

TppReportWizard::TppReportWizard(TComponent* owner)
    : TppCustomReportWizard(owner), fieldList_(NewObject<TStringList>()),
      dataNames_(NewObject<TStringList>()) {}

TppReportWizard::~TppReportWizard() = default;

void TppReportWizard::BeforeDestruction() {
    // Withdraws the free notification, so the report no longer refers to a wizard that is going
    // away.
    SetReport(nullptr);
    // The dialog is created with the application as its owner, so the wizard has to free it itself
    // when Finish has not done so.
    if (dialog_) dialog_->Free();
    dialog_ = nullptr;
    FreeAndNil(fieldList_);
    FreeAndNil(dataNames_);
    inherited::BeforeDestruction();
}

// Each tracked report has one free notification registered for this wizard. The old one is
// withdrawn before the pointer changes, and setting the same report again does nothing.
void TppReportWizard::SetReport(TComponent* report) {
    if (report == report_) return;
    if (report_) report_->RemoveFreeNotification(this);
    report_ = report;
    if (report_) report_->FreeNotification(this);
}

void TppReportWizard::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // The report belongs to others and may be freed first, so the pointer is dropped here before
    // GetReport could return a dangling one.
    if (operation == opRemove && component == report_) report_ = nullptr;
}

int TppReportWizard::SelectOrder(const TppField* field) const {
    // Uses find rather than the subscript operator, which would add an entry for a field that was
    // merely asked about.
    const auto it = orders_.find(field);
    return it == orders_.end() ? -1 : it->second.SelectOrder;
}

int TppReportWizard::GroupOrder(const TppField* field) const {
    const auto it = orders_.find(field);
    return it == orders_.end() ? -1 : it->second.GroupOrder;
}

// --- data name and fields ------------------------------------------------------------------

void TppReportWizard::SetReportName(const QString& value) {
    inherited::SetReportName(value);
    // These lists hold plain pointers to the former data name's fields, so they are emptied
    // together before the field list is reloaded.
    chosen_.clear();
    selected_.clear();
    available_.clear();
    orders_.clear();
    fieldList_->Clear();
    // An empty data name, as for the "none" entry, leaves every field list empty.
    if (!value.isEmpty()) DoGetFields(value, fieldList_);
    for (int i = 0; i < fieldList_->Count(); ++i)
        if (auto* field = dynamic_cast<TppField*>(fieldList_->GetObject(i)))
            available_.push_back(field);
    if (dialog_) {
        TppReportWizardDialog::FillList(dialog_->lbxFieldsAvailable, available_, 0);
        TppReportWizardDialog::FillList(dialog_->lbxFieldsSelected, selected_, -1);
        dialog_->UpdateFieldButtons();
    }
    // Runs last because the group candidates are drawn from the chosen fields, which are now none.
    RefillGroupLists();
}

void TppReportWizard::SelectFields(std::vector<int> indexes) {
    MoveFieldEntries(mvSelect, std::move(indexes));
}

void TppReportWizard::DeselectFields(std::vector<int> indexes) {
    MoveFieldEntries(mvDeselect, std::move(indexes));
}

void TppReportWizard::SelectAllFields() {
    std::vector<int> all(available_.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    MoveFieldEntries(mvSelect, std::move(all));
}

void TppReportWizard::DeselectAllFields() {
    std::vector<int> all(selected_.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    MoveFieldEntries(mvDeselect, std::move(all));
}

// Moves entries between the available and selected lists in either direction. The source and
// target are references to the members, so the changes take effect directly. Moved entries keep
// their relative order and are added at the end of the target.
void TppReportWizard::MoveFieldEntries(TMove move, std::vector<int> indexes) {
    std::vector<TppField*>& source = move == mvSelect ? available_ : selected_;
    std::vector<TppField*>& target = move == mvSelect ? selected_ : available_;
    indexes = Normalized(std::move(indexes), static_cast<int>(source.size()));
    if (indexes.empty()) return;
    // The fields are collected before anything is removed, because each removal shifts the later
    // places and would make the remaining indexes point at other fields.
    std::vector<TppField*> moved;
    for (int i : indexes)
        moved.push_back(source[i]);
    for (TppField* field : moved) {
        // A field is in the chosen list exactly while it is in the selected list, so this test
        // adds it on selecting and removes it on deselecting. The chosen list keeps the order of
        // choosing, which MoveField does not alter.
        if (!Contains(chosen_, field)) {
            chosen_.push_back(field);
        } else {
            RemoveField(chosen_, field);
            // Dropping the entry makes both order lookups return -1 for the field again.
            orders_.erase(field);
        }
        RemoveField(source, field);
        target.push_back(field);
    }
    RenumberFields();
    if (dialog_) {
        TListBox* sourceList =
            move == mvSelect ? dialog_->lbxFieldsAvailable : dialog_->lbxFieldsSelected;
        TListBox* targetList =
            move == mvSelect ? dialog_->lbxFieldsSelected : dialog_->lbxFieldsAvailable;
        TppReportWizardDialog::FillList(targetList, target, static_cast<int>(target.size()) - 1);
        // The source has already shrunk here. Moving entries 1 and 3 out of five leaves three, and
        // place 1 then shows the former entry 2.
        const int follow = FollowingEntry(indexes.front(), static_cast<int>(source.size()));
        TppReportWizardDialog::FillList(sourceList, source, follow);
        dialog_->UpdateFieldButtons();
        // The focus returns to the source list so that further entries can be moved from there,
        // but not when that list is empty or the dialog is hidden.
        if (follow >= 0 && dialog_->Visible()) dialog_->SetActiveControl(sourceList->Widget());
    }
}

void TppReportWizard::MoveField(int index, int delta) {
    // A move past either end is ignored, so callers can pass the first entry with -1 or the last
    // with 1.
    const int to = index + delta;
    if (index < 0 || index >= static_cast<int>(selected_.size()) || to < 0 ||
        to >= static_cast<int>(selected_.size()))
        return;
    std::swap(selected_[index], selected_[to]);
    RenumberFields();
    if (dialog_) TppReportWizardDialog::FillList(dialog_->lbxFieldsSelected, selected_, to);
}

// Every selected field carries its place in the list the user sees, so that no two share
// a place after a field left the list.
void TppReportWizard::RenumberFields() {
    // All places are cleared before the selected fields are numbered from 0. Group places in the
    // same entries are left alone.
    for (auto& [field, order] : orders_)
        order.SelectOrder = -1;
    for (size_t i = 0; i < selected_.size(); ++i)
        orders_[selected_[i]].SelectOrder = static_cast<int>(i);
}

// --- groups --------------------------------------------------------------------------------

void TppReportWizard::RefillGroupLists() {
    // Rebuilding starts from no groups at all, so any earlier group choice is lost whenever this
    // runs.
    groups_.clear();
    groupAvailable_.clear();
    for (auto& [field, order] : orders_)
        order.GroupOrder = -1;
    // Walking the full field list puts the candidates in the data's order, not in the order of
    // choosing. Only sortable fields that were chosen can become groups.
    for (int i = 0; i < fieldList_->Count(); ++i) {
        auto* field = dynamic_cast<TppField*>(fieldList_->GetObject(i));
        if (field && field->Sortable() && Contains(chosen_, field))
            groupAvailable_.push_back(field);
    }
    if (dialog_) {
        TppReportWizardDialog::FillList(dialog_->lbxGroupFieldsAvailable, groupAvailable_, 0);
        TppReportWizardDialog::FillList(dialog_->lbxGroupFieldsSelected, groups_, -1);
    }
    GroupsChanged();
}

void TppReportWizard::SelectGroupFields(std::vector<int> indexes) {
    MoveGroupEntries(mvSelect, std::move(indexes));
}

void TppReportWizard::DeselectGroupFields(std::vector<int> indexes) {
    MoveGroupEntries(mvDeselect, std::move(indexes));
}

void TppReportWizard::MoveGroupEntries(TMove move, std::vector<int> indexes) {
    std::vector<TppField*>& source = move == mvSelect ? groupAvailable_ : groups_;
    std::vector<TppField*>& target = move == mvSelect ? groups_ : groupAvailable_;
    indexes = Normalized(std::move(indexes), static_cast<int>(source.size()));
    // The limit holds for the button and for a double click alike.
    if (move == mvSelect) {
        // With two groups already chosen there is room for one, so asking for {0, 2, 4} moves only
        // entry 0. Since the indexes are sorted, the topmost entries win.
        const int room = std::max(0, kMaxGroups - static_cast<int>(groups_.size()));
        if (static_cast<int>(indexes.size()) > room) indexes.resize(room);
    }
    // Also reached when the limit cut the request down to nothing, in which case no list is
    // redrawn.
    if (indexes.empty()) return;
    std::vector<TppField*> moved;
    for (int i : indexes)
        moved.push_back(source[i]);
    for (TppField* field : moved) {
        RemoveField(source, field);
        target.push_back(field);
    }
    if (dialog_) {
        TListBox* sourceList =
            move == mvSelect ? dialog_->lbxGroupFieldsAvailable : dialog_->lbxGroupFieldsSelected;
        TListBox* targetList =
            move == mvSelect ? dialog_->lbxGroupFieldsSelected : dialog_->lbxGroupFieldsAvailable;
        TppReportWizardDialog::FillList(targetList, target, static_cast<int>(target.size()) - 1);
        // This is the place, after the removal, of the entry that followed the last moved one.
        // Moving 2 and 3 out of four gives 3 - 2 + 1 = 2, which equals the two entries left, so
        // the end was reached and the selection returns to the top. The field lists select the new
        // last entry instead.
        const int last = indexes.back() - static_cast<int>(indexes.size()) + 1;
        const bool reachedEnd = last >= static_cast<int>(source.size());
        TppReportWizardDialog::FillList(
            sourceList, source,
            reachedEnd ? 0 : FollowingEntry(indexes.front(), int(source.size())));
    }
    GroupsChanged();
}

void TppReportWizard::MoveGroup(int index, int delta) {
    const int to = index + delta;
    if (index < 0 || index >= static_cast<int>(groups_.size()) || to < 0 ||
        to >= static_cast<int>(groups_.size()))
        return;
    std::swap(groups_[index], groups_[to]);
    if (dialog_) TppReportWizardDialog::FillList(dialog_->lbxGroupFieldsSelected, groups_, to);
    // The order of the groups is their priority, so a swap also needs new numbers and a new
    // picture.
    GroupsChanged();
}

void TppReportWizard::RenumberGroups() {
    for (auto& [field, order] : orders_)
        order.GroupOrder = -1;
    for (size_t i = 0; i < groups_.size(); ++i)
        orders_[groups_[i]].GroupOrder = static_cast<int>(i);
}

// Must run after every change to the group list: it renumbers the groups, corrects the layout and
// redraws what depends on them.
void TppReportWizard::GroupsChanged() {
    RenumberGroups();
    // A grouped layout has nothing to group once the last group field is gone: the report
    // is built in the simple layout the layouts page shows.
    if (groups_.empty() && layoutType_ >= rlStepped) SetLayoutType(simpleLayout_);
    // The numbers and the layout above are kept up to date even without a dialog.
    if (!dialog_) return;
    // The picture shows the group fields apart from the remaining selected fields, which keep the
    // order the user sees.
    std::vector<TppField*> others;
    for (TppField* field : selected_)
        if (!Contains(groups_, field)) others.push_back(field);
    dialog_->DrawGroupsPicture(groups_, others);
    dialog_->UpdateGroupButtons(static_cast<int>(groups_.size()));
}

// --- layout, orientation, style ------------------------------------------------------------

void TppReportWizard::SetLayoutType(int value) {
    // Layout values below rlStepped are the simple ones, and those from rlStepped on are the
    // grouped ones. Values outside the known range are pulled to its nearest end.
    layoutType_ = std::clamp(value, 0, ppReportLayoutCount - 1);
    // Remembers the last simple layout, so there is one to return to when the groups disappear.
    if (layoutType_ < rlStepped) simpleLayout_ = layoutType_;
    // Both layout pages are updated together. While a simple layout is active, the grouped page
    // shows rlStepped.
    if (dialog_)
        dialog_->ShowLayout(simpleLayout_, layoutType_ >= rlStepped ? layoutType_ : rlStepped);
}

void TppReportWizard::SetOrientation(int value) {
    // Any value other than 0 counts as landscape.
    orientation_ = value == 0 ? 0 : 1;
    if (dialog_) dialog_->ShowOrientation(orientation_);
}

void TppReportWizard::SetStyleType(int value) {
    styleType_ = std::clamp(value, 0, ppReportStyleCount - 1);
    if (dialog_) dialog_->ShowStyle(styleType_);
}

// --- pages ---------------------------------------------------------------------------------

bool TppReportWizard::ChangePage(int step) {
    // Works out the target page first and stores it only at the end, so a refused step leaves the
    // current page as it was.
    int target = page_ + step;
    if (target < pgFields || target > pgFinish) return false;
    // Applies only when going forward from the fields page. Groups and layout start afresh,
    // because the fields they rest on may have changed; coming back from a later page keeps them.
    if (target == pgGroups && page_ == pgFields) {
        if (selected_.empty()) {
            MessageDlg(ppGetLanguageText(kFieldsRequired), mtInformation, TMsgDlgButtons{mbOK});
            return false;
        }
        RefillGroupLists();
        SetLayoutType(rlTabular);
    }
    if (target == pgSimpleLayouts && !groups_.empty()) {
        // With groups the simple layouts page is skipped in the direction of travel: from page 1
        // forward the target 2 becomes 3, and from page 3 back it becomes 1.
        target += step;
        if (layoutType_ < rlStepped) SetLayoutType(rlStepped);
    }
    // Without groups it is the grouped layouts page that is skipped: 2 leads to 4 and 4 leads back
    // to 2. The two skips need opposite conditions, so they cannot both happen in one step.
    if (target == pgGroupLayouts && groups_.empty()) target += step;
    if (target == pgFinish && dialog_) {
        // A title the user typed stays; the one offered before follows the data name.
        const QString typed = dialog_->edtDescription->Text();
        // Text equal to the last offer counts as untouched, so after a change of data name it is
        // replaced by the new default. Edited text is kept.
        if (typed.isEmpty() || typed == offeredTitle_) {
            offeredTitle_ = DefaultTitle();
            dialog_->edtDescription->SetText(offeredTitle_);
        }
    }
    page_ = target;
    if (dialog_) dialog_->ShowPage(page_);
    return true;
}

QString TppReportWizard::DefaultTitle() const {
    return DataName + QLatin1Char(' ') + ppGetLanguageText(kReportTitle);
}

void TppReportWizard::Confirm(const QString& title, bool preview) {
    title_ = title;
    // FinishAction is 0 for nothing built, 1 for finishing without a preview and 2 for finishing
    // with one.
    FinishAction = preview ? 2 : 1;
}

// --- running -------------------------------------------------------------------------------

void TppReportWizard::Prepare() {
    dataNames_->Clear();
    DoGetDataNames(dataNames_);
    // Puts "none" at index 0, so the owner's data names start at 1. The tests on the current name
    // below depend on this.
    dataNames_->Insert(0, ppGetLanguageText(ppTextNone));
    FinishAction = 0;
    // A dialog left from an earlier Prepare is used again and reset by the steps that follow.
    if (!dialog_) dialog_ = NewObject<TppReportWizardDialog>(Application());
    dialog_->SetWizard(this);
    dialog_->SetLanguage();
    dialog_->OnCloseQuery = TCloseQueryEvent::FromFunction(
        [this](TObject*, bool& canClose) {
            // Cancel must be able to close the dialog whatever the title holds, so the title is
            // validated for the other results only.
            if (dialog_->ModalResult() != mrCancel) DoValidateTitle(title_, canClose);
        },
        this);

    page_ = pgFields;
    orders_.clear();
    ppDrawMetaBitmap(&ppMetaBitmapClass<TppWizardFieldsBitmap>,
                     dialog_->imgSelectFields->Picture()->Bitmap());
    SetStyleType(rsCorporate);
    dialog_->ShowAdjust(AdjustFieldWidths);
    TComboBox* names = dialog_->cbxDataName;
    names->Items()->Assign(dataNames_);
    const int current = DataName.isEmpty() ? -1 : dataNames_->IndexOf(DataName);
    // Both -1 (unknown or empty name) and 0 (the "none" entry) fail this test. The first real data
    // name is then taken, or "none" when the owner has no names.
    if (current > 0) {
        names->SetItemIndex(current);
        SetReportName(DataName);
    } else if (dataNames_->Count() > 1) {
        names->SetItemIndex(1);
        SetReportName(dataNames_->Get(1));
    } else {
        names->SetItemIndex(0);
        SetReportName(QString());
    }
    // Follows the loading of the fields, which can itself switch an earlier run's grouped layout
    // back to its simple one. Each run thus starts out tabular.
    SetLayoutType(rlTabular);
    SetOrientation(0);
    // Forgetting the last offer and emptying the edit box makes the finish page offer a fresh
    // title.
    offeredTitle_.clear();
    dialog_->edtDescription->SetText({});
    dialog_->lblTitle->SetVisible(EditTitle);
    dialog_->edtDescription->SetVisible(EditTitle);
    dialog_->ShowPage(page_);
}

bool TppReportWizard::Execute() {
    Prepare();
    return Finish(dialog_->ShowModal());
}

bool TppReportWizard::Finish(int modalResult) {
    // Frees the dialog on each way out, including the early returns. It runs after the function
    // body, so the preview choice can still be read from the dialog at the end.
    const auto freeDialog = qScopeGuard([this] {
        if (dialog_) dialog_->Free();
        dialog_ = nullptr;
    });
    if (modalResult != mrOk) {
        FinishAction = 0;
        return false;
    }
    TComponent* made = nullptr;
    DoCreateReport(DataName, made);
    // The owner may leave the pointer null or supply a component that is no report, and the cast
    // gives null for both.
    auto* report = dynamic_cast<TppCustomReport*>(made);
    // Without a report nothing was built: the designer must not preview or open one.
    if (!report) {
        FinishAction = 0;
        return false;
    }
    // Tracks the report before the build, so GetReport returns it from here on.
    SetReport(report);
    report->EnsureDefaultBands();
    ppBuildWizardReport(report, Choices());
    FinishAction = dialog_ && dialog_->rdbPreview->Checked() ? 2 : 1;
    return true;
}

// Takes a copy of the current choices for the builder, so later moves do not affect it.
TppWizardChoices TppReportWizard::Choices() const {
    TppWizardChoices choices;
    choices.SelectedFields = chosen_;
    choices.GroupFields = groups_;
    // The field list has the order of choosing, while Orders carries the places shown. If A and
    // then B were chosen and B was moved up, the list is A, B, but A has select order 1 and B has
    // 0.
    for (TppField* field : chosen_)
        choices.Orders[field] = {SelectOrder(field), GroupOrder(field)};
    // A grouped layout without groups is built in the simple layout shown.
    const int layout = groups_.empty() && layoutType_ >= rlStepped ? simpleLayout_ : layoutType_;
    choices.Layout = static_cast<TppReportLayoutType>(layout);
    choices.Orientation = orientation_ == 0 ? poPortrait : poLandscape;
    choices.Style = static_cast<TppReportStyleType>(styleType_);
    choices.AdjustFieldWidths = AdjustFieldWidths;
    choices.DataName = DataName;
    return choices;
}

void TppReportWizard::RegisterTraits() {
    TppClassTraits traits;
    // A function rather than a fixed text, so the description is looked up in the language in use
    // when it is asked for.
    traits.Description = [] { return ppGetLanguageText(kReportWizardDescription); };
    traits.BitmapName = QStringLiteral("PPREPORTWIZARD");
    ppRegisterClassTraits(StaticClass(), std::move(traits));
}

void TppReportWizard::UnRegisterTraits() {
    ppUnRegisterClassTraits(StaticClass());
}
