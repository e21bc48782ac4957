// The sub-report as a component: its settings, its child report, drill-down, the outline
// and the messages it sends up the report tree.
#include "report/components/subreport/subreport.h"

#include "platform/core/classes.h"
#include "platform/core/lists.h"
#include "platform/streaming/filer.h"
#include "report/foundation/eventids.h"
#include "report/foundation/settings.h"
#include "report/model/bands/band.h"
#include "report/model/components/classutils.h"
#include "report/model/customengine.h"
#include "report/model/data/datapipeline.h"
#include "report/model/devices/device.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/pages/page.h"
#include "report/model/report/childreport.h"
#include "report/model/report/report.h"

RL_DEFINE_CLASS(TppSubReport) {
    using B = TppSubReport;
    b.Property("Anchors", &B::Anchors, &B::SetAnchors).Default(TppAnchors{atLeft, atTop});
    // Stored as its name only (DataPipelineName), never as a reference.
    b.Property("DataPipeline", &B::GetDataPipeline, &B::SetDataPipeline).Stored(false);
    b.Property("DrillDownComponent", &B::DrillDownComponent, &B::SetDrillDownComponent);
    b.Property("ExpandAll", &B::ExpandAll, &B::SetExpandAll);
    b.Property("KeepTogether", &B::KeepTogether, &B::SetKeepTogether).Default(false);
    b.Property("NewPrintJob", &B::NewPrintJob, &B::SetNewPrintJob);
    b.Property("OutlineSettings", &B::OutlineSettings, &B::SetOutlineSettings);
    b.Property("ParentPrinterSetup", &B::GetParentPrinterSetup, &B::SetParentPrinterSetup)
        .Default(true);
    b.Property("ParentWidth", &B::ParentWidth, &B::SetParentWidth).Default(true);
    b.Property("PrintBehavior", &B::GetPrintBehavior, &B::SetPrintBehavior).Default(pbChild);
    b.Property("ResetPageNo", &B::ResetPageNo, &B::SetResetPageNo).Default(true);
    b.Property("ShiftRelativeTo", &B::ShiftRelativeTo, &B::SetShiftRelativeTo);
    b.Property("TraverseAllData", &B::TraverseAllData, &B::SetTraverseAllData);
    b.Property("Visible", &B::Visible, &B::SetVisible).Default(true);
    b.Property("Left", &B::GetLeft, &B::SetLeft).Stored(false);
    b.Property("Top", &B::GetTop, &B::SetTop).Stored(false);
    b.Property("Width", &B::GetWidth, &B::SetWidth).Stored(false);
    b.Property("Height", &B::GetHeight, &B::SetHeight).Stored(false);
    b.Property("BottomOffset", &B::GetBottomOffset, &B::SetBottomOffset).Stored(false);
    b.Property("OverFlowOffset", &B::GetOverFlowOffset, &B::SetOverFlowOffset).Stored(false);
    b.Property("StopPosition", &B::GetStopPosition, &B::SetStopPosition).Stored(false);
}

namespace {
// Band type bits of the child report's default bands.
constexpr TppBandTypeSet kChildBands = 146;   // title, detail, summary
// 146 is 2 + 16 + 128, bits 1, 4 and 7; 273 is 1 + 16 + 256, bits 0, 4 and 8. A bit's number is
// the band type, as ChildHoldsOnly builds it, and only the detail band is in both sets.
constexpr TppBandTypeSet kSectionBands = 273; // header, detail, footer

// Every behaviour other than pbChild, so pbFixed as well as pbSection, gets the header, detail and
// footer.
TppBandTypeSet DefaultBandSetOf(TppPrintBehaviorType behavior) {
    return behavior == pbChild ? kChildBands : kSectionBands;
}
} // namespace

TppSubReport::TppSubReport(TComponent* owner)
    : TppStretchable(owner), outlineSettings_(new TppOutlineSettings(this)),
      expansions_(new TStringList) {
    EventMask().set(ppevAfterSendPage);
    SetCacheRecordSize(ppCacheRecordSize::SubReport);
    // Called on the base directly, past this class's own check of the behaviour.
    TppPrintable::SetParentWidth(true);
    SetSpHeight(19);
    // Stretching goes with pbChild, the registered default behaviour; SetPrintBehavior keeps the
    // two together.
    SetStretch(true);
    SetDefaultPropName(QStringLiteral("DataPipeline"));
    SetDefaultPropEditType(peDataPipeline);
}

