/*
 * Implements the parts of a record source that need no data access: opening and closing, record
 * state, events, the master-detail chain and streaming. Changes go out through Fire and
 * DataChanged to the handler and the subscribers; a detail subscribes to its master, so a move of
 * the master arrives in EventNotify and leaves as the detail's own event. ResetState prepares a
 * traversal: it resets the link state, then rebuilds the detail list used for skipping. A master
 * read from a stream is at first only a name, until ResolveMasterPipeline finds it in a list.
 */
#include "report/model/data/datapipeline.h"

#include "platform/core/lists.h"
#include "platform/streaming/filer.h"
#include "report/foundation/eventids.h"
#include "report/foundation/fonts.h"
#include "report/foundation/rtti.h"
#include "report/model/data/dataview.h"
#include "report/model/data/linkrangeindex.h"
#include "report/model/data/pipelinelist.h"

#include <QScopedValueRollback>
#include <algorithm>

RL_DEFINE_CLASS(TppDataPipeline) {}

namespace {
// An event handler named in the stream, looked up on the root (or through the reader's hook);
// a name that is found nowhere leaves the handler as it was.
void ReadHandler(TReader& reader, TNotifyEvent& handler) {
    // Read before anything is looked up: the value must be taken from the stream even when no
    // method matches, or the reader would go on from the wrong place.
    QString name = reader.ReadIdent();
    TComponent* root = reader.Root();
    TMethod method;
    if (root) method = root->ClassType()->MethodAddress(root, name);
    bool error = !method.Assigned();
    // The hook is asked only after the root lookup failed; it has to supply the method and clear
    // error for the handler to be set.
    if (error && reader.OnFindMethod) reader.OnFindMethod(reader, name, method, error);
    if (!error && method.Assigned()) handler = TNotifyEvent::FromMethod(method);
}
} // namespace

bool ppIsDataView(const TObject* obj) {
    return dynamic_cast<const TdaDataView*>(obj) != nullptr;
}

TppDataPipeline::TppDataPipeline(TComponent* owner) : TppRelative(owner) {
    // A detail hears its master's record moves.
    EventMask().set(ppevRecordPositionChange);
}

TppDataPipeline::~TppDataPipeline() = default;

void TppDataPipeline::BeforeDestruction() {
    // Marks the pipeline as being destroyed first, so a DataChanged set off by the steps below
    // returns early.
    Destroying();
    SetParentOnly(nullptr);
    details_.reset();
    bookmarkList_.reset();
    linkRangeIndex_.reset();
    // The master and the details hear of it through the links.
    inherited::BeforeDestruction();
}

void TppDataPipeline::SetParentOnly(TppRelative* parent) {
    // A pipeline stands at the top of the tree, but a data view may hold it.
    QScopedValueRollback<bool> allow(settingDataView_, true);
    // HasParent answers with settingDataView_, so it is true only during this call. The rollback
    // restores the old value even if SetParent throws.
    SetParent(parent);
}

// --- events -------------------------------------------------------------------------------------

void TppDataPipeline::Fire(const TNotifyEvent& handler, int eventID) {
    if (handler) handler(this);
    SendEventToSubscribers(this, eventID, nullptr);
}

void TppDataPipeline::DoAfterClose() {
    Fire(afterClose_, ppevAfterClose);
}
void TppDataPipeline::DoAfterOpen() {
    Fire(afterOpen_, ppevAfterOpen);
}
void TppDataPipeline::DoBeforeClose() {
    Fire(beforeClose_, ppevBeforeClose);
}
void TppDataPipeline::DoBeforeOpen() {
    Fire(beforeOpen_, ppevBeforeOpen);
}
void TppDataPipeline::DoOnTraversal() {
    Fire(onTraversal_, ppevPipelineTraversal);
}

void TppDataPipeline::RecordPositionChanged() {
    // A linked pipeline keeps quiet while its link state is being reset.
    if (IsLinked() && !linkStateReady_) return;
    Fire(onRecordPositionChange_, ppevRecordPositionChange);
}

