/*
 * A report that lives inside a sub-report component, which it reaches as its parent. Device
 * status, reset and the naming of sub-reports are handed to the main report at the top of the
 * tree, while engine state, cancelling and the modified flag climb through the parent reports.
 * SetParent keeps the link between child and sub-report in step on both sides.
 */
#include "report/model/report/childreport.h"

#include "report/foundation/printersetup.h"
#include "report/model/bands/bandobject.h"
#include "report/model/components/component.h"
#include "report/model/customengine.h"
#include "report/model/report/report.h"

RL_DEFINE_CLASS(TppChildReport) {}

TppChildReport::TppChildReport(TComponent* owner) : TppBandedReport(owner) {}

IppSubReport* TppChildReport::SubReport() const {
    return dynamic_cast<IppSubReport*>(Parent());
}

// Works in one direction: it clears the sub-report's flag once the page setups differ, and never
// sets it again when they match.
void TppChildReport::CheckParentPrinterSetup() {
    IppSubReport* sub = SubReport();
    TppCustomReport* parent = ParentReport();
    if (!parent || !sub || !sub->GetParentPrinterSetup()) return;
    if (!PrinterSetup()->IsPageEqual(parent->PrinterSetup())) sub->SetParentPrinterSetup(false);
}

QString TppChildReport::GetDescription() {
    IppSubReport* sub = SubReport();
    return sub ? sub->GetCaption() : QString();
}

// Climbs one level per call: from the sub-report to the report holding it, then on through that
// report's own GetMainReport. Null when the child is not placed in a sub-report or the sub-report
// is in no report.
TppCustomReport* TppChildReport::GetMainReport() {
    auto* component = dynamic_cast<TppComponent*>(Parent());
    TppCustomReport* holder = component && SubReport() ? component->GetReport() : nullptr;
    return holder ? holder->GetMainReport() : nullptr;
}

void TppChildReport::GetReportKey(QString& key) {
    ppAppendReportKey(this, key);
}

QString TppChildReport::GetUniqueUserName(TComponent* component) const {
    // Sub-report names are unique across the whole report tree.
    if (dynamic_cast<IppSubReport*>(component))
        if (TppCustomReport* main = const_cast<TppChildReport*>(this)->GetMainReport())
            return main->GetUniqueUserName(component);
    return inherited::GetUniqueUserName(component);
}

QString TppChildReport::GetDeviceStatus() {
    TppCustomReport* main = GetMainReport();
    return main ? main->GetDeviceStatus() : QString();
}

void TppChildReport::SetDeviceStatus(const QString& status) {
    if (TppCustomReport* main = GetMainReport()) main->SetDeviceStatus(status);
}

// Applies the state to this engine and then to the parent, whose own override carries it further
// up if it is a child report too. ExcludeEngineState mirrors this path.
void TppChildReport::IncludeEngineState(std::uint16_t state) {
    if (Engine()) Engine()->IncludeState(state);
    if (ParentReport()) ParentReport()->IncludeEngineState(state);
}

void TppChildReport::ExcludeEngineState(std::uint16_t state) {
    if (Engine()) Engine()->ExcludeState(state);
    if (ParentReport()) ParentReport()->ExcludeEngineState(state);
}

void TppChildReport::PrinterSetupChanged() {
    inherited::PrinterSetupChanged();
    CheckParentPrinterSetup();
}

void TppChildReport::Reset() {
    // Only the main report is reset from here; the comparison keeps the call from recursing into
    // itself.
    if (TppCustomReport* main = GetMainReport(); main && main != this) main->Reset();
}

void TppChildReport::Cancel() {
    TppProducer::Cancel();
    if (Engine()) Engine()->SetStopPrinting(true);
    // Stops climbing below a TppReport. For a child inside a child inside a TppReport, both
    // children are cancelled and the TppReport is not.
    if (ParentReport() && !dynamic_cast<TppReport*>(ParentReport())) ParentReport()->Cancel();
}

void TppChildReport::SetModified(bool value) {
    inherited::SetModified(value);
    // A child saved as its own template keeps the change to itself; otherwise the parent takes
    // over the same value, true or false.
    if (!SaveAsTemplate() && ParentReport()) ParentReport()->SetModified(value);
}

void TppChildReport::SetParent(TppRelative* parent) {
    // The old sub-report has to be released first, because SubReport() reads the current parent
    // and finds the new one after the inherited call.
    if (IppSubReport* old = SubReport()) old->SetChildReport(nullptr);
    inherited::SetParent(parent);
    if (IppSubReport* sub = SubReport()) sub->SetChildReport(this);
}

void TppChildReport::AssignRelatives(TppRelative* other) {
    inherited::AssignRelatives(other);
    // Set after the inherited copy, so the result does not count as a separate template whatever
    // the source was.
    SetSaveAsTemplate(false);
    if (dynamic_cast<TppChildReport*>(other)) CheckParentPrinterSetup();
}