void TppSubReport::BeforeDestruction() {
    expansions_->Clear();
    delete expansions_;
    expansions_ = nullptr;
    if (printJobDevice_) printJobDevice_->Free();
    printJobDevice_ = nullptr;
    // The pointer is kept aside because SetChildReport clears child_. Detaching first stops the
    // child's engine and removes the notify link while both objects are still whole; only then is
    // the child freed.
    if (child_) {
        TppChildReport* child = child_;
        SetChildReport(nullptr);
        child->Free();
    }
    delete outlineSettings_;
    outlineSettings_ = nullptr;
    delete outlineChildren_;
    outlineChildren_ = nullptr;
    inherited::BeforeDestruction();
}

// --- the child report ---------------------------------------------------------------------------

TppCustomReport* TppSubReport::GetChildReport() const {
    return child_;
}

// Makes the child report once: with a child present, or without a report, it does nothing, so
// MainReportChanged may call it repeatedly. The child takes printer setup and designer from the
// report passed in, units and data pipeline from the sub-report.
void TppSubReport::CreateReport(TppCustomReport* report) {
    if (!report || child_) return;
    auto* child = dynamic_cast<TppChildReport*>(
        ppCreateReportComponent(report, TppChildReport::StaticClass()));
    if (!child) return;
    // Its bands made at once: what is saved, and what undoing the placing gives back, never
    // depends on whether a preview or its tab ran first. Made before it joins the designer,
    // which shows a report whose update ends.
    child->SetDefaultBandSet(DefaultBandSetOf(printBehavior_));
    child->EnsureDefaultBands();
    child->SetParent(this);
    child->SetPrinterSetup(report->PrinterSetup());
    child->SetReportDesigner(report->ReportDesigner());
    child->SetUnits(Units());
    child->SetDataPipeline(GetDataPipeline());
}

void TppSubReport::UseDefaultBandSet() {
    if (child_) child_->SetDefaultBandSet(DefaultBandSetOf(printBehavior_));
}

// Tells whether the child is still as its default bands left it: no groups, no objects in a band,
// no changed band height, and exactly the band types of the set.
bool TppSubReport::ChildHoldsOnly(std::uint16_t bandSet) const {
    if (!child_ || child_->GroupCount() > 0) return false;
    TppBandTypeSet held = 0;
    for (int i = 0; i < child_->BandCount(); ++i) {
        TppBand* band = child_->Bands(i);
        if (band->GetObjectCount() > 0) return false;
        // As high as a band of its kind is made.
        TOwned<TppBand> made(dynamic_cast<TppBand*>(band->ClassType()->Create(nullptr)));
        // The sample band has no owner and is freed by TOwned at the end of each turn. If none can
        // be made, the child counts as edited.
        if (!made || made->mmHeight() != band->mmHeight()) return false;
        held |= static_cast<TppBandTypeSet>(1u << band->GetBandType());
    }
    // Equality also catches a deleted band: without the band of bit 1 the default 146 becomes 144.
    // A child with no bands yet holds 0 and so is not a match either.
    return held == bandSet;
}

// Swaps the child without freeing the old one, which stays the caller's concern. Null, or a report
// that is not a child report, just detaches the present child.
void TppSubReport::SetChildReport(TppCustomReport* report) {
    auto* child = dynamic_cast<TppChildReport*>(report);
    if (child == child_) return;
    if (child_) {
        // The engine is stopped and reset while the child still has its parent report; the links
        // are cut afterwards.
        if (TppCustomEngine* engine = child_->Engine()) {
            engine->SetPrinting(false);
            engine->Reset();
        }
        RemoveNotifyLink(child_);
        child_->SetParentReport(nullptr);
        child_->SetPrintingAsSubReport(false);
    }
    child_ = child;
    if (!child_) return;
    // Made new or read back (the set is not stored), it takes the bands of the behaviour:
    // one saved before its tab was first opened has none yet.
    UseDefaultBandSet();
    // Without a band the parent report is not known yet; SetBand supplies it later.
    if (Band()) child_->SetParentReport(Band()->Report());
    // Through this link Notify hears of the child's removal and clears child_.
    AddNotifyLink(child_);
    if (!IsReadingOrLoading()) LanguageChanged();
}

