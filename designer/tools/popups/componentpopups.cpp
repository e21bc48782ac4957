/*
 * Supplies the right-click menus of report components, from the common items down to those of
 * texts, memos, images, lines, bar codes and sub-reports. Derived menus extend the inherited list
 * in CreateItems and, where plain items are not enough, set checks, enabled states and handlers in
 * UpdateItems. A typical dialog handler makes the dialog, guards its release, fills it from the
 * component, shows it and writes properties back. The menu's component may change while a dialog
 * is open, so results are applied only after it is compared with the object the handler began
 * with.
 */
#include "designer/tools/popups/componentpopups.h"

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/forms.h"
#include "report/components/barcode/custombarcode.h"
#include "report/components/data/dbtext.h"
#include "report/components/image/graphictypes.h"
#include "report/components/richtext/customrichtext.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/displayformats.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/units.h"
#include "report/model/components/classutils.h"
#include "report/model/components/component.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>
#include <tuple>
#include <utility>

namespace {

// A dialog made from the form registered for D, in the menu's language; none when no form is
// registered.
template <class D> D* MakeDialog(int language, TppCustomReport* report) {
    D* dialog = ppCreateDialog<D>(Application());
    if (!dialog) return nullptr;
    dialog->SetLanguageIndex(static_cast<TppLanguageType>(language));
    // A caller may pass no report, as the memo editor does; the dialog is then simply not given
    // one. The caller owns the dialog and releases it with FreeForm.
    if (report) dialog->SetReport(report);
    return dialog;
}

// The report's groups, outermost first, described.
void GroupDescriptions(TppCustomReport* report, TStrings* list, bool withObjects) {
    if (!report) return;
    // The lists handed in are new and empty, so a description's position equals the group's index
    // in the report. GroupIndex and GroupAt depend on this: skipping or sorting groups here would
    // make a dialog's choice point at another group.
    for (int i = 0; i < report->GroupCount(); ++i) {
        TppGroup* group = report->Groups(i);
        // With objects, each text carries its group along. The timing dialog asks for this, since
        // its results are components; the reset group dialogs work with positions and need only
        // the text.
        if (withObjects)
            list->AddObject(group->GetDescription(), group);
        else
            list->Add(group->GetDescription());
    }
}

// Compares by identity, not by description. The result -1 stands for no group, whether none is set
// or the group is not in this report. For the second of three groups it gives 1, and
// GroupAt(report, 1) leads back to the same group.
int GroupIndex(TppCustomReport* report, TObject* group) {
    if (!report || !group) return -1;
    for (int i = 0; i < report->GroupCount(); ++i)
        if (report->Groups(i) == group) return i;
    return -1;
}

// The reverse of GroupIndex. With two groups the indexes 0 and 1 are valid, while -1 and 2 give
// null, which the callers pass on to SetResetGroup as no group.
TppGroup* GroupAt(TppCustomReport* report, int index) {
    if (!report || index < 0 || index >= report->GroupCount()) return nullptr;
    return report->Groups(index);
}

// The list entry that stands for no component. The lists, ChosenName and FindUserName must all
// take it from here, or the entry would be looked up as the name of a component.
QString NoneText() {
    return ppGetLanguageText(343);
}

} // namespace

// --- components ----------------------------------------------------------------------------------

RL_DEFINE_CLASS(TppComponentPopupMenu) {}

// Null when the menu has no component or when it is of another type, such as a band; callers test
// for it before use.
TppComponent* TppComponentPopupMenu::Component() const {
    return dynamic_cast<TppComponent*>(GetComponent());
}

TppCustomReport* TppComponentPopupMenu::ObjectReport() const {
    TppComponent* component = Component();
    return component ? component->GetReport() : nullptr;
}

// Turns a name picked in a dialog back into its component. The none entry and a missing report
// both give null, and the none entry is tested first so that it never reaches the report's search.
TComponent* TppComponentPopupMenu::FindUserName(const QString& userName) const {
    TppCustomReport* report = ObjectReport();
    if (!report || userName == NoneText()) return nullptr;
    return report->FindUserName(userName);
}

// The name under which the property's present value appears in a selection list. An empty property
// gives the none entry, so the dialog opens with a matching choice in both cases.
QString TppComponentPopupMenu::ChosenName(const char* property) const {
    auto* current = dynamic_cast<TppCommunicator*>(PropObject(QLatin1String(property)));
    return current ? current->GetUserName() : NoneText();
}

// Shared by the shift and drill-down dialogs, which both let the user pick a component by name. D
// must offer SetSelectionList, SelectedComponent and ShowModal. The caller keeps ownership of
// names and of the dialog, and has to put the none entry into names itself, or the reference could
// not be cleared.
template <class D>
void TppComponentPopupMenu::ChooseComponentInto(D* dialog, TStrings* names, const char* property,
                                                TComponent* object) {
    dialog->SetSelectionList(names);
    dialog->SelectedComponent = ChosenName(property);
    if (dialog->ShowModal() != mrOk || GetComponent() != object) return;
    // The cast passes the value as a TObject*, so picking the none entry writes a null object and
    // clears the reference.
    SetPropertyValue(QLatin1String(property),
                     static_cast<TObject*>(FindUserName(dialog->SelectedComponent)));
}

