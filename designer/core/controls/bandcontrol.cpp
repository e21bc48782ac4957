/*
 * Keeps a strip on the workspace in step with the band it stands for. SetBand subscribes a
 * listener to the band; the listener passes events to HandleBandEvent and the band's removal to
 * BandFreed. One relation ties the geometry together: the strip's top is the band's top plus the
 * band's screen height, and the handlers work out either one from the other. Answers go back to
 * the band through slots of the event's parameter list. The strip frees its ruler itself, while
 * the band and the manager are only referred to.
 */
#include "designer/core/controls/bandcontrol.h"

#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/ruler.h"
#include "designer/core/workspace/selectionobject.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/dialogs.h"
#include "report/foundation/communicator.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/rtti.h"
#include "report/foundation/units.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/customreport.h"

#include <QWidget>
#include <algorithm>

RL_DEFINE_CLASS(TppBandControl) {}

namespace {

constexpr int kZeroHeightText = 296;
constexpr int kTallerThanPageText = 297;

// Zero stands in for a slot that holds anything but a 32-bit integer, so ValidateHeight would take
// such a slot as a proposed height of zero.
int ParamInt(TraParamList* params, int index) {
    TraValue value;
    params->ReadParamValue(index, value);
    const auto* v = std::get_if<std::int32_t>(&value);
    return v ? *v : 0;
}

int MMToScreen(int mm, int axis) {
    return static_cast<int>(ppMMThousandthsToUnits(mm, utScreenPixels, axis, nullptr));
}

} // namespace

TppBandControl::TppBandControl(TComponent* owner)
    : TPanel(owner), listener_(NewObject<TppCommunicator>(nullptr)) {
    // These are the ids HandleBandEvent has cases for; a new case there needs its id here as well.
    for (int id : {ppevValidateBandHeight, ppevBandHeightChange, ppevGetBandTop, ppevBandTopChange,
                   ppevBandReset, ppevBandCaptionChange})
        listener_->EventMask().set(static_cast<size_t>(id));
    listener_->SetOnEventNotify(TppEventNotifyEvent::FromFunction(
        [this](TObject*, TppCommunicator* sender, int eventID, TraParamList* params) {
            HandleBandEvent(sender, params, eventID);
        }));
    listener_->SetOnNotify(
        TppNotifyEvent::FromFunction([this](TObject*, TppCommunicator* sender, int operation) {
            BandFreed(sender, operation);
        }));
    SetBounds(0, Top(), Width(), 16);
    SetBevelOuter(bvNone);
    SetAlignment(taLeftJustify);
    SetCursor(crSizeNS);
    SetDragCursor(crSizeNS);
    Font()->SetName(QStringLiteral("Arial"));
    Font()->SetSize(8);
    SetParentBackground(false);
}

TppBandControl::~TppBandControl() = default;

// The order matters. The flag goes up first so that BandFreed cannot call Free a second time, the
// manager is told while the strip still has its band, and SetBand needs the listener alive to
// unsubscribe it.
void TppBandControl::BeforeDestruction() {
    destroying_ = true;
    if (manager_) manager_->BandControlFreed(this);
    SetBand(nullptr);
    FreeAndNil(listener_);
    // The ruler was made without an owner, so it is freed here, after the field is cleared and the
    // notification withdrawn.
    if (ruler_) {
        TppRuler* ruler = ruler_;
        ruler_ = nullptr;
        ruler->RemoveFreeNotification(this);
        ruler->Free();
    }
    inherited::BeforeDestruction();
}

void TppBandControl::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // A ruler that is freed elsewhere must be forgotten, or BeforeDestruction would free it again.
    if (operation == opRemove && component == ruler_) ruler_ = nullptr;
}