// --- settings -----------------------------------------------------------------------------------

void TppSubReport::SetPrintBehavior(TppPrintBehaviorType value) {
    // A sub-report inside a region cannot be a section, so the request is ignored. SetRegion keeps
    // the same rule from the other side by turning a section into pbFixed.
    if (value == pbSection && Region()) return;
    PropertyChanging(QStringLiteral("PrintBehavior"));
    printBehavior_ = value;
    SetStretch(value == pbChild);
    if (value == pbFixed) SetKeepTogether(false);
    // The bands a child would be given follow the behaviour, also as it is read.
    const bool untouched = child_ && ChildHoldsOnly(child_->DefaultBandSet());
    // Has to come after ChildHoldsOnly above, since it replaces the very set that the child's
    // bands are compared with.
    UseDefaultBandSet();
    // While reading, the steps below are left out: they would clear settings that were just loaded
    // and rebuild the child's bands.
    if (IsReadingOrLoading()) return;
    if (value == pbFixed) SetmmStopPosition(0);
    // A section has no drill-down component, takes its parent's width and shifts relative to
    // nothing. The setters further down refuse other values for it, but let these through.
    if (value == pbSection) {
        SetDrillDownComponent(nullptr);
        SetParentWidth(true);
        SetShiftRelativeTo(nullptr);
    }
    // A child that still holds just the bands its behaviour gave it, untouched, takes those
    // of the new one (a section has its own page header and footer); one the user has
    // edited keeps its bands.
    if (untouched && !ChildHoldsOnly(child_->DefaultBandSet())) {
        // Reached only if the band set really changed, as from 146 to 273 when pbChild becomes
        // pbSection. Between pbFixed and pbSection the set is the same and the bands stay.
        child_->FreeBandsAndGroups();
        child_->MakeDefaultBands();
    }
    PropertyChanged();
    LayoutChanged();
}

// Turning it on copies the containing report's printer setup to the child at once; turning it off
// leaves the child with the setup it has.
void TppSubReport::SetParentPrinterSetup(bool value) {
    parentPrinterSetup_ = value;
    PropertyChanged();
    TppCustomReport* report = Band() ? Band()->Report() : nullptr;
    if (value && report && child_) child_->SetPrinterSetup(report->PrinterSetup());
}

void TppSubReport::SetResetPageNo(bool value) {
    // Taken only for a section, so PrintBehavior has to be set first; a value given earlier is
    // dropped.
    if (printBehavior_ != pbSection) return;
    resetPageNo_ = value;
    PropertyChanged();
    LayoutChanged();
}

// Turning this on writes the behaviour field directly instead of calling SetPrintBehavior, so
// stretch, parent width and the child's bands stay as they were too. The drill-down component that
// remains has no effect meanwhile, because IsDrillDown excludes sections.
void TppSubReport::SetNewPrintJob(bool value) {
    newPrintJob_ = value;
    // Only a section can be a job of its own; the drill-down component stays.
    if (value && printBehavior_ != pbSection) printBehavior_ = pbSection;
    PropertyChanged();
    LayoutChanged();
}

void TppSubReport::SetTraverseAllData(bool value) {
    traverseAllData_ = value;
    if (!IsReadingOrLoading()) PropertyChanged();
    LayoutChanged();
}

void TppSubReport::SetExpandAll(bool value) {
    expandAll_ = value;
    if (!IsReadingOrLoading()) {
        // Keys collected under the old setting are dropped, so after a change only ExpandAll
        // decides. With everything expanded there is nothing to toggle, and the click handlers are
        // taken off.
        ClearExpansions();
        SetDrillDownHandlers(!value);
    }
    PropertyChanged();
    LayoutChanged();
}

// Reading can change the object: a component that is no longer in this sub-report's band, or any
// component when there is no band, is dropped and null returned. While the design is being written
// the reference is left alone, so saving does not alter it.
TppComponent* TppSubReport::GetDrillDownComponent() {
    if (drillDownComponent_ && !InDesignState(pppcWriting) &&
        (!Band() || Band()->IndexOfObject(drillDownComponent_) < 0))
        SetDrillDownComponent(nullptr);
    return drillDownComponent_;
}