void TppComponentPopupMenu::CreateItems() {
    AddItem(10, "BringToFront", {}, 161);
    AddItem(10, "SendToBack", {}, 177);
    AddSeparator(20, "mniLine1");
    AddDialogItem(30, "Position", 386, TppCustomPositionDialog::StaticClass());
    AddItem(30, "Visible", {}, 247);
}

void TppComponentPopupMenu::UpdateItems() {
    inherited::UpdateItems();
    OnItem("BringToFront", [](TComponent* object) {
        if (auto* c = dynamic_cast<TppComponent*>(object)) c->BringToFront();
    });
    OnItem("SendToBack", [](TComponent* object) {
        if (auto* c = dynamic_cast<TppComponent*>(object)) c->SendToBack();
    });
    OnItem("Position", [this](TComponent*) {
        TppCustomPositionDialog* dialog = CreatePositionDialog();
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        // The fields are filled by CreatePositionDialog before ShowValues runs. Edits return
        // through OnValues, which calls ApplyPosition, so the result of ShowModal is not needed
        // here.
        dialog->ShowValues();
        dialog->ShowModal();
    });
}

// Fills the dialog but does not show it; the caller must free it. Null means there is no component
// or no dialog, and in the first case no form is made at all.
TppCustomPositionDialog* TppComponentPopupMenu::CreatePositionDialog() {
    TppComponent* component = Component();
    if (!component) return nullptr;
    auto* dialog = MakeDialog<TppCustomPositionDialog>(Language(), ObjectReport());
    if (!dialog) return nullptr;
    dialog->Component = component;
    dialog->Units = ObjectReport() ? static_cast<int>(ObjectReport()->Units()) : 0;
    dialog->OnValues = TNotifyEvent(this, &TppComponentPopupMenu::ApplyPosition);
    dialog->Left = component->GetLeft();
    dialog->Top = component->GetTop();
    dialog->Width = component->GetWidth();
    dialog->Height = component->GetHeight();
    dialog->ParentWidth = component->ParentWidth();
    dialog->ParentHeight = component->ParentHeight();
    // Not every component has these properties, so GetPropertyValue serves only as a test for
    // their presence and its value is not used. Where the test fails, the dialog field keeps the
    // value it was made with.
    TraValue value;
    if (GetPropertyValue("BottomOffset", value)) dialog->BottomOffset = PropFloat("BottomOffset");
    if (GetPropertyValue("OverFlowOffset", value))
        dialog->OverFlowOffset = PropFloat("OverFlowOffset");
    if (GetPropertyValue("StopPosition", value)) dialog->StopPosition = PropFloat("StopPosition");
    if (GetPropertyValue("Angle", value)) dialog->Angle = PropOrdinal("Angle");
    return dialog;
}

void TppComponentPopupMenu::ApplyPosition(TObject* sender) {
    auto* dialog = dynamic_cast<TppCustomPositionDialog*>(sender);
    TppComponent* component = Component();
    // The dialog remembers the component it was filled from. If the menu now acts on another one,
    // the typed lengths do not belong to it and are dropped.
    if (!dialog || !component || dialog->Component != component) return;
    // A length left as the dialog showed it keeps the exact length it stands for: shown in
    // inches it is rounded to four decimals, and written back it would move the component.
    const auto length = [component](float typed, float shown, int now) {
        // Example in inches: a left edge of 10001 thousandths of a millimetre is shown as 0.3937.
        // Left alone, it stays 10001; converted back, 0.3937 x 25400 would give 10000 and shift
        // the component slightly.
        return typed == shown
                   ? now
                   : component->UnitsToMMThousandths(component->Units(), ppAxisVertical, typed);
    };
    // All four lengths are worked out before anything is set. Once the bounds change, GetLeft and
    // the others no longer return what the dialog showed, and untouched fields would look typed.
    const int left = length(dialog->Left, component->GetLeft(), component->mmLeft());
    const int top = length(dialog->Top, component->GetTop(), component->mmTop());
    const int width = length(dialog->Width, component->GetWidth(), component->mmWidth());
    const int height = length(dialog->Height, component->GetHeight(), component->mmHeight());
    // The bounds are set in one call, and only if at least one differs. If just the width was
    // typed, the other three pass through with their exact present values.
    if (left != component->mmLeft() || top != component->mmTop() || width != component->mmWidth() ||
        height != component->mmHeight())
        component->SetBounds(left, top, width, height);
    const std::pair<const char*, float> offsets[] = {{"BottomOffset", dialog->BottomOffset},
                                                     {"OverFlowOffset", dialog->OverFlowOffset},
                                                     {"StopPosition", dialog->StopPosition}};
    for (const auto& [name, typed] : offsets) {
        TraValue value;
        const QString property = QLatin1String(name);
        // Two conditions guard each write: the component has the property, and the number differs
        // from the one it holds. A StopPosition field in the dialog is thus ignored for a
        // component without that property.
        if (GetPropertyValue(property, value) && typed != PropFloat(property))
            SetFloat(property, typed);
    }
    TraValue value;
    // The angle comes after SetBounds, since turning may alter the bounds just set. The dialog's
    // fields are then loaded again; otherwise a later call would take the old numbers for newly
    // typed ones and put the old bounds back.
    if (GetPropertyValue("Angle", value)) {
        SetOrdinal("Angle", dialog->Angle);
        // Turning a text changes its bounds.
        dialog->Left = component->GetLeft();
        dialog->Top = component->GetTop();
        dialog->Width = component->GetWidth();
        dialog->Height = component->GetHeight();
    }
}

