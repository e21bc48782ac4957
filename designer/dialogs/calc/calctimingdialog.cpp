/*
 * Edits two event choices, one for calculating and one for resetting, through a pair of identical
 * TSide records that point at the dialog's own result fields. The first show saves those fields
 * and then passes each type to ShowType, which also runs when an event is picked and offers
 * pipelines, groups or no object to match. Picking writes straight into the fields. OK runs
 * Accept, which works out both final objects before storing either; a rejection copies the saved
 * values back.
 */
#include "designer/dialogs/calc/calctimingdialog.h"

#include "platform/core/lists.h"
#include "platform/ui/buttons.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"
#include "report/foundation/types.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/bandedreport.h"

RL_DEFINE_CLASS(TppCalcTimingDialog) {}

namespace {
constexpr int kCalcTimingCaption = 688;
constexpr int kCalcOn = 504;
constexpr int kResetOn = 501;
constexpr int kChooseObject = 659;
// The event names in TppVarEventType order.
constexpr int kEventTexts[] = {282, 559, 271, 224, 628, 393, 262, 1103, 1104, 1105, 1106, 1107};
// There are twelve names, so valid types are 0 to 11 and double as item indexes in the event
// boxes; a new event needs its name at the matching place.
constexpr int kEventCount = static_cast<int>(std::size(kEventTexts));

bool IsGroupEvent(int type) {
    return type >= veGroupStart && type <= veGroupBeforeFooter;
}

bool NeedsObject(int type) {
    return type == veDataPipelineTraversal || IsGroupEvent(type);
}

TComboBox* NewList(TForm* form, const char* name, int top, int tab) {
    auto* box = NewObject<TComboBox>(form);
    box->SetName(QLatin1String(name));
    box->SetParentForm(form);
    box->SetStyle(csDropDownList);
    box->SetBounds(100, top, 160, 21);
    box->SetTabOrder(tab);
    return box;
}
} // namespace

TppCalcTimingDialog::TppCalcTimingDialog(TComponent* owner) : TppValueDialog(owner) {
    SetCaption(QStringLiteral("Timing"));
    SetClientWidth(355);
    SetClientHeight(140);
    calcOn_ = AddLabel(QStringLiteral("lblCalcOn"), QStringLiteral("Calculate On"), 9, 12);
    calc_.Type = NewList(this, "cbxCalcType", 8, 0);
    calc_.ComponentLabel =
        AddLabel(QStringLiteral("lblCalcComponent"), QStringLiteral("Data Pipeline"), 9, 40);
    calc_.Component = NewList(this, "cbxCalcComponent", 36, 1);
    resetOn_ = AddLabel(QStringLiteral("lblResetOn"), QStringLiteral("Reset On"), 9, 80);
    reset_.Type = NewList(this, "cbxResetType", 76, 2);
    reset_.ComponentLabel =
        AddLabel(QStringLiteral("lblResetComponent"), QStringLiteral("Data Pipeline"), 9, 108);
    reset_.Component = NewList(this, "cbxResetComponent", 104, 3);
    // Each side writes through these pointers, so ShowType and the click handlers need no branch
    // for calculating or resetting.
    calc_.EventType = &CalcType;
    calc_.Object = &CalcComponent;
    reset_.EventType = &ResetType;
    reset_.Object = &ResetComponent;
    for (TSide* side : {&calc_, &reset_}) {
        side->Type->OnClick = TNotifyEvent::FromFunction(
            [this, side](TObject*) { ShowType(*side, side->Type->ItemIndex()); }, this);
        side->Component->OnClick = TNotifyEvent::FromFunction(
            [side](TObject*) {
                const int index = side->Component->ItemIndex();
                *side->Object =
                    index < 0 ? nullptr
                              : dynamic_cast<TComponent*>(side->Component->Items()->Objects(index));
            },
            this);
    }
    AddOkCancel(271, 8, 271, 38, 4, 5, [this] { Accept(); });
    LanguageChanged();
}

TppCalcTimingDialog::~TppCalcTimingDialog() = default;

void TppCalcTimingDialog::SaveValues() {
    savedCalcType_ = CalcType;
    savedResetType_ = ResetType;
    savedCalcComponent_ = CalcComponent;
    savedResetComponent_ = ResetComponent;
}