void TppDataPipeline::MasterRecordPositionChanged() {
    Fire(onMasterRecordPositionChange_, ppevMasterRecordPositionChange);
}

void TppDataPipeline::GotoFirstRecord() {
    RecordPositionChanged();
}

void TppDataPipeline::GotoLastRecord() {
    RecordPositionChanged();
}

// The base moves nothing. The order is the handler, then the subscribers, then the record position
// change through which linked details hear of the jump.
void TppDataPipeline::GotoBookmark(TppBookmark bookmark) {
    if (onGotoBookmark_) onGotoBookmark_(this, bookmark);
    SendEventToSubscribers(this, ppevGotoBookmark, nullptr);
    RecordPositionChanged();
}

int TppDataPipeline::CompareBookmarks(TppBookmark bookmark1, TppBookmark bookmark2) {
    // Compared rather than subtracted, as the difference of two 32-bit numbers can overflow.
    return bookmark1 < bookmark2 ? -1 : (bookmark1 > bookmark2 ? 1 : 0);
}

void TppDataPipeline::ReadFieldToStream(const QString&, TStream*) {}
void TppDataPipeline::WriteStreamToField(const QString&, TStream*) {}
void TppDataPipeline::SetFieldValue(const QString&, const Variant&) {}

bool TppDataPipeline::Locate(const QString&, const Variant&, TLocateOptions) {
    return false;
}

// --- opening, closing and state -----------------------------------------------------------------

void TppDataPipeline::Open() {
    DoBeforeOpen();
    OpenDataSet();
    // Recomputed between opening and DoAfterOpen, so AfterOpen handlers already see the state of
    // the opened data.
    UpdateRecordState();
    DoAfterOpen();
}

void TppDataPipeline::Close() {
    DoBeforeClose();
    CloseDataSet();
    // Cleared here as well because DataChanged may return early, for instance while controls are
    // disabled, and would then leave the old bits standing.
    recordState_ = {};
    DataChanged();
    DoAfterClose();
}

// Leaves at most one bit set. Empty data gets rsNoRecords alone, so a test for rsFirstRecord or
// rsLastRecord fails there; a closed pipeline, or a record in the middle, has no bit.
void TppDataPipeline::UpdateRecordState() {
    recordState_ = {};
    if (IsDestroying() || !GetActive()) return;
    bool bof = GetBOF();
    bool eof = GetEOF();
    if (bof && eof)
        recordState_.Include(rsNoRecords);
    else if (bof)
        recordState_.Include(rsFirstRecord);
    else if (eof)
        recordState_.Include(rsLastRecord);
}

void TppDataPipeline::DataChanged() {
    TComponentState state = ComponentState();
    if (state.Contains(csReading) || state.Contains(csLoading) || state.Contains(csDestroying) ||
        FreeingChildren() || GetControlsDisabled() || moving_)
        return;
    // Must come before the notifications, since listeners may read the record state when they are
    // told.
    UpdateRecordState();
    ppNotifyAllLinks(this, this, ppopDataChange);
    SendEventToSubscribers(this, ppevDataChange, nullptr);
    if (onDataChange_) onDataChange_(this);
}

void TppDataPipeline::SetRecordPosition(int value) {
    if (IsLinked() && HasRecordState(rsLastRecord)) return;
    recordPosition_ = value;
}

void TppDataPipeline::SetBookmarkList(const std::vector<TppBookmark>& bookmarks) {
    bookmarkList_ = std::make_unique<std::vector<TppBookmark>>(bookmarks);
}

void TppDataPipeline::SetSkipWhenNoRecords(bool value) {
    skipWhenNoRecords_ = value;
    DataChanged();
}

int TppDataPipeline::IndexOfFieldName(const QString& fieldName) {
    TStringList names;
    if (!GetFieldNames(&names)) return -1;
    return names.IndexOf(fieldName);
}

TObject* TppDataPipeline::GetSQL() const {
    TdaDataView* view = GetDataView();
    if (!view) return nullptr;
    // The property is found by name through the run-time type information. A missing view, a class
    // without such information, a missing property or a value that is not an object gives null.
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(view->ClassType());
    TraValue value;
    if (!rtti || !rtti->GetPropValue(view, QStringLiteral("SQL"), value)) return nullptr;
    TObject* const* sql = std::get_if<TObject*>(&value);
    return sql ? *sql : nullptr;
}