// --- stretchables --------------------------------------------------------------------------------

RL_DEFINE_CLASS(TppStretchablePopupMenu) {}

void TppStretchablePopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "ReprintOnOverFlow", {}, 238);
    AddDialogItem(30, "ShiftRelativeTo", 336, TppCustomShiftDialog::StaticClass());
    AddItem(30, "Stretch", {}, 243);
}

void TppStretchablePopupMenu::UpdateItems() {
    inherited::UpdateItems();
    TppComponent* component = Component();
    const bool shifts = PropObject("ShiftRelativeTo") != nullptr;
    SetItemChecked("ShiftRelativeTo", shifts);
    // Shifting is offered only for a component outside a region, that is, when Region() is null.
    SetItemEnabled("ShiftRelativeTo", component && !component->Region());
    // ReprintOnOverFlow is open only to a component that neither shifts nor stretches. With
    // Stretch on, or a ShiftRelativeTo target set, the item is grayed; clearing both frees it at
    // the next update.
    SetItemEnabled("ReprintOnOverFlow", !shifts && !PropBool("Stretch"));
    OnItem("ShiftRelativeTo", [this](TComponent* object) {
        auto* component = dynamic_cast<TppComponent*>(object);
        auto* dialog = MakeDialog<TppCustomShiftDialog>(Language(), ObjectReport());
        if (!dialog || !component) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        auto* names = NewObject<TStringList>();
        auto freeNames = qScopeGuard([names] { names->Free(); });
        names->Add(NoneText());
        ppGetShiftRelativeToNames(component, names, true);
        // ChooseComponentInto does the rest, including the test that the menu still acts on this
        // component. Both guards stay in force until it returns, so the dialog and the name list
        // live through ShowModal.
        ChooseComponentInto(dialog, names, "ShiftRelativeTo", component);
    });
}

// --- texts
// -----------------------------------------------------------------------------------------

RL_DEFINE_CLASS(TppCustomTextPopupMenu) {}

void TppCustomTextPopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "AutoSize", {}, 226);
    AddItem(30, "ReprintOnOverFlow", {}, 238);
    AddItem(30, "Transparent", {}, 246);
    AddItem(30, "WordWrap", {}, 248);
}

void TppCustomTextPopupMenu::UpdateItems() {
    inherited::UpdateItems();
    // Word wrap can be switched only for a text that is not turned: an Angle of 90 grays the item,
    // 0 enables it.
    SetItemEnabled("WordWrap", PropOrdinal("Angle") == 0);
}

RL_DEFINE_CLASS(TppLabelPopupMenu) {}

namespace {

// The display format dialog: the application's formats first (designer message 1135), else
// those of the data type.
void EditDisplayFormat(TppPopupMenu* menu, TppComponent* component, TppCustomReport* report,
                       TppDataType dataType, bool clearFirst) {
    auto* dialog = MakeDialog<TppCustomFormatDialog>(menu->Language(), report);
    if (!dialog) return;
    auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
    dialog->SetDisplayFormat(menu->PropString("DisplayFormat"));
    auto* formats = NewObject<TStringList>();
    auto freeFormats = qScopeGuard([formats] { formats->Free(); });
    if (clearFirst) formats->Clear();
    // The list goes out empty as the message's data, and its count afterwards tells whether
    // formats were supplied. A single entry is enough to keep the formats of the data type out of
    // the dialog.
    component->NotifyDesigner(ppdmComponentPopupMenu, ppDesignerMessageCode, formats);
    if (formats->Count() == 0) ppGetDisplayFormats(dataType, formats);
    dialog->SetDisplayFormats(formats);
    if (dialog->ShowModal() != mrOk || menu->GetComponent() != component) return;
    menu->SetPropertyValue("DisplayFormat", dialog->GetDisplayFormat());
}

} // namespace