void TppCalcTimingDialog::RestoreValues() {
    CalcType = savedCalcType_;
    ResetType = savedResetType_;
    CalcComponent = savedCalcComponent_;
    ResetComponent = savedResetComponent_;
}

void TppCalcTimingDialog::InitialiseOnFirstShow() {
    LanguageChanged();
    // Saved before ShowType runs, since ShowType overwrites the event field and turns an
    // out-of-range type into -1, which a later RestoreValues must undo.
    SaveValues();
    ShowType(calc_, CalcType);
    ShowType(reset_, ResetType);
    inherited::InitialiseOnFirstShow();
}

void TppCalcTimingDialog::ShowType(TSide& side, int type) {
    // A type outside the event names, such as 12, becomes -1, which leaves the event box without a
    // selection.
    if (type < -1 || type >= kEventCount) type = -1;
    *side.EventType = type;
    side.Type->SetItemIndex(type);
    TStringList* list = type == veDataPipelineTraversal ? DataPipelineList()
                        : IsGroupEvent(type)            ? GroupList()
                                                        : nullptr;
    side.ComponentLabel->SetCaption(
        ppGetLanguageText(IsGroupEvent(type) ? ppTextGroup : ppTextDataPipeline));
    side.ComponentLabel->SetEnabled(list != nullptr);
    side.Component->SetEnabled(list != nullptr);
    if (!list) {
        side.Component->SetItemIndex(-1);
        return;
    }
    side.Component->Items()->Assign(list);
    // The side's object is kept even when the new list lacks it. After a switch from a pipeline
    // event to a group event the box shows nothing, and switching back shows the pipeline again
    // unless a group was picked meanwhile.
    side.Component->SetItemIndex(*side.Object ? side.Component->Items()->IndexOfObject(*side.Object)
                                              : -1);
}

bool TppCalcTimingDialog::TakeObject(const TSide& side, TComponent*& object) {
    const int type = *side.EventType;
    // The user chooses no object for this event: it takes the report's detail band, or null when
    // the report is not a banded one, and succeeds either way.
    if (type == veTraversal) {
        auto* report = dynamic_cast<TppBandedReport*>(Report());
        object = report ? static_cast<TComponent*>(report->DetailBand()) : nullptr;
        return true;
    }
    if (!NeedsObject(type)) {
        object = Report();
        return true;
    }
    const int index = side.Component->ItemIndex();
    object =
        index < 0 ? nullptr : dynamic_cast<TComponent*>(side.Component->Items()->Objects(index));
    if (object) return true;
    ShowWarning(ppFormatLanguageText(kChooseObject, {side.ComponentLabel->Caption().toLower()}));
    if (HasWidget()) SetActiveControl(side.Component->Widget());
    return false;
}

// Both objects are resolved into locals first, so a refusal on the reset side leaves CalcComponent
// as it was. The test stops at the first refusal, so the user is warned about one side at a time.
void TppCalcTimingDialog::Accept() {
    TComponent* calcObject = nullptr;
    TComponent* resetObject = nullptr;
    if (!TakeObject(calc_, calcObject) || !TakeObject(reset_, resetObject)) return;
    CalcComponent = calcObject;
    ResetComponent = resetObject;
}

void TppCalcTimingDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kCalcTimingCaption));
    calcOn_->SetCaption(ppGetLanguageText(kCalcOn));
    resetOn_->SetCaption(ppGetLanguageText(kResetOn));
    TStringList events;
    for (int text : kEventTexts)
        events.Add(ppGetLanguageText(text));
    for (TSide* side : {&calc_, &reset_}) {
        // Assigning new items can drop the selection, so the index is kept and set again; it stays
        // valid because the names keep their number and order in whatever language is loaded.
        const int selected = side->Type->ItemIndex();
        side->Type->Items()->Assign(&events);
        side->Type->SetItemIndex(selected);
        const int type = side->Type->ItemIndex();
        side->ComponentLabel->SetCaption(
            ppGetLanguageText(IsGroupEvent(type) ? ppTextGroup : ppTextDataPipeline));
    }
    OkButton()->SetCaption(ppGetLanguageText(17));
    CancelButton()->SetCaption(ppGetLanguageText(5));
}
