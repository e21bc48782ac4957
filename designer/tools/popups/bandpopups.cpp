/*
 * Builds the right-click menus of bands and runs the dialogs behind their items. CreateItems adds
 * the entries, and the more specific menus call the inherited version before adding their own;
 * UpdateItems then sets checks, enabled states and handlers by item name, so the items must
 * already exist. The menu holds no copy of the band: handlers ask Band() or use the object they
 * are given, and reach many settings as properties by name. Dialogs come from MakeBandDialog, are
 * freed by a scope guard, and write back only if the menu still acts on the same object.
 */
#include "designer/tools/popups/bandpopups.h"

#include "platform/core/lists.h"
#include "platform/ui/application.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/eventids.h"
#include "report/model/bands/band.h"
#include "report/model/bands/pagestyle.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>

namespace {

// The caller owns the result and releases it with FreeForm. Null means there is no dialog to show,
// so it has to be tested before anything is filled in.
template <class D> D* MakeBandDialog(int language, TppCustomReport* report) {
    D* dialog = ppCreateDialog<D>(Application());
    if (!dialog) return nullptr;
    dialog->SetLanguageIndex(static_cast<TppLanguageType>(language));
    if (report) dialog->SetReport(report);
    return dialog;
}

} // namespace

RL_DEFINE_CLASS(TppBandPopupMenu) {}

// Null both when the menu has no component and when the component is not a band, so one test
// covers the two cases.
TppBand* TppBandPopupMenu::Band() const {
    return dynamic_cast<TppBand*>(GetComponent());
}

TppCustomReport* TppBandPopupMenu::ObjectReport() const {
    TppBand* band = Band();
    return band ? band->Report() : nullptr;
}

void TppBandPopupMenu::CreateItems() {
    AddItem(10, "DynamicHeight", {}, 232);
    AddItem(10, "StaticHeight", {}, 242);
    AddSeparator(20, "mniLine1");
    AddDialogItem(30, "CalcOrder", 693, TppCustomCalcOrderDialog::StaticClass());
    AddDialogItem(30, "Position", 386, TppCustomBandPositionDialog::StaticClass());
    AddItem(30, "Visible", {}, 247);
}

void TppBandPopupMenu::UpdateItems() {
    inherited::UpdateItems();
    // The two height items work as a pair over one property: 1 checks DynamicHeight, 0 checks
    // StaticHeight, and another value would leave both unchecked.
    const int height = PropOrdinal("PrintHeight");
    SetItemChecked("DynamicHeight", height == 1);
    SetItemChecked("StaticHeight", height == 0);
    OnItem("DynamicHeight", [this](TComponent*) { SetOrdinal("PrintHeight", 1); });
    OnItem("StaticHeight", [this](TComponent*) { SetOrdinal("PrintHeight", 0); });
    OnItem("CalcOrder", [this](TComponent*) { ShowCalcOrderDialog(); });
    OnItem("Position", [this](TComponent*) {
        TppCustomBandPositionDialog* dialog = CreatePositionDialog();
        if (!dialog) return;
        // Set up only after the null test, the guard frees the form on every way out. The result
        // of ShowModal is not looked at, because edits come back through the OnApply handler set
        // in CreatePositionDialog.
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        dialog->ShowValues();
        dialog->ShowModal();
    });
}

TppCustomBandPositionDialog* TppBandPopupMenu::CreatePositionDialog() {
    TppBand* band = Band();
    if (!band) return nullptr;
    auto* dialog = MakeBandDialog<TppCustomBandPositionDialog>(Language(), ObjectReport());
    if (!dialog) return nullptr;
    dialog->Band = band;
    dialog->Units = static_cast<int>(band->Units());
    dialog->Height = band->GetHeight();
    dialog->BottomOffset = PropFloat("BottomOffset");
    dialog->PrintPosition = PropFloat("PrintPosition");
    dialog->PrintCount = band->PrintCount();
    dialog->OnApply = TNotifyEvent::FromFunction([this](TObject* sender) {
        auto* d = dynamic_cast<TppCustomBandPositionDialog*>(sender);
        // The band is looked up afresh, since the menu may act on another one by the time the
        // handler runs. A mismatch drops the edit instead of writing it to the wrong band.
        TppBand* now = Band();
        if (!d || !now || d->Band != now) return;
        // What the user left as shown is not written back: a length shown in inches is
        // rounded to four decimals, and written back it would change the band.
        if (d->Height != now->GetHeight()) now->SetHeight(d->Height);
        // Each value is judged on its own: if only PrintCount went from 0 to 5, the height and
        // both offsets are not written at all.
        if (d->BottomOffset != PropFloat("BottomOffset")) SetFloat("BottomOffset", d->BottomOffset);
        if (d->PrintPosition != PropFloat("PrintPosition"))
            SetFloat("PrintPosition", d->PrintPosition);
        if (d->PrintCount != now->PrintCount()) now->SetPrintCount(d->PrintCount);
    });
    return dialog;
}

