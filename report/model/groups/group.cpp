/*
 * Detects when a report's break value changes and keeps a group tied to its report, bands,
 * pipeline and break component. A run starts with Reset, which loads the first break value;
 * CheckBreak then compares each new value with the last and calls Break, which raises the breaking
 * flag and sets the bands to generate. The value comes from a pipeline field or from a component
 * found by name, and handlers and subscribers can change it. Most setters end in ResetReport. The
 * ties run both ways, so they are undone in BeforeDestruction or dropped in Notify and
 * Notification when the other side goes first.
 */
#include "report/model/groups/group.h"

#include "platform/core/classes.h"
#include "platform/core/lists.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/foundation/rtti.h"
#include "report/foundation/settings.h"
#include "report/foundation/units.h"
#include "report/model/bands/groupbands.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/components/component.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/datareferences.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/groups/grouprtti.h"
#include "report/model/pages/page.h"
#include "report/model/report/customreport.h"
#include "report/model/report/report.h"

// The defaults must equal the initial values of the fields in the header: a property at its
// default is left out of a stored layout and then keeps what the constructor gave it.
RL_DEFINE_CLASS(TppGroup) {
    using G = TppGroup;
    b.Field("AfterGroupBreak", &G::AfterGroupBreak);
    b.Field("BeforeGroupBreak", &G::BeforeGroupBreak);
    b.Property("BreakName", &G::BreakName, &G::SetBreakName);
    b.Property("BreakType", &G::BreakType, &G::SetBreakType).Default(btDataField);
    b.Property("DataPipeline", &G::DataPipeline, &G::SetDataPipeline);
    b.Property("HeaderForOrphanedFooter", &G::HeaderForOrphanedFooter,
               &G::SetHeaderForOrphanedFooter)
        .Default(true);
    b.Property("KeepTogether", &G::KeepTogether, &G::SetKeepTogether).Default(false);
    b.Field("OnGetBreakValue", &G::OnGetBreakValue);
    b.Property("OutlineSettings", &G::OutlineSettings, &G::SetOutlineSettings);
    b.Property("NewColumn", &G::NewColumn, &G::SetNewColumn).Default(false);
    b.Property("NewPage", &G::NewPage, &G::SetNewPage).Default(false);
    b.Property("NewColumnThreshold", &G::NewColumnThreshold, &G::SetNewColumnThreshold)
        .Stored(false);
    b.Property("NewPageThreshold", &G::NewPageThreshold, &G::SetNewPageThreshold).Stored(false);
    b.Property("ResetPageNo", &G::ResetPageNo, &G::SetResetPageNo).Default(false);
    b.Property("ReprintOnSubsequentColumn", &G::ReprintOnSubsequentColumn,
               &G::SetReprintOnSubsequentColumn)
        .Default(true);
    b.Property("ReprintOnSubsequentPage", &G::ReprintOnSubsequentPage,
               &G::SetReprintOnSubsequentPage)
        .Default(true);
    b.Property("Tag", &G::Tag, &G::SetTag, TypeInfoInt64()).Default(0);
    b.Property("UserName", &G::GetUserName, &G::SetUserName, TypeInfoTComponentName());
}

TppGroup::TppGroup(TComponent* owner)
    : TppCacheable(owner), outlineSettings_(new TppOutlineSettings(this)) {
    SetCacheRecordSize(ppCacheRecordSize::Group);
}

// Order matters here. BreakText finds the component through report_, so the group must leave the
// component's list before SetReport(nullptr). SetReport in turn still needs both bands, to take
// them out of the report, so they are freed after it.
void TppGroup::BeforeDestruction() {
    Destroying();
    FreeAndNil(keepTogetherCache_);
    FreeAndNil(pageSnapshot_);
    if (dataPipeline_) dataPipeline_->RemoveEventSubscriber(this);
    dataPipeline_ = nullptr;
    if (IppBreakText* text = BreakText()) text->RemoveBreakGroup(this);
    if (report_) SetReport(nullptr);
    FreeAndNil(headerBand_);
    FreeAndNil(footerBand_);
    FreeAndNil(outlineSettings_);
    delete outlineChildren_;
    outlineChildren_ = nullptr;
    inherited::BeforeDestruction();
}