// --- master and details -------------------------------------------------------------------------

void TppDataPipeline::LinkDetails(const TppDataPipelines& pipelines) {
    // Gives back the old notify links before new ones are made. Only pipelines whose master is
    // this one are taken, and details_ is left non-null even when none qualify, which ResetState
    // relies on.
    UnlinkDetails();
    details_ = std::make_unique<TppDataPipelines>();
    for (TppDataPipeline* pipeline : pipelines) {
        if (!pipeline || pipeline == this || pipeline->master_ != this) continue;
        details_->push_back(pipeline);
        AddNotifyLink(pipeline);
    }
}

void TppDataPipeline::ResetLinkState() {
    // Lowered so that the move to the first record below raises no position event; it goes up
    // again once positions, values and index are all renewed.
    linkStateReady_ = false;
    if (IsLinked()) {
        if (GetActive()) GotoFirstRecord();
        recordPosition_ = 0;
        linkedRangeEmpty_ = false;
        rangePositions_[0] = rangePositions_[1] = -1;
        // A negative link count is taken as 0; converted to size_t unchanged it would ask for a
        // huge array.
        const auto count = static_cast<size_t>(std::max(0, GetLinkCount()));
        linkValues_[0].assign(count, Variant());
        linkValues_[1].assign(count, Variant());
        if (linkRangeIndex_)
            linkRangeIndex_->Clear();
        else
            linkRangeIndex_ = std::make_unique<TppLinkRangeIndex>();
    }
    linkStateReady_ = true;
}

void TppDataPipeline::ResetState(const TppDataPipelines& pipelines) {
    ResetLinkState();
    dataTraversed_ = false;
    // The count is unknown again until this traversal meets the end.
    recordCount_ = -1;
    checkDetails_ = false;
    LinkDetails(pipelines);
    // One detail that prints its master's records without data turns skipping off.
    bool anyKeeps = std::any_of(details_->begin(), details_->end(),
                                [](TppDataPipeline* d) { return !d->SkipWhenNoRecords(); });
    // With three details of which one has SkipWhenNoRecords off, all three are unlinked and
    // checkDetails_ stays false, so master records without detail data are kept.
    if (anyKeeps || details_->empty())
        UnlinkDetails();
    else
        checkDetails_ = true;
}

// Null detaches the pipeline. A cycle is refused silently: if B already has master A, giving A the
// master B starts the walk at B's master, finds A itself and returns.
void TppDataPipeline::SetMasterDataPipeline(TppDataPipeline* pipeline) {
    if (pipeline == this) return;
    // No cycles: this pipeline may not already stand above the new master.
    for (TppDataPipeline* m = pipeline ? pipeline->master_ : nullptr; m; m = m->master_)
        if (m == this) return;
    TppDataPipeline* old = master_;
    // Field links belong to one pair of pipelines, so they go when the master changes, while
    // master_ still names the old one. Setting the same master again keeps them.
    if (old && pipeline != old) FreeLinks();
    if (old) {
        old->RemoveEventSubscriber(this);
        old->ForgetDetail(this);
    }
    master_ = pipeline;
    // This subscription carries the master's record moves to EventNotify.
    if (pipeline) pipeline->AddEventSubscriber(this);
}

QString TppDataPipeline::MissingMasterName() const {
    return master_ ? QString() : masterName_;
}

void TppDataPipeline::ResolveMasterPipeline(TppDataPipelineList* list) {
    if (master_ || masterName_.isEmpty() || !list) return;
    // A name that is listed nowhere leaves the master empty; generation names it.
    if (TppDataPipeline* found = list->FindByName(masterName_)) SetMasterDataPipeline(found);
}

TdaDataView* TppDataPipeline::GetDataView() const {
    return dynamic_cast<TdaDataView*>(Parent());
}