RL_DEFINE_CLASS(TppCustomVariablePopupMenu) {}

void TppCustomVariablePopupMenu::CreateItems() {
    inherited::CreateItems();
    AddDialogItem(30, "DisplayFormat", 230, TppCustomFormatDialog::StaticClass());
    AddItem(30, "LookAhead", {}, 1131);
}

void TppCustomVariablePopupMenu::UpdateItems() {
    inherited::UpdateItems();
    OnItem("DisplayFormat", [this](TComponent* object) {
        auto* component = dynamic_cast<TppComponent*>(object);
        if (!component) return;
        // The data type comes from the component's own DataType property, read at the moment of
        // the click, so the suggested formats follow a type changed since the menu was built.
        EditDisplayFormat(this, component, ObjectReport(),
                          static_cast<TppDataType>(PropOrdinal("DataType")), false);
    });
}

RL_DEFINE_CLASS(TppVariablePopupMenu) {}

void TppVariablePopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "BlankWhenZero", {}, 227);
    AddDialogItem(30, "Calculations", 228, TppCustomCalcDialog::StaticClass());
    AddDialogItem(30, "Timing", 689, TppCustomCalcTimingDialog::StaticClass());
}

void TppVariablePopupMenu::UpdateItems() {
    inherited::UpdateItems();
    OnItem("Calculations", [this](TComponent*) {
        auto* dialog = MakeDialog<TppCustomCalcDialog>(Language(), ObjectReport());
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        dialog->ShowModal();
    });
    OnItem("Timing", [this](TComponent*) { ShowTimingDialog(); });
}

void TppVariablePopupMenu::ShowTimingDialog() {
    TComponent* component = GetComponent();
    auto* dialog = MakeDialog<TppCustomCalcTimingDialog>(Language(), ObjectReport());
    if (!dialog || !component) return;
    auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
    dialog->CalcType = PropOrdinal("CalcType", -1);
    dialog->CalcComponent = dynamic_cast<TComponent*>(PropObject("CalcComponent"));
    dialog->ResetType = PropOrdinal("ResetType", -1);
    dialog->ResetComponent = dynamic_cast<TComponent*>(PropObject("ResetComponent"));
    // The groups and the pipelines are temporary lists owned by this method. Their guards keep
    // them alive through ShowModal and the writes below, and free them before the dialog, since
    // guards run in reverse order.
    auto* groups = NewObject<TStringList>();
    auto freeGroups = qScopeGuard([groups] { groups->Free(); });
    GroupDescriptions(ObjectReport(), groups, true);
    dialog->SetGroupList(groups);
    auto* pipelines = NewObject<TppDataPipelineList>(ObjectReport());
    auto freePipelines = qScopeGuard([pipelines] { pipelines->Free(); });
    dialog->SetDataPipelineList(pipelines);
    if (dialog->ShowModal() != mrOk || GetComponent() != component) return;
    // The two references are passed as TObject*, so a component left empty in the dialog is
    // written as null and clears the property.
    SetPropertyValue("CalcComponent", static_cast<TObject*>(dialog->CalcComponent));
    SetPropertyValue("ResetComponent", static_cast<TObject*>(dialog->ResetComponent));
    SetOrdinal("CalcType", dialog->CalcType);
    SetOrdinal("ResetType", dialog->ResetType);
}

RL_DEFINE_CLASS(TppSystemVariablePopupMenu) {}

void TppSystemVariablePopupMenu::CreateItems() {
    inherited::CreateItems();
    // Has to follow the inherited call, which adds the item: there would be nothing to hide before
    // it.
    HideItem("LookAhead");
}

RL_DEFINE_CLASS(TppDBTextPopupMenu) {}

void TppDBTextPopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "BlankWhenZero", {}, 227);
    AddDialogItem(30, "DisplayFormat", 230, TppCustomFormatDialog::StaticClass());
    AddItem(30, "ReprintOnSubsequent", {}, 239);
    AddDialogItem(30, "ResetGroup", 1132, TppCustomDBTextDialog::StaticClass());
    AddItem(30, "SuppressRepeatedValues", {}, 245);
}

void TppDBTextPopupMenu::UpdateItems() {
    inherited::UpdateItems();
    OnItem("DisplayFormat", [this](TComponent* object) {
        auto* text = dynamic_cast<TppDBText*>(object);
        if (!text) return;
        // A data-bound text takes the type from its field in the pipeline. Without a pipeline
        // there is no field to ask, and dtNotKnown is passed instead.
        EditDisplayFormat(this, text, ObjectReport(),
                          text->GetDataPipeline()
                              ? text->GetDataPipeline()->GetFieldDataType(text->DataField())
                              : dtNotKnown,
                          true);
    });
    OnItem("ResetGroup", [this](TComponent* object) {
        auto* component = dynamic_cast<TppComponent*>(object);
        TppCustomReport* report = ObjectReport();
        auto* dialog = MakeDialog<TppCustomDBTextDialog>(Language(), report);
        if (!dialog || !component) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        auto* groups = NewObject<TStringList>();
        auto freeGroups = qScopeGuard([groups] { groups->Free(); });
        GroupDescriptions(report, groups, false);
        dialog->SetResetGroups(groups);
        // The dialog works with positions in the list just filled. GroupIndex turns the present
        // group into one, -1 for none, and GroupAt turns the chosen one back after OK.
        dialog->ResetGroup = GroupIndex(report, component->ResetGroup());
        if (dialog->ShowModal() != mrOk || GetComponent() != component) return;
        component->SetResetGroup(GroupAt(report, dialog->ResetGroup));
    });
}

