/*
 * Keeps a design control for the components and a strip for the bands of one attached report.
 * SetReport builds them band by band, each band's components after its strip, and from then on
 * EventNotify makes and frees controls as bands and components come and go. The keyed lists do not
 * own their items. A control that is freed reports back through DesignControlFreed or
 * BandControlFreed, and the teardown loops depend on that. Selection objects are looked up by
 * component, so that none is left pointing at a freed control.
 */
#include "designer/core/controls/designcontrolmanager.h"

#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolregistry.h"
#include "designer/core/workspace/selectionobject.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>

RL_DEFINE_CLASS(TppDesignControlManager) {}

TppDesignControlManager::TppDesignControlManager(TComponent* owner) : TppCommunicator(owner) {
    // These are the ids EventNotify has cases for; a new case there needs its bit here too.
    for (int id : {ppevBandAdded, ppevBandRemoved, ppevComponentAdded, ppevComponentRemoved})
        EventMask().set(static_cast<size_t>(id));
}

TppDesignControlManager::~TppDesignControlManager() = default;

void TppDesignControlManager::BeforeDestruction() {
    // Controls reach back into the lists as they are freed, so the report is let go while this
    // object is still whole.
    SetReport(nullptr);
    inherited::BeforeDestruction();
}

void TppDesignControlManager::SetReport(TppCustomReport* report) {
    // Setting the same report again does not rebuild the controls.
    if (report == report_) return;
    if (report_) {
        // Must run before report_ changes, because it walks the bands of the old report.
        FreeControls();
        report_->RemoveEventSubscriber(this);
    }
    report_ = report;
    if (report_) {
        CreateControls();
        // Subscribed only after the build, so the report's own events do not reach EventNotify
        // while CreateControls is running.
        report_->AddEventSubscriber(this);
    }
}

void TppDesignControlManager::CreateControls() {
    if (!report_) return;
    // Design state first: the components' bounds setters report their changes only then.
    report_->IncludeDesignState(pppcDesigning | pppcBuildingControls);
    // Runs on an exception too, for example when a component has no registered control. Only the
    // building flag goes; pppcDesigning stays until FreeControls.
    auto done = qScopeGuard([this] {
        if (report_) report_->ExcludeDesignState(pppcBuildingControls);
    });
    for (int i = 0; i < report_->BandCount(); ++i)
        CreateBandControl(report_->Bands(i));
}

TppBandControl* TppDesignControlManager::CreateBandControl(TppBand* band) {
    band->IncludeDesignState(pppcDesigning);
    band->AddEventSubscriber(this);
    auto* control = NewObject<TppBandControl>(nullptr);
    // The manager first, so the strip finds the band's design controls from the start.
    control->SetManager(this);
    bandControls_.Add(band, control);
    control->SetBand(band);
    band->AddNotifyLink(this);
    // A band still being loaded or read is not announced to the designer.
    if (!band->IsLoading() && !band->ComponentState().Contains(csReading) && report_)
        report_->NotifyDesigner(ppdmComponentRecreate, ppDesignerMessageCode, band);
    for (int i = 0; i < band->GetObjectCount(); ++i)
        CreateDesignControl(band->GetObjects(i));
    return control;
}

// Makes a control without looking for an existing one, so EventNotify checks the list first.
// CreateInstance throws before anything is listed or linked.
TppDesignControl* TppDesignControlManager::CreateDesignControl(TppComponent* component) {
    TppDesignControl* control = TppDesignControlFactory::CreateInstance(component);
    control->SetManager(this);
    designControls_.Add(component, control);
    control->SetComponent(component);
    component->AddNotifyLink(this);
    return control;
}

void TppDesignControlManager::FreeControls() {
    if (report_) {
        for (int i = 0; i < report_->BandCount(); ++i)
            FreeBandControl(report_->Bands(i));
        report_->ExcludeDesignState(pppcDesigning | pppcShowData);
    }
    // Controls of bands that left the report meanwhile.
    FreeAllControls();
}