bool TppGroup::IsReadingOrLoading() const {
    return ComponentState().Contains(csReading) || IsLoading();
}

// --- report and bands ---------------------------------------------------------------------------

void TppGroup::SetReport(TppCustomReport* report) {
    // The bands and the group leave the old report while report_ still points to it. With a null
    // report the method stops after this, and units_ keeps the old report's unit.
    if (report_) {
        if (headerBand_) headerBand_->SetReport(nullptr);
        if (footerBand_) footerBand_->SetReport(nullptr);
        report_->RemoveGroup(this);
    }
    report_ = report;
    if (!report_) return;
    report_->AddGroup(this);
    if (headerBand_) headerBand_->SetReport(report_);
    if (footerBand_) footerBand_->SetReport(report_);
    // The thresholds are held in thousandths of a millimetre, so taking over another unit changes
    // only how they are shown and entered, not the distance.
    units_ = report_->Units();
    // Read back by Undo: its user name as stored unless this report took it meanwhile.
    if (!IsReadingOrLoading()) report_->SettleUserName(this);
    RefreshBands();
}

// The field changes before either band is told, so a call back into the group already finds the
// new band, and one with the same band returns at once. The old band only leaves the report; it is
// not freed here. Without a report the new band waits for SetReport to add it.
void TppGroup::SetBand(TppBand*& field, TppBand* band) {
    if (field == band) return;
    TppBand* old = field;
    field = band;
    if (old && old->Report()) old->SetReport(nullptr);
    if (band && report_) band->SetReport(report_);
}

void TppGroup::SetHeaderBand(TppBand* band) {
    SetBand(headerBand_, band);
}

void TppGroup::SetFooterBand(TppBand* band) {
    SetBand(footerBand_, band);
}

// The cast is needed only because this method is const; the group serves as a search key.
int TppGroup::GetGroupNo() const {
    return report_ ? report_->IndexOfGroup(const_cast<TppGroup*>(this)) : -1;
}

void TppGroup::ResetReport() {
    if (report_) report_->Reset();
}

// A missing band, or one that is no group band, gives a null cast and is skipped.
void TppGroup::RefreshBands() {
    for (TppBand* band : {headerBand_, footerBand_})
        if (auto* groupBand = dynamic_cast<TppGroupBand*>(band)) groupBand->RefreshGroup();
}

// The shared printer lets the threshold conversions work for a group that is in no report yet.
TObject* TppGroup::GetPrinter() const {
    if (report_) return report_->GetPrinter();
    return ppGetSharedPrinter();
}

// --- settings -----------------------------------------------------------------------------------

void TppGroup::SetBreakType(TppBreakType value) {
    // Read back in no report yet (by Undo), it keeps what it stored.
    if (!IsReadingOrLoading() && (!report_ || report_->Printing())) return;
    if (value == breakType_) return;
    breakType_ = value;
}

// Null for a field break too, since GetBreakComponent then finds nothing and the cast of null
// stays null.
IppBreakText* TppGroup::BreakText() {
    return dynamic_cast<IppBreakText*>(GetBreakComponent());
}

void TppGroup::SetBreakName(const QString& value) {
    if (value == breakName_) return;
    // While reading, the component may not exist yet and BreakText would return null, which would
    // clear the name below. So the name is taken unchecked.
    if (IsReadingOrLoading() || breakType_ == btDataField) {
        breakName_ = value;
    } else {
        // The old component must be found before breakName_ changes, because the lookup goes by
        // that name. Going from "A" to "B", the group leaves A's list first and then joins B's;
        // the other way round, A would keep a group that no longer breaks on it.
        if (IppBreakText* old = BreakText()) old->RemoveBreakGroup(this);
        breakName_ = value;
        if (IppBreakText* text = BreakText())
            text->AddBreakGroup(this);
        else
            breakName_.clear();
    }
    ResetReport();
    RefreshBands();
}

void TppGroup::SetDataPipeline(TppDataPipeline* pipeline) {
    if (dataPipeline_) dataPipeline_->RemoveEventSubscriber(this);
    dataPipeline_ = pipeline;
    // A stored name that found no pipeline is kept for resolving and for naming it.
    if (pipeline)
        dataPipelineName_ = pipeline->Name();
    else if (!IsReadingOrLoading())
        dataPipelineName_.clear();
    // The old pipeline was unsubscribed at the top, so setting the same pipeline again leaves the
    // group subscribed once.
    if (dataPipeline_) dataPipeline_->AddEventSubscriber(this);
    ResetReport();
}