RL_DEFINE_CLASS(TppDBCalcPopupMenu) {}

void TppDBCalcPopupMenu::CreateItems() {
    inherited::CreateItems();
    AddDialogItem(30, "Calculations", 228, TppCustomDBCalcDialog::StaticClass());
    AddItem(30, "LookAhead", {}, 1131);
}

void TppDBCalcPopupMenu::UpdateItems() {
    inherited::UpdateItems();
    OnItem("Calculations", [this](TComponent* object) {
        auto* component = dynamic_cast<TppComponent*>(object);
        TppCustomReport* report = ObjectReport();
        // The report's own language, not the menu's.
        auto* dialog = MakeDialog<TppCustomDBCalcDialog>(
            report ? static_cast<int>(report->Language()) : Language(), report);
        if (!dialog || !component) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        auto* groups = NewObject<TStringList>();
        auto freeGroups = qScopeGuard([groups] { groups->Free(); });
        // Only descriptions are needed here, because the chosen reset group comes back as an
        // index. The menu's language is the fallback when there is no report to take one from.
        GroupDescriptions(report, groups, false);
        dialog->SetResetGroups(groups);
        dialog->ResetGroup = GroupIndex(report, component->ResetGroup());
        dialog->CalcType = PropOrdinal("DBCalcType");
        if (dialog->ShowModal() != mrOk || GetComponent() != component) return;
        // The reset group is set on the component directly and the calculation type through its
        // property; both wait for OK and for the component to be unchanged.
        component->SetResetGroup(GroupAt(report, dialog->ResetGroup));
        SetOrdinal("DBCalcType", dialog->CalcType);
    });
}

// --- memos and rich texts
// ----------------------------------------------------------------------------

RL_DEFINE_CLASS(TppCustomMemoPopupMenu) {}

void TppCustomMemoPopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "CharWrap", {}, 157);
    AddItem(30, "KeepTogether", {}, 1130);
    AddItem(30, "ForceJustifyLastLine", {}, 1126);
    AddItem(30, "Transparent", {}, 246);
}

RL_DEFINE_CLASS(TppMemoPopupMenu) {}

void TppMemoPopupMenu::CreateItems() {
    inherited::CreateItems();
    AddDialogItem(30, "Lines", 233, TppCustomMemoDialog::StaticClass());
}

void TppMemoPopupMenu::UpdateItems() {
    inherited::UpdateItems();
    OnItem("Lines", [this](TComponent* object) {
        auto* dialog = MakeDialog<TppCustomMemoDialog>(Language(), nullptr);
        auto* lines = dynamic_cast<TStrings*>(PropObject("Lines"));
        // The dialog is made before the lines are known to exist, and the guard is not yet in
        // place, so this early way out has to free the form itself.
        if (!dialog || !lines) {
            if (dialog) dialog->FreeForm();
            return;
        }
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        dialog->SetLines(lines);
        // The text is edited in the component's own font. Assign copies the font into the form, so
        // the form does not share the component's font object; if either is missing, the form
        // keeps its font.
        if (auto* font = dynamic_cast<TFont*>(PropObject("Font")))
            if (auto* form = dynamic_cast<TForm*>(dialog->FormComponent()))
                form->Font()->Assign(font);
        if (dialog->ShowModal() != mrOk || GetComponent() != object) return;
        // The lines belong to the dialog, so they must be handed over before the guard frees it at
        // the end of the handler.
        SetPropertyValue("Lines", static_cast<TObject*>(dialog->GetLines()));
    });
}

RL_DEFINE_CLASS(TppDBMemoPopupMenu) {}

void TppDBMemoPopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "AutoDisplay", {}, 1138);
    AddItem(30, "SuppressRepeatedValues", {}, 245);
}

RL_DEFINE_CLASS(TppCustomRichTextPopupMenu) {}

void TppCustomRichTextPopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "KeepTogether", {}, 1130);
    AddItem(30, "Transparent", {}, 246);
}

RL_DEFINE_CLASS(TppRichTextPopupMenu) {}

void TppRichTextPopupMenu::CreateItems() {
    inherited::CreateItems();
    AddDialogItem(30, "Edit", 120, TppCustomRTFEditor::StaticClass());
    AddItem(30, "MailMerge", {}, 502);
}