// Null only unbinds: the listener leaves the old band and the tag is cleared, while caption,
// bounds and ruler stay as they were.
void TppBandControl::SetBand(TppBand* band) {
    if (band_) band_->RemoveEventSubscriber(listener_);
    band_ = band;
    SetTag(reinterpret_cast<std::intptr_t>(band));
    if (!band) return;
    // band_ is already set at this point, because HandleBandEvent drops events whose sender is not
    // band_.
    band->AddEventSubscriber(listener_);
    SetName(band->Name());
    Font()->SetName(QStringLiteral("MS SANS SERIF"));
    Font()->SetSize(8);
    UpdateCaption();
    // This is the place of the strip for a band whose top is 0; BandTopChanged moves it once a
    // real top is reported.
    SetTop(band->spHeight());
    band->Reset();
    SetVisible(true);
    CreateRuler();
    band->NotifyDesigner(ppdmDesignControl1137, ppDesignerMessageCode, this);
}

// An existing ruler is reused for the next band: it goes back to 0, 0 and takes the new band's
// height.
void TppBandControl::CreateRuler() {
    if (!band_) return;
    if (!ruler_) {
        ruler_ = NewObject<TppRuler>(nullptr);
        ruler_->SetOrientation(roVertical);
        ruler_->FreeNotification(this);
    }
    ruler_->SetBounds(0, 0, ruler_->Width(), band_->spHeight());
}

void TppBandControl::UpdateCaption() {
    SetCaption(QStringLiteral("  ^  ") + band_->Caption());
}

// Clearing band_ before Free makes SetBand(nullptr) in BeforeDestruction skip the call on a band
// that is going away.
void TppBandControl::BandFreed(TppCommunicator* sender, int operation) {
    if (sender != band_ || operation != ppopRemove || destroying_) return;
    band_ = nullptr;
    Free();
}

void TppBandControl::HandleBandEvent(TppCommunicator* sender, TraParamList* params, int eventID) {
    if (!band_ || sender != band_) return;
    switch (eventID) {
    case ppevValidateBandHeight:
        ValidateHeight(params);
        break;
    case ppevBandHeightChange:
        BandHeightChanged(params);
        break;
    case ppevGetBandTop:
        GetBandTop(params);
        break;
    case ppevBandTopChange:
        BandTopChanged(params);
        break;
    case ppevBandReset:
        UpdateWidth();
        break;
    case ppevBandCaptionChange:
        UpdateCaption();
        break;
    default:
        break;
    }
}

// The inverse of BandTopChanged: a strip at 150 under a band 50 pixels high puts 100 into slot 0.
void TppBandControl::GetBandTop(TraParamList* params) {
    params->WriteParamValue(0, TraValue(std::int32_t{Top() - band_->spHeight()}));
}

// Needs a ruler. Its parent may differ from the strip's, so the position goes through global
// coordinates; if either handle is missing or the workspace is hidden, the band's top is returned
// unchanged.
int TppBandControl::RulerTopFor(int bandTop) {
    TWinControl* workspace = Parent();
    TWinControl* rulerParent = ruler_->Parent();
    if (!workspace || !rulerParent || !workspace->HandleAllocated() ||
        !rulerParent->HandleAllocated() || !workspace->Widget()->isVisible())
        return bandTop;
    const QPoint global = workspace->Widget()->mapToGlobal(QPoint(0, bandTop));
    return rulerParent->Widget()->mapFromGlobal(global).y();
}

void TppBandControl::BandTopChanged(TraParamList* params) {
    const int top = ParamInt(params, 0);
    SetTop(top + band_->spHeight());
    if (ruler_) ruler_->SetTop(RulerTopFor(top));
    if (!manager_) return;
    for (int i = 0; i < band_->GetObjectCount(); ++i) {
        TppComponent* component = band_->GetObjects(i);
        TppDesignControl* control = manager_->FindDesignControl(component);
        if (!control) continue;
        // A component's top is relative to its band, so one at 10 in a band at 100 gets its
        // control at 110.
        control->SetTop(component->GetSpTop() + top);
        // The handles go with the control, as they do when the component itself moves.
        if (TppSelectionObject* selected = manager_->SelectionObjects().Find(component)) {
            selected->UpdateBounds();
            selected->ShowMarks(true);
        }
    }
}

