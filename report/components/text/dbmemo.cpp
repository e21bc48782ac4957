/*
 * Fills a memo from its data field or its memo event when the text is read, and can hold back a
 * value equal to the one before it. RefreshLines loads the text, and the base class reaches it
 * through GetText and GetLines, so comparing and wrapping both start from a fresh load. With
 * suppression on, Init subscribes to the engine, a traversal event runs Compute to compare the
 * text with the prior value, and GenerateContent then prints or takes no space. The outcome of the
 * comparison travels in the cache record.
 */
#include "report/components/text/dbmemo.h"

#include "platform/core/lists.h"
#include "report/components/text/memo_p.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/model/cache/cacheable.h"
#include "report/model/customengine.h"
#include "report/model/data/datapipeline.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppDBMemo) {
    using T = TppDBMemo;
    b.Property("AutoDisplay", &T::AutoDisplay, &T::SetAutoDisplay).Default(true);
    b.Property("DataField", &T::DataField, &T::SetDataField);
    b.Property("DataPipeline", &T::GetDataPipeline, &T::SetDataPipeline);
    b.Field("OnGetMemo", &T::OnGetMemo);
    b.Property("ParentDataPipeline", &T::ParentDataPipeline, &T::SetParentDataPipeline)
        .Default(true);
    b.Property("SuppressRepeatedValues", &T::SuppressRepeatedValues, &T::SetSuppressRepeatedValues)
        .Default(false);
    // The empty callbacks leave out the Caption and Lines that TppMemo adds, as the text comes
    // from data here.
    ppPublishMemoProperties(
        b, [] {}, [] {});
}

TppDBMemo::TppDBMemo(TComponent* owner) : TppCustomMemo(owner) {
    // Replaces the size the base constructor set, as WriteCacheFields adds slots of its own.
    SetCacheRecordSize(ppCacheRecordSize::DBMemo);
}

void TppDBMemo::SetSuppressRepeatedValues(bool value) {
    if (value == suppressRepeatedValues_) return;
    suppressRepeatedValues_ = value;
    LayoutChanged();
    PropertyChanged();
    EventMask().set(ppevTraversal, value);
}

// --- text ---------------------------------------------------------------------------------------

bool TppDBMemo::WantsMemoEvent() const {
    return static_cast<bool>(OnGetMemo) || HasEventSubscriberFor(ppevGetMemo);
}

void TppDBMemo::RefreshLines() {
    TStrings* lines = Lines();
    // Null once BeforeDestruction has freed the list.
    if (!lines) return;
    if (!autoDisplay_ && !WantsMemoEvent()) return;
    lines->Clear();
    // The event wins over the field, which is then not read. Outside printing DoGetMemo returns at
    // once, so the lines stay empty.
    if (WantsMemoEvent()) {
        DoGetMemo();
    } else if (CheckDataField()) {
        lines->SetText(GetDataPipeline()->GetFieldAsString(DataField()));
    }
    // Comes last because it copies the finished lines into the memo stream.
    inherited::RefreshLines();
}

void TppDBMemo::DoGetMemo() {
    if (!GetPrinting()) return;
    TStrings* lines = Lines();
    if (OnGetMemo) OnGetMemo(this, lines);
    if (!HasEventSubscriberFor(ppevGetMemo)) return;
    std::unique_ptr<TraParamList> params;
    if (const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(ClassType()))
        params = rtti->GetParams(QStringLiteral("OnGetMemo"));
    // The parameter takes the address of this local pointer, so it is good only during the send
    // below.
    TObject* linesArg = lines;
    if (params && params->Count() > 0) params->SetParamValueAddress(0, &linesArg);
    SendEventToSubscribers(this, ppevGetMemo, params.get());
}

void TppDBMemo::SetDataField(const QString& value) {
    inherited::SetDataField(value);
    RefreshLines();
    PropertyChanged();
}

void TppDBMemo::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (IsDestroying() || (operation != ppopRemove && operation != ppopDataChange)) return;
    if (InDesignState(pppcDesigning) && !GetPrinting()) RefreshLines();
}

// --- suppressing repeated values ----------------------------------------------------------------

void TppDBMemo::Init() {
    inherited::Init();
    alreadyPrinted_ = false;
    priorValueSame_ = false;
    priorValue_.clear();
    if (!suppressRepeatedValues_) return;
    TppCustomReport* report = GetReport();
    if (TppCustomEngine* engine = report ? report->Engine() : nullptr)
        engine->AddEventSubscriber(this);
}

void TppDBMemo::Reset() {
    inherited::Reset();
    alreadyPrinted_ = false;
    priorValueSame_ = false;
    priorValue_.clear();
}

void TppDBMemo::Compute() {
    ComparePriorValue();
    // Cleared after the comparison, which reads it: while set, even an equal text counts as new.
    SetResetOnCompute(false);
}

void TppDBMemo::ComparePriorValue() {
    const QString text = GetText();
    if (ResetOnCompute() || text != priorValue_) {
        priorValue_ = text;
        priorValueSame_ = false;
    } else {
        priorValueSame_ = true;
    }
}

void TppDBMemo::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    TppCustomReport* report = GetReport();
    if (eventID == ppevTraversal && report && sender == report->Engine()) Compute();
}

void TppDBMemo::GenerateContent() {
    if (!suppressRepeatedValues_) {
        inherited::GenerateContent();
        return;
    }
    TppDataPipeline* pipeline = GetDataPipeline();
    // With a traversal event before each of the values A, A, B, Compute finds new, same, new, so A
    // and B print once each. An empty first value equals the cleared prior value; the first-record
    // test lets it through once.
    const bool prints = !priorValueSame_ ||
                        (pipeline && pipeline->HasRecordState(rsFirstRecord) && !alreadyPrinted_);
    if (prints) {
        alreadyPrinted_ = true;
    } else {
        SetSpaceUsed(0);
        SetDrawComponent(false);
    }
    // Must follow the decision above: Compute has already stored the new value, so comparing
    // earlier would find it the same and suppress it.
    ComparePriorValue();
    if (prints) inherited::GenerateContent();
}

void TppDBMemo::WriteCacheFields(TppCacheRecord& record) const {
    inherited::WriteCacheFields(record);
    // ReadCacheFields must use the same slots; the base class holds 2 and 12.
    record.SetBoolean(10, alreadyPrinted_);
    record.SetBoolean(16, priorValueSame_);
    record.SetBoolean(17, ResetOnCompute());
}

void TppDBMemo::ReadCacheFields(const TppCacheRecord& record) {
    inherited::ReadCacheFields(record);
    alreadyPrinted_ = record.GetBoolean(10);
    priorValueSame_ = record.GetBoolean(16);
    SetResetOnCompute(record.GetBoolean(17));
    // The prior value is not kept: it is the text as it stands.
    priorValue_ = GetText();
}