void TppRichTextPopupMenu::UpdateItems() {
    inherited::UpdateItems();
    OnItem("Edit", [this](TComponent* object) {
        auto* dialog = MakeDialog<TppCustomRTFEditor>(Language(), ObjectReport());
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        dialog->MailMerge = PropBool("MailMerge");
        auto* rich = dynamic_cast<TppCustomRichText*>(object);
        if (!rich) return;
        // The text travels as RTF through a memory stream. Writing leaves the position at the end,
        // so it is set back to 0 before the dialog reads; without that, nothing would be left to
        // read. The edited text takes the same route back.
        TMemoryStream stream;
        rich->SaveToRTFStream(stream);
        stream.SetPosition(0);
        dialog->GetLines()->LoadFromStream(stream);
        // The result is kept because the two outcomes share the test below: the text is loaded
        // back only after OK, while MailMerge is written after a cancel as well.
        const bool ok = dialog->ShowModal() == mrOk;
        if (GetComponent() != object) return;
        if (ok) {
            TMemoryStream edited;
            dialog->GetLines()->SaveToStream(edited);
            edited.SetPosition(0);
            rich->LoadFromRTFStream(edited);
        }
        SetPropertyValue("MailMerge", dialog->MailMerge);
    });
}

RL_DEFINE_CLASS(TppDBRichTextPopupMenu) {}

// --- images
// ------------------------------------------------------------------------------------------

RL_DEFINE_CLASS(TppCustomImagePopupMenu) {}

void TppCustomImagePopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "AutoSize", {}, 226);
    AddItem(30, "Center", {}, 229);
    AddItem(30, "DirectDraw", {}, 681);
    AddItem(30, "MaintainAspectRatio", {}, 412);
    AddItem(30, "ReprintOnOverFlow", {}, 238);
    AddItem(30, "Stretch", {}, 243);
    AddItem(30, "Transparent", {}, 246);
}

RL_DEFINE_CLASS(TppImagePopupMenu) {}

void TppImagePopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "Picture", {}, 235);
}

void TppImagePopupMenu::UpdateItems() {
    inherited::UpdateItems();
    OnItem("Picture", [this](TComponent* object) {
        auto* open = NewObject<TOpenDialog>(nullptr);
        auto freeOpen = qScopeGuard([open] { open->Free(); });
        open->SetFilter(QStringLiteral(
            "Pictures (*.png;*.bmp;*.jpg;*.jpeg;*.gif;*.wmf;*.emf)|*.png;*.bmp;*.jpg;*.jpeg;"
            "*.gif;*.wmf;*.emf|All files (*.*)|*.*"));
        open->SetOptions(TOpenOptions{ofHideReadOnly, ofFileMustExist});
        // A cancelled file dialog leaves the picture as it was. The component is compared here
        // too, before the file is loaded, so no file is read in vain.
        if (!open->Execute() || GetComponent() != object) return;
        // A temporary picture that carries the file's contents to the property. The guard frees it
        // when the handler ends, so nothing may hold on to this pointer.
        auto* picture = NewObject<TPicture>();
        auto freePicture = qScopeGuard([picture] { picture->Free(); });
        picture->LoadFromFile(open->FileName());
        SetPropertyValue("Picture", static_cast<TObject*>(picture));
    });
}

RL_DEFINE_CLASS(TppDBImagePopupMenu) {}

void TppDBImagePopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "AutoDisplay", {}, 1138);
    TMenuItem* graphicType = AddItem(30, "GraphicType", {}, 162);
    if (!graphicType) return;
    const QStringList types = ppGetGraphicTypes();
    for (int i = 0; i < types.size(); ++i) {
        // Named by position: a type name need not be a valid, unused item name.
        auto* item = NewObject<TMenuItem>(this);
        // With three types the names run from GraphicType0 to GraphicType2. The position is the
        // link between item and type, so UpdateItems must see the types in the same order.
        item->SetName(QStringLiteral("GraphicType%1").arg(i));
        item->SetCaption(types[i]);
        graphicType->Add(item);
    }
}

void TppDBImagePopupMenu::UpdateItems() {
    inherited::UpdateItems();
    TMenuItem* graphicType = ItemByName("GraphicType");
    if (!graphicType) return;
    const QStringList types = ppGetGraphicTypes();
    // A type that is not in the list gives -1, which matches no position, so all sub-items end up
    // unchecked.
    const int current = types.indexOf(PropString("GraphicType"));
    for (int i = 0; i < graphicType->Count(); ++i) {
        TMenuItem* item = graphicType->Items(i);
        item->SetChecked(i == current);
        // Each sub-item keeps its own copy of i, since the loop variable is gone when the click
        // comes. The handlers are set directly on the items, and the work is passed to RunAction.
        item->OnClick = TNotifyEvent::FromFunction([this, i](TObject*) {
            RunAction([this, i](TComponent*) {
                // The types are fetched again at the click and the position is checked against
                // them, so a list that has become shorter cannot be read past its end.
                const QStringList now = ppGetGraphicTypes();
                if (i < now.size()) SetPropertyValue("GraphicType", now[i]);
            });
        });
    }
}