void TppSubReport::SetDrillDownComponent(TppComponent* component) {
    // Only pbChild can drill down; null passes for each behaviour, which lets SetPrintBehavior
    // clear the component.
    if (component && printBehavior_ != pbChild) return;
    if (drillDownComponent_) {
        if (!component) drillDownComponent_->OnDrawCommandClick = TppDrawCommandEvent();
        RemoveNotifyLink(drillDownComponent_);
    }
    drillDownComponent_ = component;
    if (component) {
        AddNotifyLink(component);
        // A component expands one sub-report only.
        if (Band()) {
            std::vector<TppComponent*> others;
            Band()->GetSubReports(others);
            // The field is read directly, since the getter could drop the component on the way.
            // The nested call passes null and so does not enter this block again.
            for (TppComponent* other : others) {
                auto* sub = dynamic_cast<TppSubReport*>(other);
                if (sub && sub != this && sub->drillDownComponent_ == component)
                    sub->SetDrillDownComponent(nullptr);
            }
        }
    }
    PropertyChanged();
    LayoutChanged();
}

void TppSubReport::SetOutlineSettings(TppOutlineSettings* value) {
    if (value) outlineSettings_->Assign(value);
}

void TppSubReport::SetShiftRelativeTo(TppStretchable* target) {
    // Null is accepted for a section, and while reading any target is, whatever behaviour is in
    // force at that moment.
    if (target && printBehavior_ == pbSection && !IsReadingOrLoading()) return;
    inherited::SetShiftRelativeTo(target);
}

void TppSubReport::SetParentWidth(bool value) {
    // For a section only True is accepted outside reading, the counterpart of the check in
    // SetShiftRelativeTo.
    if (!value && printBehavior_ == pbSection && !IsReadingOrLoading()) return;
    inherited::SetParentWidth(value);
}

void TppSubReport::SetRegion(TppComponent* region) {
    inherited::SetRegion(region);
    // Tested after the inherited call, so that Region is the new one. The change to pbFixed is
    // accepted there, as only pbSection is refused inside a region.
    if (Region() && printBehavior_ == pbSection) SetPrintBehavior(pbFixed);
}

void TppSubReport::SetDataPipeline(TppDataPipeline* value) {
    if (value == GetDataPipeline()) return;
    inherited::SetDataPipeline(value);
    ReportTreeChanged();
    // A child that exists follows the sub-report's pipeline; one made later gets it in
    // CreateReport.
    if (child_) child_->SetDataPipeline(value);
}

void TppSubReport::SetUserName(const QString& name) {
    inherited::SetUserName(name);
    NotifyDesigner(ppdmReportTreeChange, ppDesignerMessageCode, this);
}

void TppSubReport::ChangeOwner(TComponent* newOwner) {
    if (newOwner == Owner()) return;
    // The child moves first, while Owner still gives the old owner to compare with. A child that
    // belongs to someone else is left where it is.
    if (child_ && child_->Owner() == Owner()) child_->ChangeOwner(newOwner);
    inherited::ChangeOwner(newOwner);
}

// --- report tree --------------------------------------------------------------------------------

void TppSubReport::ReportTreeChanged() {
    InvalidateDesignControl();
    NotifyDesigner(ppdmReportTreeChange, ppDesignerMessageCode, this);
}

// The child is created for the main report, also when this sub-report sits in a nested report.
// Without a band or report null is passed and nothing is made.
void TppSubReport::MainReportChanged() {
    TppCustomReport* report = Band() ? Band()->Report() : nullptr;
    CreateReport(report ? report->GetMainReport() : nullptr);
}

void TppSubReport::LanguageChanged() {
    TppCustomReport* report = Band() ? Band()->Report() : nullptr;
    // The language is that of the report holding the band; SetChildReport calls this too, so a new
    // child starts in it.
    if (!report || !child_) return;
    child_->SetLanguage(report->Language());
    child_->LanguageChanged();
}