void TppDataPipeline::SetDataView(TppRelative* dataView) {
    if (ppIsDataView(dataView)) SetParentOnly(dataView);
}

void TppDataPipeline::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove) return;
    if (communicator == master_) {
        // Cleared directly and not through SetMasterDataPipeline, which would call back into the
        // master being removed.
        master_ = nullptr;
        FreeLinks();
    }
    // The removed communicator may be a detail instead; one that is not in the list changes
    // nothing.
    ForgetDetail(communicator);
}

void TppDataPipeline::UnlinkDetails() {
    if (!details_) return;
    for (TppDataPipeline* detail : *details_)
        RemoveNotifyLink(detail);
    details_.reset();
    // Falls together with the list, so skipping is not left on without details to ask.
    checkDetails_ = false;
}

void TppDataPipeline::ForgetDetail(TppCommunicator* detail) {
    if (!details_) return;
    // Compares pointers only, so nothing is called on a detail that may be half destroyed.
    const auto at = std::find(details_->begin(), details_->end(), detail);
    if (at == details_->end()) return;
    details_->erase(at);
    // Gone already when the detail is being freed.
    RemoveNotifyLink(detail);
    // Without details left there is nothing to skip for.
    if (details_->empty()) {
        details_.reset();
        checkDetails_ = false;
    }
}

void TppDataPipeline::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    // The test for a null sender matters when there is no master, as null would then equal
    // master_.
    if (eventID == ppevRecordPositionChange && sender && sender == master_)
        MasterRecordPositionChanged();
}

// --- streaming ----------------------------------------------------------------------------------

void TppDataPipeline::ReadState(TReader& reader) {
    // Older layouts named the master in a published reference; keep its name even when the
    // reference itself cannot be resolved in this stream.
    QString legacy = ppReadPropertyIdent(reader, QStringLiteral("MasterDataPipeline"));
    // Set before the inherited read, so a MasterDataPipelineName met there replaces it. An empty
    // result leaves the name as it was.
    if (!legacy.isEmpty()) masterName_ = legacy;
    if (ppIsDataView(reader.Parent())) SetDataView(static_cast<TppRelative*>(reader.Parent()));
    inherited::ReadState(reader);
}

void TppDataPipeline::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    QString name = master_ ? master_->Name() : QString();
    bool hasData = master_ != nullptr;
    // Against an ancestor only a difference is written. If the ancestor's master is "Orders" and
    // this one's is too, nothing is stored; if this one has none, the empty name is stored to
    // override the inherited "Orders".
    if (auto* ancestor = dynamic_cast<TppDataPipeline*>(filer->Ancestor()))
        hasData = name != (ancestor->master_ ? ancestor->master_->Name() : QString());
    // Reading only keeps the name, since the master may not exist yet; ResolveMasterPipeline makes
    // the link later.
    filer->DefineProperty(
        QStringLiteral("MasterDataPipelineName"),
        [this](TReader& reader) { masterName_ = reader.ReadString(); },
        [name](TWriter& writer) { writer.WriteString(name); }, hasData);
    // OnClose and OnOpen are accepted on reading as names for the AfterClose and AfterOpen
    // handlers. With no writer and no data flag they are not written back.
    filer->DefineProperty(
        QStringLiteral("OnClose"), [this](TReader& reader) { ReadHandler(reader, afterClose_); },
        nullptr, false);
    filer->DefineProperty(
        QStringLiteral("OnOpen"), [this](TReader& reader) { ReadHandler(reader, afterOpen_); },
        nullptr, false);
    // A class that does not publish the old reference still reads it, as a name.
    if (!ClassType()->FindProperty(QStringLiteral("MasterDataPipeline")))
        filer->DefineProperty(
            QStringLiteral("MasterDataPipeline"),
            [this](TReader& reader) {
                QString ident = reader.ReadIdent();
                // Drops a qualifier: in "Data.Orders" the last dot is at 4, so the name starts at
                // 5 and is "Orders". Without a dot the index is -1, the start is 0 and the whole
                // name stays.
                masterName_ = ident.mid(ident.lastIndexOf(u'.') + 1);
            },
            nullptr, false);
}