// --- shapes and lines
// --------------------------------------------------------------------------------

RL_DEFINE_CLASS(TppShapePopupMenu) {}

void TppShapePopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "ParentHeight", {}, 370);
    AddItem(30, "ParentWidth", {}, 371);
    AddItem(30, "ReprintOnOverFlow", {}, 238);
    AddItem(30, "StretchWithParent", {}, 244);
}

RL_DEFINE_CLASS(TppLinePopupMenu) {}

void TppLinePopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(25, "StyleSingle", {}, 241);
    AddItem(25, "StyleDouble", {}, 231);
    AddSeparator(26, "StyleLine1");
    AddItem(30, "ParentHeight", {}, 370);
    AddItem(30, "ParentWidth", {}, 371);
    AddItem(30, "ReprintOnOverFlow", {}, 238);
    AddItem(30, "StretchWithParent", {}, 244);
}

void TppLinePopupMenu::UpdateItems() {
    inherited::UpdateItems();
    // Single and double share the Style property, 0 and 1. Each click writes one value, so the two
    // checks cannot both be set at the next update.
    const int style = PropOrdinal("Style");
    SetItemChecked("StyleSingle", style == 0);
    SetItemChecked("StyleDouble", style == 1);
    OnItem("StyleSingle", [this](TComponent*) { SetOrdinal("Style", 0); });
    OnItem("StyleDouble", [this](TComponent*) { SetOrdinal("Style", 1); });
}

// --- bar codes
// -----------------------------------------------------------------------------------------

RL_DEFINE_CLASS(TppCustomBarCodePopupMenu) {}

void TppCustomBarCodePopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "AutoSize", {}, 226);
    AddItem(30, "AutoSizeFont", {}, 441);
    AddDialogItem(30, "Configure", 443, TppCustomBarCodeDialog::StaticClass());
    AddItem(30, "PrintHumanReadable", {}, 442);
    AddItem(30, "ReprintOnOverFlow", {}, 238);
    AddItem(30, "Transparent", {}, 246);
}

void TppCustomBarCodePopupMenu::UpdateItems() {
    inherited::UpdateItems();
    OnItem("Configure", [this](TComponent* object) {
        auto* dialog = MakeDialog<TppCustomBarCodeDialog>(Language(), ObjectReport());
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        dialog->Component = object;
        dialog->Units = ObjectReport() ? static_cast<int>(ObjectReport()->Units()) : 0;
        // The eight settings the dialog shows, in the dialog and as the bar code holds them.
        auto shown = [](TppCustomBarCodeDialog* d) {
            // std::tie yields references to the dialog's fields, which lets the same expression be
            // assigned to and compared.
            return std::tie(d->BarCodeType, d->Orientation, d->BarWidth, d->WideBarRatio,
                            d->AddOnCode, d->BearerBars, d->CalcCheckDigit, d->AutoEncode);
        };
        auto held = [this] {
            // The order must match the one in shown, as the two tuples are matched by position.
            // Swapping two entries of the same type, such as BarWidth and WideBarRatio, would
            // still compile but mix up the settings.
            return std::tuple(PropOrdinal("BarCodeType"), PropOrdinal("Orientation"),
                              PropFloat("BarWidth"), PropFloat("WideBarRatio"),
                              PropString("AddOnCode"), PropBool("BearerBars"),
                              PropBool("CalcCheckDigit"), PropBool("AutoEncode"));
        };
        // One assignment fills all eight dialog fields from the bar code's properties.
        shown(dialog) = held();
        dialog->OnApply = TNotifyEvent::FromFunction([this, object, shown, held](TObject* sender) {
            auto* d = dynamic_cast<TppCustomBarCodeDialog*>(sender);
            auto* component = dynamic_cast<TppCustomBarCode*>(object);
            if (!d || !component || GetComponent() != object) return;
            // Writing what the bar code holds would still measure it anew.
            if (shown(d) == held()) return;
            // The eight writes below are bracketed as one update, and the guard calls EndUpdate on
            // every way out, so the pair stays balanced.
            component->BeginUpdate();
            auto end = qScopeGuard([component] { component->EndUpdate(); });
            SetOrdinal("BarCodeType", d->BarCodeType);
            SetOrdinal("Orientation", d->Orientation);
            SetFloat("BarWidth", d->BarWidth);
            SetFloat("WideBarRatio", d->WideBarRatio);
            SetPropertyValue("AddOnCode", d->AddOnCode);
            SetPropertyValue("BearerBars", d->BearerBars);
            SetPropertyValue("CalcCheckDigit", d->CalcCheckDigit);
            SetPropertyValue("AutoEncode", d->AutoEncode);
        });
        // OK goes through DoApply, so the writing is kept in one handler. If the same values were
        // applied before, the comparison there finds no difference and nothing is written twice.
        if (dialog->ShowModal() == mrOk) dialog->DoApply();
    });
}