void TppSubReport::SetBand(TppBand* band) {
    inherited::SetBand(band);
    // Band already gives the new band here. The child's parent report is brought up to date before
    // the child is asked for its main report, whose designer it then takes; without a main report
    // it has none.
    if (!child_) return;
    TppCustomReport* report = Band() ? Band()->Report() : nullptr;
    if (child_->ParentReport() != report) child_->SetParentReport(report);
    TppCustomReport* main = child_->GetMainReport();
    child_->SetReportDesigner(main ? main->ReportDesigner() : nullptr);
}

void TppSubReport::DataFieldNameChanged(TppDataPipeline* pipeline, const QString& oldName,
                                        const QString& newName) {
    // This and the two methods below act on the child alone; without one they do nothing, and
    // GetDataPipelines leaves the list as it was.
    if (child_) child_->DataFieldNameChanged(pipeline, oldName, newName);
}

void TppSubReport::PipelineNameChanged(TppDataPipeline* pipeline, const QString& userName) {
    if (child_) child_->PipelineNameChanged(pipeline, userName);
}

void TppSubReport::GetDataPipelines(std::vector<TppDataPipeline*>& list) {
    if (child_) child_->GetDataPipelines(list);
}

void TppSubReport::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (!communicator) return;
    // Both pointers are cleared directly. The setters would still write to the object being
    // removed, its events or its engine.
    if (operation == ppopRemove && communicator == drillDownComponent_)
        drillDownComponent_ = nullptr;
    if (operation == ppopRemove && communicator == child_) child_ = nullptr;
    // Beyond this point it is all about the designer's report tree, which needs no update at run
    // time or during destruction.
    if (!InDesignState(pppcDesigning) || IsDestroying()) return;
    const bool pipelineGoes = operation == ppopRemove && communicator == GetDataPipeline();
    const bool changed =
        (operation == ppopDataChange || operation == ppopUserNameChange) && !GetPrinting();
    if (pipelineGoes || changed) ReportTreeChanged();
}

QString TppSubReport::GetCaption() {
    // The const_cast adds const to select the other overload; without it the method would call
    // itself without end.
    return const_cast<const TppSubReport*>(this)->GetCaption();
}

QString TppSubReport::GetCaption() const {
    TppDataPipeline* pipeline = GetDataPipeline();
    return GetUserName() + QStringLiteral(": ") +
           (pipeline ? pipeline->GetUserName() : QStringLiteral("No Data Pipeline Assigned"));
}

// --- drill-down ---------------------------------------------------------------------------------

bool TppSubReport::IsDrillDown() const {
    // The behaviour is tested as well, because SetNewPrintJob can leave a section with its
    // component.
    return drillDownComponent_ && printBehavior_ != pbSection;
}

bool TppSubReport::IsExpanded() const {
    // The current occurrence counts as expanded when its key is in the list, or when everything is
    // to be expanded.
    return IsDrillDown() && (expandAll_ || IndexOfExpansion(CurrentExpansionKey()) >= 0);
}

QString TppSubReport::CurrentReportKey() const {
    TppCustomReport* report = Band() ? Band()->Report() : nullptr;
    QString key;
    // In the main report itself the key stays empty; a nested report adds its own key, so that
    // occurrences in different nested reports are told apart.
    if (report && report->GetMainReport() != report) report->GetReportKey(key);
    return key;
}

// The number is padded to eight places: with count_ 3 in the main report the key is seven blanks
// and a 3. A stored key matches only if count_ has the same value when the same occurrence is
// generated again.
QString TppSubReport::CurrentExpansionKey() const {
    return CurrentReportKey() + QString::asprintf("%8d", count_);
}

int TppSubReport::ExpansionCount() const {
    return expansions_->Count();
}

QString TppSubReport::Expansions(int index) const {
    // An index out of range gives an empty string.
    return index >= 0 && index < expansions_->Count() ? expansions_->Strings(index) : QString();
}

int TppSubReport::IndexOfExpansion(const QString& key) const {
    // The whole text is compared, so the padding blanks of the key count as well.
    for (int i = 0; i < expansions_->Count(); ++i)
        if (expansions_->Strings(i) == key) return i;
    return -1;
}

void TppSubReport::AddExpansion(const QString& key) {
    // Adding a key twice has no effect, which is why RemoveExpansion needs to delete only one
    // entry.
    if (IndexOfExpansion(key) < 0) expansions_->Add(key);
}