// Slot 0 carries the old height; the band itself already holds the new one.
void TppBandControl::BandHeightChanged(TraParamList* params) {
    const int oldHeight = ParamInt(params, 0);
    const int newHeight = band_->mmHeight();
    // The strip moves by the change in height, which leaves the band's upper edge in place. At 96
    // pixels per inch, growing from 25400 to 50800 thousandths of a millimetre takes the height
    // from 96 to 192 pixels and the strip down by 96.
    SetTop(Top() + MMToScreen(newHeight, ppAxisVertical) - MMToScreen(oldHeight, ppAxisVertical));
    if (ruler_) ruler_->SetHeight(band_->spHeight());
    TppCustomReport* report = band_->Report();
    const TppUnitType units = band_->Units();
    // Only printer pixels depend on a printer's resolution; for other units the conversion gets
    // null.
    TObject* printer =
        units == utPrinterPixels && report ? static_cast<TObject*>(report->GetPrinter()) : nullptr;
    for (int i = 0; i < band_->GetObjectCount(); ++i) {
        TppComponent* component = band_->GetObjects(i);
        if (component->mmTop() + component->mmHeight() <= newHeight) continue;
        // A component reaching below the new height moves up until its bottom meets the band's. At
        // a new height of 20000, one 8000 high at 15000 goes to 12000; one 25000 high cannot fit
        // and goes to 0.
        const int top = component->mmHeight() > newHeight ? 0 : newHeight - component->mmHeight();
        component->SetTop(ppMMThousandthsToUnits(top, units, ppAxisVertical, printer));
    }
    band_->NotifyDesigner(ppdmBandControl, ppDesignerMessageCode, band_);
}

// Slot 0 holds the proposed height. Slot 1 is written only to refuse it, so an accepted height
// leaves that slot as the sender set it.
void TppBandControl::ValidateHeight(TraParamList* params) {
    const int proposed = ParamInt(params, 0);
    TppCustomReport* report = band_->Report();
    bool valid = true;
    // An empty band may shrink to zero; one with components may not.
    if (proposed <= 0 && band_->GetObjectCount() > 0 && report) {
        MessageDlg(ppGetLanguageText(kZeroHeightText), mtWarning, {mbOK});
        valid = false;
    } else if (proposed != band_->mmHeight() && band_->PrintHeight() == phStatic && report) {
        TppPageDef* page = report->PrinterSetup() ? report->PrinterSetup()->PageDef() : nullptr;
        // Zero means that no page is known, and the height is then not limited.
        const int printable = page ? page->GetPrintableHeight() : 0;
        if (printable > 0 && printable < proposed) {
            MessageDlg(ppGetLanguageText(kTallerThanPageText), mtWarning, {mbOK});
            valid = false;
        }
    }
    if (!valid) params->WriteParamValue(1, TraValue(false));
}

void TppBandControl::UpdateWidth() {
    if (!band_->InDesignState(pppcDesigning)) return;
    TppCustomReport* report = band_->Report();
    if (!report) return;
    // A column-aware band is as wide as one column, but only when the report has several.
    if (report->Columns() > 1 && band_->IsColumnAware()) {
        SetWidth(report->spColumnWidth());
        return;
    }
    TppPageDef* page = report->PrinterSetup() ? report->PrinterSetup()->PageDef() : nullptr;
    // Without a page definition the width comes to 1.
    SetWidth((page ? page->GetSpPrintableWidth() : 0) + 1);
}

int TppBandControl::GetMaxControlBottom() const {
    int bottom = -1;
    if (!band_ || !manager_) return bottom;
    // Components that have no design control are passed over, so -1 can also come back for a band
    // that has components.
    for (int i = 0; i < band_->GetObjectCount(); ++i)
        if (TppDesignControl* control = manager_->FindDesignControl(band_->GetObjects(i)))
            bottom = std::max(bottom, control->Top() + control->Height());
    return bottom;
}

void TppBandControl::PaintAfter(QPaintDevice* device) {
    inherited::PaintAfter(device);
    if (OnAfterPaint) OnAfterPaint(this);
}