RL_DEFINE_CLASS(TppBarCodePopupMenu) {}
RL_DEFINE_CLASS(TppDBBarCodePopupMenu) {}

// --- regions, sub-reports and page breaks
// ---------------------------------------------------------------

RL_DEFINE_CLASS(TppCustomRegionPopupMenu) {}

void TppCustomRegionPopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "KeepTogether", {}, 1130);
    AddItem(30, "ParentWidth", {}, 371);
    AddItem(30, "ParentHeight", {}, 370);
    AddItem(30, "StretchWithParent", {}, 244);
    AddItem(30, "Transparent", {}, 246);
}

RL_DEFINE_CLASS(TppRegionPopupMenu) {}

RL_DEFINE_CLASS(TppSubreportPopupMenu) {}

void TppSubreportPopupMenu::CreateItems() {
    inherited::CreateItems();
    // Hidden only after the inherited call, since the item comes from an inherited menu.
    HideItem("Stretch");
    AddItem(25, "Child", {}, 380);
    AddItem(25, "Section", {}, 381);
    AddItem(25, "Fixed", {}, 382);
    AddSeparator(26, "PrintBehaviorLine1");
    AddDialogItem(30, "DrillDown", 498, TppCustomDrillDownDialog::StaticClass());
    AddItem(30, "ExpandAll", {}, 643);
    AddItem(30, "KeepTogether", {}, 1130);
    AddItem(30, "NewPrintJob", {}, 373);
    AddItem(30, "ParentPrinterSetup", {}, 413);
    AddItem(30, "ParentWidth", {}, 371);
    AddItem(30, "ResetPageNo", {}, 410);
    AddItem(30, "TraverseAllData", {}, 644);
}

void TppSubreportPopupMenu::UpdateItems() {
    inherited::UpdateItems();
    TppComponent* component = Component();
    // The three kinds are 0 for Child, 1 for Section and 2 for Fixed, and most enabled states
    // follow from them. For 1, NewPrintJob, ParentPrinterSetup and ResetPageNo are open, while
    // DrillDown, KeepTogether, ParentWidth and TraverseAllData are grayed.
    const int behavior = PropOrdinal("PrintBehavior");
    const bool drillDown = PropObject("DrillDownComponent") != nullptr;
    SetItemChecked("Child", behavior == 0);
    SetItemChecked("Section", behavior == 1);
    SetItemChecked("Fixed", behavior == 2);
    SetItemChecked("DrillDown", drillDown);
    SetItemEnabled("DrillDown", behavior == 0);
    SetItemEnabled("KeepTogether", behavior == 0);
    // Depends on a drill-down component being set, not on the print behavior.
    SetItemEnabled("ExpandAll", drillDown);
    SetItemEnabled("TraverseAllData", behavior == 2);
    for (const char* name : {"NewPrintJob", "ParentPrinterSetup", "ResetPageNo"})
        SetItemEnabled(QLatin1String(name), behavior == 1);
    SetItemEnabled("ParentWidth", behavior != 1);
    // The region test of the stretchable menu with one more condition: a section cannot be
    // shifted. It must come after the inherited call, so that an earlier setting of the same item
    // does not win.
    SetItemEnabled("ShiftRelativeTo", component && !component->Region() && behavior != 1);
    OnItem("Child", [this](TComponent*) { SetOrdinal("PrintBehavior", 0); });
    OnItem("Section", [this](TComponent*) { SetOrdinal("PrintBehavior", 1); });
    OnItem("Fixed", [this](TComponent*) { SetOrdinal("PrintBehavior", 2); });
    OnItem("DrillDown", [this](TComponent* object) {
        auto* dialog = MakeDialog<TppCustomDrillDownDialog>(Language(), ObjectReport());
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        auto* names = NewObject<TStringList>();
        auto freeNames = qScopeGuard([names] { names->Free(); });
        ppGetBandComponentNames(object, names, true);
        // Put in at position 0 after the names have been collected, so that the none entry leads
        // the list whatever was found. Choosing it clears DrillDownComponent.
        names->Insert(0, NoneText());
        ChooseComponentInto(dialog, names, "DrillDownComponent", object);
    });
}

RL_DEFINE_CLASS(TppPageBreakPopupMenu) {}

void TppPageBreakPopupMenu::CreateItems() {
    inherited::CreateItems();
    // A page break keeps the rest of the inherited menu; these two items are taken away after the
    // inherited call has added them.
    HideItem("Stretch");
    HideItem("ReprintOnOverFlow");
}