void TppSubReport::RemoveExpansion(const QString& key) {
    const int index = IndexOfExpansion(key);
    if (index >= 0) expansions_->Delete(index);
}

void TppSubReport::ClearExpansions() {
    expansions_->Clear();
}

// Takes over both draw command events of the drill-down component, replacing handlers it had;
// switching off empties them and does not bring the former ones back.
void TppSubReport::SetDrillDownHandlers(bool set) {
    if (!drillDownComponent_) return;
    if (set) {
        drillDownComponent_->OnDrawCommandCreate =
            TppDrawCommandEvent(this, &TppSubReport::DrillDownCommandCreate);
        drillDownComponent_->OnDrawCommandClick =
            TppDrawCommandEvent(this, &TppSubReport::DrillDownCommandClick);
    } else {
        drillDownComponent_->OnDrawCommandCreate = TppDrawCommandEvent();
        drillDownComponent_->OnDrawCommandClick = TppDrawCommandEvent();
    }
}

// The key is stored in the draw command as it is created, so that a click much later still names
// the occurrence it was made for and not the one count_ stands at by then.
void TppSubReport::DrillDownCommandCreate(TObject*, TObject* drawCommand) {
    if (auto* command = dynamic_cast<TppDrawCommand*>(drawCommand))
        command->SetExpansionKey(CurrentExpansionKey());
}

void TppSubReport::DrillDownCommandClick(TObject*, TObject* drawCommand) {
    auto* command = dynamic_cast<TppDrawCommand*>(drawCommand);
    // Clicks are ignored while printing, so the list of expansions does not change under the pages
    // being made.
    if (!command || GetPrinting()) return;
    const QString key = command->ExpansionKey();
    // One click expands and the next collapses, for the key the command carries.
    if (IndexOfExpansion(key) >= 0)
        RemoveExpansion(key);
    else
        AddExpansion(key);
    command->SetRedrawPage(true);
    auto* main = dynamic_cast<TppReport*>(GetMainReport());
    // If the main report is not a TppReport, the toggle is kept but no cached page is discarded
    // here.
    if (!main) return;
    // With two passes a change on one page can affect earlier ones, such as a total page count, so
    // the caches are dumped as a whole and the engine starts over. With one pass the pages before
    // the clicked one can stay.
    if (main->PassSetting() == psTwoPass) {
        main->DumpCaches();
        if (main->Engine()) main->Engine()->Reset();
    } else if (command->Page()) {
        // This page and the ones after it generate again.
        main->TruncateCache(command->Page()->AbsolutePageNo());
    }
}

// --- outline ------------------------------------------------------------------------------------

TList* TppSubReport::GetOutlineChildren() {
    // Made on first use and refilled at each call. The sub-report owns the list and deletes it in
    // BeforeDestruction, so callers must not free it; without a child it comes back empty.
    if (!outlineChildren_) outlineChildren_ = new TList;
    if (child_)
        ppGetReportOutlineChildren(child_, outlineChildren_);
    else
        outlineChildren_->Clear();
    return outlineChildren_;
}

TObject* TppSubReport::GetOutlineParent() {
    // Null when there is no main report or when it takes no part in the outline.
    auto* main = dynamic_cast<IppOutlineParticipant*>(GetMainReport());
    return main ? ppFindOutlineParent(main, this) : nullptr;
}

TClass TppSubReport::GetNodeCreatorClass() {
    // Looked up by its registered name, so this code does not depend on the class itself, but the
    // name must stay equal to the one registered.
    return GetClass(QStringLiteral("TppOutlineReportNodeCreator"));
}

void TppSubReport::OutlineSettingsChanged() {
    if (child_) child_->Reset();
}

// --- streaming ----------------------------------------------------------------------------------

void TppSubReport::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    // The Caption reader below has to consume the string although nobody wants it, or the reader
    // would not stand at the next property. With no writer given, the property is not saved again.
    if (!filer) return;
    // Older layouts store a caption; it is read and dropped.
    filer->DefineProperty(
        QStringLiteral("Caption"), [](TReader& reader) { reader.ReadString(); }, nullptr, false);
}