void TppGroup::SetHeaderForOrphanedFooter(bool value) {
    headerForOrphanedFooter_ = value;
    ResetReport();
}

void TppGroup::SetKeepTogether(bool value) {
    keepTogether_ = value;
    // The calls do not loop: SetNewPage and SetNewColumn call back only for true, and here they
    // get false.
    if (value) {
        SetNewPage(false);
        SetNewColumn(false);
    }
    ResetReport();
}

void TppGroup::SetNewColumn(bool value) {
    newColumn_ = value;
    if (value) SetKeepTogether(false);
    ResetReport();
}

void TppGroup::SetNewPage(bool value) {
    newPage_ = value;
    if (value) SetKeepTogether(false);
    if (!IsReadingOrLoading()) ResetReport();
}

// Converted on each call from the stored thousandths of a millimetre. With units_ in inches, a
// stored 12700 reads as 0.5.
float TppGroup::NewColumnThreshold() const {
    return ppMMThousandthsToUnits(mmNewColumnThreshold_, units_, 1, GetPrinter());
}

void TppGroup::SetNewColumnThreshold(float value) {
    mmNewColumnThreshold_ = ppUnitsToMMThousandths(units_, 1, GetPrinter(), value);
    ResetReport();
}

float TppGroup::NewPageThreshold() const {
    return ppMMThousandthsToUnits(mmNewPageThreshold_, units_, 1, GetPrinter());
}

void TppGroup::SetNewPageThreshold(float value) {
    // Older layouts stored it in the report's unit; converted with the version.
    if (ComponentState().Contains(csReading)) {
        // Kept apart and unconverted; mmNewPageThreshold_ stays as it is and the report is not
        // reset.
        legacyThreshold_ = value;
        return;
    }
    mmNewPageThreshold_ = ppUnitsToMMThousandths(units_, 1, GetPrinter(), value);
    ResetReport();
}

void TppGroup::SetmmNewColumnThreshold(int value) {
    if (value == mmNewColumnThreshold_) return;
    mmNewColumnThreshold_ = value;
    ResetReport();
}

void TppGroup::SetmmNewPageThreshold(int value) {
    if (value == mmNewPageThreshold_) return;
    mmNewPageThreshold_ = value;
    ResetReport();
}

void TppGroup::SetOutlineSettings(TppOutlineSettings* value) {
    // The contents are taken over; the group goes on using its own settings object, and null
    // changes nothing.
    if (value) outlineSettings_->Assign(value);
}

void TppGroup::SetReprintOnSubsequentColumn(bool value) {
    reprintOnSubsequentColumn_ = value;
    ResetReport();
}

void TppGroup::SetReprintOnSubsequentPage(bool value) {
    reprintOnSubsequentPage_ = value;
    ResetReport();
}

// --- breaking -----------------------------------------------------------------------------------

TppComponent* TppGroup::GetBreakComponent() {
    if (breakType_ != btCustomField) return nullptr;
    if (!report_ || ComponentState().Contains(csReading)) return nullptr;
    // Looked up on every call: the component may have been renamed, moved or freed.
    int bandIndex = 0;
    int componentIndex = 0;
    if (!report_->FindComponentByName(breakName_, bandIndex, componentIndex)) return nullptr;
    return report_->Bands(bandIndex)->GetObjects(componentIndex);
}

QString TppGroup::GetBreakValue() {
    // Starting from the current value means that a break without a source, such as a field break
    // with no pipeline or a component that is not found, returns the same value and so causes no
    // break by itself.
    QString value = breakValue_;
    if (breakType_ == btDataField && dataPipeline_)
        value = dataPipeline_->GetFieldAsString(breakName_);
    else if (breakType_ == btCustomField)
        if (TppComponent* component = GetBreakComponent()) value = component->GetText();
    // The handler gets the value by reference and runs before the subscribers, so they see its
    // change and have the last word.
    if (OnGetBreakValue) OnGetBreakValue(this, value);
    std::unique_ptr<TraParamList> params =
        TraTppGroupRTTI::Class()->GetParams(QStringLiteral("OnGetBreakValue"));
    // Parameter 0 holds the address of the local, so subscribers write straight into it; it must
    // outlive the send below.
    params->SetParamValueAddress(0, &value);
    SendEventToSubscribers(this, ppevGetBreakValue, params.get());
    return value;
}