void TppBandPopupMenu::ShowCalcOrderDialog() {
    TppBand* band = Band();
    auto* dialog = MakeBandDialog<TppCustomCalcOrderDialog>(Language(), ObjectReport());
    if (!dialog) return;
    auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
    // Without a band the dialog still opens, only with nothing selected in advance.
    if (band) dialog->SelectObject(band);
    dialog->ShowModal();
}

// Neither class has its own CreateItems or UpdateItems here, so both show the common band menu as
// it stands.
RL_DEFINE_CLASS(TppDetailBandPopupMenu) {}
RL_DEFINE_CLASS(TppColumnHeaderBandPopupMenu) {}

RL_DEFINE_CLASS(TppPageBandPopupMenu) {}

void TppPageBandPopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(25, "PrintOnFirstPage", {}, 236);
    AddItem(25, "PrintOnLastPage", {}, 237);
    AddSeparator(26, "Line2");
}

RL_DEFINE_CLASS(TppHeaderBandPopupMenu) {}

RL_DEFINE_CLASS(TppFooterBandPopupMenu) {}

void TppFooterBandPopupMenu::CreateItems() {
    inherited::CreateItems();
}

void TppFooterBandPopupMenu::UpdateItems() {
    inherited::UpdateItems();
    // Must follow the inherited call, which checks the item matching PrintHeight: the menu still
    // shows the height kind but does not let it be changed.
    SetItemEnabled("DynamicHeight", false);
    SetItemEnabled("StaticHeight", false);
}

RL_DEFINE_CLASS(TppReportBandPopupMenu) {}

void TppReportBandPopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(25, "NewPage", {}, 234);
    AddSeparator(26, "Line2");
}

RL_DEFINE_CLASS(TppTitleBandPopupMenu) {}
RL_DEFINE_CLASS(TppSummaryBandPopupMenu) {}

RL_DEFINE_CLASS(TppColumnFooterBandPopupMenu) {}

void TppColumnFooterBandPopupMenu::CreateItems() {
    inherited::CreateItems();
}

void TppColumnFooterBandPopupMenu::UpdateItems() {
    inherited::UpdateItems();
    SetItemEnabled("DynamicHeight", false);
    SetItemEnabled("StaticHeight", false);
}

RL_DEFINE_CLASS(TppGroupPopupMenu) {}

void TppGroupPopupMenu::CreateItems() {
    inherited::CreateItems();
    AddItem(30, "Groups", {}, 146);
}

void TppGroupPopupMenu::UpdateItems() {
    inherited::UpdateItems();
    // No dialog is opened here. The band passes a message without data to the designer, and the
    // response is left to whoever handles it.
    OnItem("Groups", [](TComponent* object) {
        if (auto* band = dynamic_cast<TppBand*>(object))
            band->NotifyDesigner(ppdmBandPopupMenu, ppDesignerMessageCode, nullptr);
    });
}

RL_DEFINE_CLASS(TppGroupHeaderBandPopupMenu) {}
RL_DEFINE_CLASS(TppGroupFooterBandPopupMenu) {}

RL_DEFINE_CLASS(TppPageStyleBandPopupMenu) {}

void TppPageStyleBandPopupMenu::CreateItems() {
    inherited::CreateItems();
    AddDialogItem(30, "PageSetting", 1118, TppCustomPageSettingDialog::StaticClass());
}

void TppPageStyleBandPopupMenu::UpdateItems() {
    inherited::UpdateItems();
    OnItem("PageSetting", [this](TComponent* object) {
        auto* dialog = MakeBandDialog<TppCustomPageSettingDialog>(Language(), ObjectReport());
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        dialog->PageSetting = PropOrdinal("PageSetting");
        dialog->PageListText = PropString("ValidPages");
        // SetOrdinal and SetPropertyValue name no object, so after a change of component they
        // would write to the wrong one; hence the second test beside mrOk.
        if (dialog->ShowModal() != mrOk || GetComponent() != object) return;
        SetOrdinal("PageSetting", dialog->PageSetting);
        // A page list belongs to psPageList alone. With that setting a text such as "1,3" is
        // stored in ValidPages; with another setting the style's list is emptied, so old pages do
        // not linger.
        if (dialog->PageSetting == psPageList) {
            SetPropertyValue("ValidPages", dialog->PageListText);
        } else if (auto* style = dynamic_cast<TppPageStyle*>(object)) {
            if (TStrings* pages = style->PageList()) pages->Clear();
        }
    });
}