void TppDesignControlManager::FreeAllControls() {
    // Nothing here takes the item off the list: the loop ends because Free leads to
    // BandControlFreed, and to DesignControlFreed in the loop below. Without those calls it would
    // come back to a freed pointer.
    while (bandControls_.Count() > 0)
        bandControls_.Items(0)->Free();
    while (designControls_.Count() > 0)
        designControls_.Items(0)->Free();
}

void TppDesignControlManager::FreeBandControl(TppBand* band) {
    // Sent while the strip and the controls are still listed, so a receiver can still look them
    // up.
    if (report_) report_->NotifyDesigner(ppdmDesignControl1139, ppDesignerMessageCode, band);
    band->RemoveEventSubscriber(this);
    if (TppBandControl* control = bandControls_.Find(band)) {
        control->Free();
        band->RemoveNotifyLink(this);
    }
    for (int i = 0; i < band->GetObjectCount(); ++i)
        FreeDesignControl(band->GetObjects(i));
}

void TppDesignControlManager::FreeDesignControl(TppComponent* component) {
    TppDesignControl* control = designControls_.Find(component);
    if (!control) return;
    // Taken off the list before it is freed; a later DesignControlFreed for it is harmless, since
    // Remove just returns false for an unlisted item. The selection object stays listed, without a
    // control.
    designControls_.Remove(control);
    if (TppSelectionObject* selected = selectionObjects_.Find(component))
        selected->SetDesignControl(nullptr);
    control->Free();
    component->RemoveNotifyLink(this);
}

TppDesignControl* TppDesignControlManager::FindDesignControl(TppComponent* component) const {
    return designControls_.Find(component);
}

TppBandControl* TppDesignControlManager::FindBandControl(TppBand* band) const {
    return bandControls_.Find(band);
}

void TppDesignControlManager::DesignControlFreed(TppDesignControl* control) {
    designControls_.Remove(control);
    TppComponent* component = control->GetComponent();
    if (!component) return;
    // The component may already have a newer control. If its selection object points at control B
    // while control A goes, the link to B is kept.
    if (TppSelectionObject* selected = selectionObjects_.Find(component);
        selected && selected->DesignControl() == control)
        selected->SetDesignControl(nullptr);
}

void TppDesignControlManager::BandControlFreed(TppBandControl* control) {
    bandControls_.Remove(control);
}

void TppDesignControlManager::EventNotify(TppCommunicator* sender, int eventID,
                                          TraParamList* params) {
    switch (eventID) {
    case ppevBandAdded:
        // A band that already has a strip is skipped, so a repeated event makes no second one.
        if (auto* band = dynamic_cast<TppBand*>(sender); band && !bandControls_.Find(band))
            CreateBandControl(band);
        break;
    case ppevBandRemoved:
        if (auto* band = dynamic_cast<TppBand*>(sender)) FreeBandControl(band);
        break;
    case ppevComponentAdded:
        if (auto* component = dynamic_cast<TppComponent*>(sender);
            component && !designControls_.Find(component))
            CreateDesignControl(component);
        break;
    case ppevComponentRemoved:
        // A selected component keeps its control while it moves to another band.
        if (auto* component = dynamic_cast<TppComponent*>(sender);
            component && !selectionObjects_.Find(component))
            FreeDesignControl(component);
        break;
    default:
        break;
    }
    inherited::EventNotify(sender, eventID, params);
}

void TppDesignControlManager::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    // Removal of a linked band or component ends here; only the report's own removal clears the
    // lists.
    if (operation != ppopRemove || !communicator || communicator != report_) return;
    // The report goes with its bands: their controls go now.
    report_ = nullptr;
    FreeAllControls();
}

void TppDesignControlManager::NotifyDesigner(int message, int code, TObject* object) {
    if (report_) report_->NotifyDesigner(message, code, object);
}