void TppGroup::CheckBreak() {
    // Saved first, since the next line overwrites it. With records A, A, B the second gives prior
    // A and value A, no break; the third gives prior A and value B, a break. On the next B both
    // are B again.
    priorValue_ = breakValue_;
    breakValue_ = GetBreakValue();
    const bool noRecords = dataPipeline_ && dataPipeline_->HasRecordState(rsNoRecords);
    // A pipeline without records breaks even when the value has not changed.
    if (breakValue_ != priorValue_ || noRecords) Break();
}

void TppGroup::Break() {
    // Raised before the bands and subscribers are told, so they already find Breaking() true.
    // Nothing here lowers it again, and breakNo_ is not advanced.
    breaking_ = true;
    for (TppBand* band : {headerBand_, footerBand_})
        if (auto* groupBand = dynamic_cast<TppGroupBand*>(band)) groupBand->SetGeneration(true);
    SendEventToSubscribers(this, ppevGroupBreak, nullptr);
}

void TppGroup::InitBreakValue() {
    breakValue_ = GetBreakValue();
    // Both values are made equal, so a check on the same record finds no change and a run does not
    // open with a break.
    priorValue_ = breakValue_;
}

void TppGroup::Reset() {
    breakNo_ = 0;
    firstPageNo_ = 1;
    lastPageNo_ = 1;
    firstColumn_ = 1;
    InitBreakValue();
    breaking_ = false;
    // The same event as in Break, but sent with the breaking flag down, so a subscriber can tell
    // the start of a run from a real break.
    SendEventToSubscribers(this, ppevGroupBreak, nullptr);
}

void TppGroup::ResetPageNumbers() {
    firstPageNo_ = 1;
    lastPageNo_ = 1;
    firstColumn_ = 1;
    // With both values empty, the next CheckBreak breaks on any value that is not empty: prior ""
    // against "A", for example.
    breakValue_.clear();
    priorValue_.clear();
}

void TppGroup::DoBeforeGroupBreak() {
    // The hold notices when the handler frees this group; after that no member may be touched.
    TComponentHold self(this);
    if (BeforeGroupBreak) BeforeGroupBreak(this);
    // A handler that freed the group leaves nothing to tell.
    if (!self.Freed()) SendEventToSubscribers(this, ppevBeforeGroupBreak, nullptr);
}

void TppGroup::DoAfterGroupBreak() {
    TComponentHold self(this);
    if (AfterGroupBreak) AfterGroupBreak(this);
    if (!self.Freed()) SendEventToSubscribers(this, ppevAfterGroupBreak, nullptr);
}

// --- names and description ----------------------------------------------------------------------

QString TppGroup::GetDescription() {
    if (!report_) return {};
    QString breakText;
    if (breakType_ == btCustomField) {
        if (TppComponent* component = GetBreakComponent()) breakText = component->GetDescription();
    } else if (dataPipeline_) {
        breakText = dataPipeline_->GetFieldAlias(breakName_);
    }
    // The number counts from 0, so the outermost group on a field with the alias City gives
    // language text 331 followed by " [0]: City". A field break without a pipeline leaves the part
    // after the colon empty.
    return ppGetLanguageText(331) + QStringLiteral(" [") + QString::number(GetGroupNo()) +
           QStringLiteral("]: ") + breakText;
}

void TppGroup::DataFieldNameChanged(const QString& oldName, const QString& newName) {
    // Field names match whatever their case: renaming "city" to "Town" also moves a break on
    // "City".
    if (breakName_.compare(oldName, Qt::CaseInsensitive) == 0) breakName_ = newName;
}

void TppGroup::BreakComponentNameChanged(const QString& oldName, const QString& newName) {
    if (breakType_ != btCustomField || breakName_ != oldName) return;
    // Set directly and not through SetBreakName: the component is the same one and still lists
    // this group, so there is nothing to register again.
    breakName_ = newName;
    RefreshBands();
}

void TppGroup::PipelineNameChanged(TppDataPipeline* pipeline, const QString& oldName) {
    if (dataPipeline_ && dataPipeline_->GetUserName() == oldName) SetDataPipeline(pipeline);
}

void TppGroup::ResolvePipelineReferences(TppDataPipelineList* list) {
    // Fills only an empty link; a pipeline already set is never replaced. SetDataPipeline then
    // also subscribes to the one found.
    if (breakType_ != btDataField || dataPipeline_ || dataPipelineName_.isEmpty() || !list) return;
    if (TppDataPipeline* found = list->FindByName(dataPipelineName_)) SetDataPipeline(found);
}

void TppGroup::GetMissingDataReferences(QStringList& missing) {
    // For a custom-field break the name belongs to a component, not a field, so an empty field
    // name is passed.
    ppCheckDataReference(missing, Name(), dataPipeline_, dataPipelineName_,
                         breakType_ == btDataField ? breakName_ : QString());
}

// --- outline participant ------------------------------------------------------------------------

TList* TppGroup::GetOutlineChildren() {
    // The group owns this one list and refills it on each call, so a caller must not free it or
    // count on its contents after the next call.
    if (!outlineChildren_) outlineChildren_ = new TList;
    outlineChildren_->Clear();
    if (!report_) return outlineChildren_;
    const int next = GetGroupNo() + 1;
    // Each group has the next inner one as its child, and the innermost has the subreports of the
    // detail band. With three groups, group 0 gives group 1, and group 2 gives the subreports.
    if (next < report_->GroupCount()) {
        // TppGroup has several base classes, whose addresses can differ; the cast makes sure the
        // list holds the TObject one.
        outlineChildren_->Add(static_cast<TObject*>(report_->Groups(next)));
    } else if (TppBand* detail = report_->GetBand(ppbtDetail, 0)) {
        std::vector<TppComponent*> subReports;
        detail->GetSubReports(subReports);
        for (TppComponent* sub : subReports)
            outlineChildren_->Add(static_cast<TObject*>(sub));
    }
    return outlineChildren_;
}

TObject* TppGroup::GetOutlineParent() {
    TppCustomReport* main = report_ ? report_->GetMainReport() : nullptr;
    auto* root = dynamic_cast<IppOutlineParticipant*>(main);
    return root ? ppFindOutlineParent(root, this) : nullptr;
}

TClass TppGroup::GetNodeCreatorClass() {
    // Looked up by name, so this code needs no declaration of the creator class.
    return GetClass(QStringLiteral("TppOutlineGroupNodeCreator"));
}

void TppGroup::OutlineSettingsChanged() {
    ResetReport();
}

// --- overrides ----------------------------------------------------------------------------------

IppDesigner* TppGroup::GetDesigner() const {
    return report_ ? report_->GetDesigner() : inherited::GetDesigner();
}

TComponent* TppGroup::GetParentComponent() const {
    return report_;
}

void TppGroup::SetParentComponent(TComponent* value) {
    // A parent that is no report, null included, is ignored, and the group stays where it is.
    if (auto* report = dynamic_cast<TppCustomReport*>(value)) SetReport(report);
}

TppCommunicator* TppGroup::FindUserName(const QString& name) const {
    return ppFindReportObjectUserName(this, name);
}

void TppGroup::GetChildren(const TGetChildProc& proc, TComponent* root) {
    if (headerBand_) proc(headerBand_);
    if (footerBand_) proc(footerBand_);
    inherited::GetChildren(proc, root);
}

void TppGroup::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove || !communicator) return;
    if (communicator == dataPipeline_) {
        // The pipeline is going away, so the link is simply dropped. Clearing the stored name as
        // well keeps ResolvePipelineReferences from linking to another pipeline of that name.
        dataPipeline_ = nullptr;
        dataPipelineName_.clear();
        ResetReport();
    } else if (communicator == keepTogetherCache_) {
        // Forgotten here so that BeforeDestruction does not free it a second time.
        keepTogetherCache_ = nullptr;
    }
}

void TppGroup::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // A band that is only leaving its owner stays linked; the pointer is cleared only when the
    // band is really being destroyed.
    if (operation != opRemove || !component || !component->IsDestroying()) return;
    if (component == headerBand_) headerBand_ = nullptr;
    if (component == footerBand_) footerBand_ = nullptr;
}
