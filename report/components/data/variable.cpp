/*
 * Keeps a typed value that events compute and reset while a report prints, and carries it through
 * the page cache and look-ahead totals. EventNotify picks Reset, Compute or Rollback by sender and
 * event; the first two run handlers and subscribers through RunHook, which writes back a value
 * they changed. values_ is the live value, saved_ the copy written to the page cache, and
 * computedAt_ the traversal of the last computation. Init has to run before generation, since it
 * links the engine or report whose events drive the variable and clears the previous run's state.
 */
#include "report/components/data/variable.h"

#include "platform/core/datetime.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "platform/streaming/filer.h"
#include "report/components/data/lookaheadlist.h"
#include "report/foundation/borders.h"
#include "report/foundation/displayformats.h"
#include "report/foundation/language.h"
#include "report/foundation/rtti.h"
#include "report/model/cache/cacheable.h"
#include "report/model/customengine.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/draw/drawtext.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

#include <algorithm>

RL_DEFINE_CLASS(TppVariable) {
    using T = TppVariable;
    b.Property("Anchors", &T::Anchors, &T::SetAnchors).Default(TppAnchors{atLeft, atTop});
    b.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
    b.Property("Border", &T::Border, &T::SetBorder);
    b.Property("BlankWhenZero", &T::BlankWhenZero, &T::SetBlankWhenZero);
    b.Property("CalcOrder", &T::CalcOrder, &T::SetCalcOrder).Default(-1);
    // Stored only while the link is not a data pipeline; a pipeline is written by name in
    // DefineProperties and found again in ResolvePipelineReferences.
    b.Property("CalcComponent", &T::CalcComponent, &T::SetCalcComponent)
        .Stored(&T::StoresCalcComponent);
    b.Property("CalcType", &T::CalcType, &T::SetCalcType).Default(veTraversal);
    b.Property("Color", &T::Color, &T::SetColor, TypeInfoTColor()).Default(clWhite);
    b.Property("DataType", &T::DataType, &T::SetDataType).Default(dtString);
    b.Property("DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat);
    b.Property("Font", &T::Font, &T::SetFont);
    b.Property("LookAhead", &T::LookAhead, &T::SetLookAhead).Default(false);
    b.Field("OldOnCalc", &T::OldOnCalc);
    b.Field("OnCalc", &T::OnCalc);
    b.Field("OnDrawCommandClick", &T::OnDrawCommandClick);
    b.Field("OnDrawCommandCreate", &T::OnDrawCommandCreate);
    b.Field("OnFormat", &T::OnFormat);
    b.Field("OnReset", &T::OnReset);
    b.Property("ResetComponent", &T::ResetComponent, &T::SetResetComponent)
        .Stored(&T::StoresResetComponent);
    b.Property("ResetType", &T::ResetType, &T::SetResetType).Default(veReportEnd);
    b.Property("TextAlignment", &T::TextAlignment, &T::SetTextAlignment).Default(taLeftJustified);
    b.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
    b.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
    b.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(false);
    b.Property("Left", &T::GetLeft, &T::SetLeft).Stored(false);
    b.Property("Top", &T::GetTop, &T::SetTop).Stored(false);
    b.Property("Width", &T::GetWidth, &T::SetWidth).Stored(false);
    b.Property("Height", &T::GetHeight, &T::SetHeight).Stored(false);
}

namespace {

// The event types whose sender is a group. StoresLink uses this to tell links that must be
// streamed from those Init can set again.
bool IsGroupType(TppVarEventType type) {
    return type == veGroupStart || type == veGroupEnd || type == veGroupBeforeHeader ||
           type == veGroupBeforeFooter;
}

bool IsNumeric(TppDataType type) {
    return type == dtInteger || type == dtSingle || type == dtDouble || type == dtExtended ||
           type == dtCurrency;
}

// Record offsets of the value fields.
constexpr int kVarDrawComponent = 0;
constexpr int kResetOnCompute = 1;
constexpr int kVarBoolean = 2;
constexpr int kChar = 3;
// The eight-byte fields start at multiples of eight and must not overlap: the currency fills 8 to
// 15, the integer starts at 16, the date at 24 and the double at 32. The string has no slot here;
// SaveToCache keeps it in cachedStrings_.
constexpr int kCurrency = 8;
constexpr int kVarInteger = 16;
constexpr int kVarDateTime = 24;
constexpr int kVarDouble = 32;
constexpr int kExtended = 40;
constexpr int kSingle = 52;

} // namespace

TppVariable::TppVariable(TComponent* owner) : TppCustomVariable(owner) {
    SetCacheRecordSize(ppCacheRecordSize::Variable);
    SetDrawCommandClass(TppDrawVariable::StaticClass());
    SetDefaultPropName(QStringLiteral("DataType"));
    SetDefaultPropEditType(peEnumerated);
    values_.DateTime = Now();
    // All three copies start equal, so a rollback or a cache write before the first computation
    // finds defined values.
    prior_ = saved_ = values_;
    UpdateEventMask();
}

void TppVariable::BeforeDestruction() {
    Destroying();
    // Unlinks through Link, so that both senders drop this subscriber before it is gone.
    Link(calcComponent_, nullptr);
    Link(resetComponent_, nullptr);
    delete lookAheadList_;
    lookAheadList_ = nullptr;
    inherited::BeforeDestruction();
}

// --- settings -----------------------------------------------------------------------------------

void TppVariable::SetCalcType(TppVarEventType value) {
    calcType_ = value;
    // The mask is built from both event types, so each type setter has to rebuild it or the new
    // event would not be let through.
    UpdateEventMask();
    PropertyChanged();
    LayoutChanged();
}

void TppVariable::SetResetType(TppVarEventType value) {
    resetType_ = value;
    UpdateEventMask();
    PropertyChanged();
    LayoutChanged();
}

// True for the types whose sender is chosen per variable. The engine and report links of the other
// types are set by Init from the type alone.
bool TppVariable::StoresLink(TppVarEventType type) const {
    return type == veDataPipelineTraversal || IsGroupType(type);
}

bool TppVariable::IsWritingStream() const {
    return ComponentState().Contains(csWriting) || InDesignState(pppcWriting);
}

TppCommunicator* TppVariable::CalcComponent() const {
    // Hides an engine or report link from the writer, while callers outside writing still see the
    // real one.
    if (IsWritingStream() && !StoresLink(calcType_)) return nullptr;
    return calcComponent_;
}

TppCommunicator* TppVariable::ResetComponent() const {
    if (IsWritingStream() && !StoresLink(resetType_)) return nullptr;
    return resetComponent_;
}

bool TppVariable::StoresCalcComponent() const {
    return !dynamic_cast<TppDataPipeline*>(calcComponent_);
}

bool TppVariable::StoresResetComponent() const {
    return !dynamic_cast<TppDataPipeline*>(resetComponent_);
}

// The field changes before StopListeningTo runs, so ListensTo already answers for the new state.
// When calculation and reset share one sender and only one link is cleared, ListensTo still
// returns true for that sender through the other field.
void TppVariable::Link(TppCommunicator*& field, TppCommunicator* value) {
    if (field == value) return;
    TppCommunicator* old = field;
    field = value;
    StopListeningTo(old);
    if (value) value->AddEventSubscriber(this);
}

void TppVariable::SetCalcComponent(TppCommunicator* value) {
    Link(calcComponent_, value);
    PropertyChanged();
    LayoutChanged();
}

void TppVariable::SetResetComponent(TppCommunicator* value) {
    Link(resetComponent_, value);
    PropertyChanged();
    LayoutChanged();
}

// The order is not a field of its own: it is the place in the band's variable list, or -1 without
// a band.
int TppVariable::CalcOrder() const {
    return Band() ? Band()->IndexOfVariable(const_cast<TppVariable*>(this)) : -1;
}

void TppVariable::SetCalcOrder(int value) {
    // During reading the place is only remembered in storedCalcOrder_; the band's list is not
    // touched.
    if (ComponentState().Contains(csReading)) {
        storedCalcOrder_ = value;
        return;
    }
    MoveCalcOrder(value);
    PropertyChanged();
    LayoutChanged();
}

void TppVariable::MoveCalcOrder(int value) {
    TppBand* band = Band();
    if (!band) return;
    const int current = band->IndexOfVariable(this);
    const int count = band->GetVariableCount();
    // Brings the place into the list's range. In a band with four variables, 9 becomes 3 and -2
    // becomes 0; a variable already at that place is left there.
    value = std::max(value, 0);
    if (count > 0 && value >= count) value = count - 1;
    if (current == value) return;
    if (current >= 0) band->RemoveVariable(this);
    band->InsertVariable(value, this);
    // Listeners keep variables sorted by calculation order: take the new place among them.
    for (TppCommunicator* c : {calcComponent_, resetComponent_})
        if (c) {
            c->RemoveEventSubscriber(this);
            c->AddEventSubscriber(this);
        }
}

void TppVariable::SetDataType(TppDataType value) {
    // Types that come after dtString in the enum are ignored, and the present type stays.
    if (value > dtString) return;
    PropertyChanging(QStringLiteral("DataType"));
    // Only selects which field of values_ is read; nothing is converted. An integer variable
    // holding 5 that is switched to dtDouble shows the Double field, not 5.
    dataType_ = value;
    PropertyChanged();
    LayoutChanged();
}

void TppVariable::SetLookAhead(bool value) {
    // The setting is fixed while printing, because the look-ahead list and the number of passes
    // depend on it.
    if (GetPrinting()) return;
    lookAhead_ = value;
    if (IsReadingOrLoading()) return;
    // Turning look-ahead on brings the second pass it needs; turning it off leaves the pass
    // setting alone.
    if (value)
        if (TppCustomReport* main = GetMainReport()) main->SetPassSetting(psTwoPass);
    PropertyChanged();
    LayoutChanged();
}

void TppVariable::SetBlankWhenZero(bool value) {
    if (value == blankWhenZero_) return;
    PropertyChanging(QStringLiteral("BlankWhenZero"));
    blankWhenZero_ = value;
    PropertyChanged();
    LayoutChanged();
}

void TppVariable::SetUserName(const QString& name) {
    inherited::SetUserName(name);
    SetCaption(GetUserName());
}

void TppVariable::UpdateEventMask() {
    calcEventID_ = ppVarEventTypeToEventID(calcType_);
    resetEventID_ = ppVarEventTypeToEventID(resetType_);
    TppEventMask mask;
    mask.set(calcEventID_);
    mask.set(resetEventID_);
    // A per-record variable in a footer may be computed for a band that then prints nothing, and
    // Rollback needs this event to undo that. The band decides here, which is why Init rebuilds
    // the mask as well.
    if (Band() && Band()->GetBandType() == ppbtFooter && calcType_ == veTraversal)
        mask.set(ppevBandPrintedNothing);
    SetEventMask(mask);
}

QString TppVariable::GetEventSubscriberSortKey() const {
    QString key = Band() ? Band()->GetRank() : QString();
    // The fixed width makes text order match number order: 9 is padded to eight places and sorts
    // before 10, where unpadded text would put 10 first.
    return key + QString::asprintf("%8d", CalcOrder());
}

// --- value --------------------------------------------------------------------------------------

Variant TppVariable::GetValue() const {
    switch (dataType_) {
    case dtBoolean:
        return Variant(values_.Boolean);
    case dtDate:
    case dtTime:
    case dtDateTime:
        return Variant::FromDate(values_.DateTime);
    case dtInteger:
        return Variant(values_.Integer);
    case dtSingle:
        return Variant(static_cast<double>(values_.Single));
    case dtDouble:
        return Variant(values_.Double);
    case dtExtended:
        return Variant(values_.Extended);
    case dtCurrency:
        return Variant(values_.CurrencyValue);
    case dtChar:
        return Variant(values_.Char.isNull() ? QString() : QString(values_.Char));
    default:
        return Variant(values_.String);
    }
}

void TppVariable::SetValue(const Variant& value) {
    // An empty or null value leaves the present one in place; it does not clear the variable.
    if (value.IsEmpty() || value.IsNull()) return;
    switch (dataType_) {
    case dtBoolean:
        values_.Boolean = value.AsBoolean();
        break;
    case dtDate:
    case dtTime:
    case dtDateTime:
        values_.DateTime = value.AsDate();
        break;
    case dtInteger:
        values_.Integer = value.AsInteger();
        break;
    case dtSingle:
        values_.Single = static_cast<float>(value.AsDouble());
        break;
    case dtDouble:
        values_.Double = value.AsDouble();
        break;
    case dtExtended:
        values_.Extended = value.AsDouble();
        break;
    case dtCurrency:
        values_.CurrencyValue = value.AsCurrency();
        break;
    case dtChar: {
        // An empty text gives the null character, which reads back as an empty text.
        const QString text = value.AsString();
        values_.Char = text.isEmpty() ? QChar() : text.at(0);
        break;
    }
    default:
        values_.String = value.AsString();
        break;
    }
    PropertyChanged();
    LayoutChanged();
}

// Called after the matching field of values_ is written, so that the notifications go out with
// type and value already in agreement.
void TppVariable::StoreValue(TppDataType type) {
    dataType_ = type;
    PropertyChanged();
    LayoutChanged();
}

void TppVariable::SetAsBoolean(bool value) {
    values_.Boolean = value;
    StoreValue(dtBoolean);
}

void TppVariable::SetAsChar(QChar value) {
    values_.Char = value;
    StoreValue(dtChar);
}

void TppVariable::SetAsCurrency(Currency value) {
    values_.CurrencyValue = value;
    StoreValue(dtCurrency);
}

void TppVariable::SetAsDateTime(double value) {
    values_.DateTime = value;
    StoreValue(dtDateTime);
}

void TppVariable::SetAsDouble(double value) {
    values_.Double = value;
    StoreValue(dtDouble);
}

void TppVariable::SetAsExtended(double value) {
    values_.Extended = value;
    StoreValue(dtExtended);
}

void TppVariable::SetAsInteger(int value) {
    values_.Integer = value;
    dataType_ = dtInteger;
    // Unlike the other typed setters, this one sends no change notifications while printing.
    if (GetPrinting()) return;
    PropertyChanged();
    LayoutChanged();
}

void TppVariable::SetAsSingle(float value) {
    values_.Single = value;
    StoreValue(dtSingle);
}

void TppVariable::SetAsString(const QString& value) {
    values_.String = value;
    StoreValue(dtString);
}

// Setting a text turns the variable into a string variable, whatever its type was.
void TppVariable::SetText(const QString& value) {
    SetAsString(value);
    inherited::SetText(value);
}

void TppVariable::ClearValues() {
    values_ = TValues{};
    // A cleared date is the present moment, not zero.
    values_.DateTime = Now();
}

// --- text ---------------------------------------------------------------------------------------

QString TppVariable::GetRawText() {
    // In the designer the variable shows its own name, since there is no computed value to show
    // yet.
    const bool designing = InDesignState(pppcDesigning) && !GetPrinting();
    const Variant value = designing ? Variant(GetUserName()) : GetValue();
    QString text;
    if (designing) {
        // The test is on the value and not on the formatted text: 0.004 printed with two decimals
        // still shows as 0.00, and only a true zero is blanked.
        text = value.AsString();
    } else if (blankWhenZero_ && IsNumeric(dataType_) && value.AsDouble() == 0) {
        text.clear();
    } else {
        text = ppFormatValue(OnFormat ? QString() : DisplayFormat(), dataType_, value);
    }
    // Runs last, so a handler also gets the blanked zero and the designer's name to change.
    if (OnFormat) OnFormat(this, DisplayFormat(), dataType_, value, text);
    return text;
}

QString TppVariable::GetDefaultPropHint() {
    return ppGetLanguageText(379);
}

void TppVariable::GetDefaultPropEnumNames(TStrings* list) {
    if (!list) return;
    list->Clear();
    for (int id : {363, 303, 311, 304, 334, 335, 337, 339, 341, 409, 324})
        list->Add(ppGetLanguageText(id));
}

// --- generation ---------------------------------------------------------------------------------

void TppVariable::Init() {
    inherited::Init();
    UpdateEventMask();
    TppCustomReport* report = GetReport();
    TppCommunicator* engine = report ? report->Engine() : nullptr;
    // Sets the link that follows from the event type alone. Group and pipeline types fall to the
    // default branch and keep the link they were given.
    auto linkFor = [&](TppVarEventType type, TppCommunicator*& field) {
        switch (type) {
        case veTraversal:
        case veReportStart:
        case veReportEnd:
            Link(field, engine);
            break;
        case vePageStart:
        case vePageEnd:
        case veColumnStart:
        case veColumnEnd:
            Link(field, report);
            break;
        default:
            break;
        }
    };
    linkFor(calcType_, calcComponent_);
    linkFor(resetType_, resetComponent_);
    ClearValues();
    prior_ = saved_ = values_;
    written_ = false;
    // -1 means that no record is counted in the value, which keeps ResetDropsCurrentRecord false
    // until the first computation.
    computedAt_ = -1;
    cachedStrings_.clear();
}

void TppVariable::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    TppCustomReport* report = GetReport();
    // The reset is tested first, so an event that is both the reset and the calculation event
    // takes this branch.
    if (sender == resetComponent_ && eventID == resetEventID_) {
        // A group's header, where its start is announced, prints after the engine has moved
        // to the group's first record and computed it: that record belongs to the new group.
        const bool recompute = ResetDropsCurrentRecord();
        Reset();
        if (recompute) Compute();
    } else if (sender == calcComponent_ && eventID == calcEventID_)
        Compute();
    else if (eventID == ppevBandPrintedNothing && report && sender == report->Engine() &&
             calcType_ == veTraversal)
        Rollback();
}

void TppVariable::Compute() {
    if (!GetPrinting()) return;
    // Keeps the value from before this record, which Rollback goes back to; it must come before
    // the handler changes anything.
    SaveState();
    RunHook(OnCalc, true, ppevCalc, "OnCalc", calcType_);
    // The cache writes saved_, so the result has to be copied there after the handler and the
    // subscribers have run.
    saved_ = values_;
    computedAt_ = TraversalCount();
}

// Tells whether the reset would throw away a record that already belongs to the new group. If the
// engine has moved to record 4 and computed it, computedAt_ is 4; when the new group's header then
// resets the variable the count is still 4, so record 4 is computed again. Without this the
// group's total would lack its first record.
bool TppVariable::ResetDropsCurrentRecord() const {
    const bool groupStart = resetType_ == veGroupStart || resetType_ == veGroupBeforeHeader;
    const bool perRecord = calcType_ == veTraversal || calcType_ == veDataPipelineTraversal;
    return groupStart && perRecord && computedAt_ >= 0 && computedAt_ == TraversalCount();
}

void TppVariable::Reset() {
    inherited::Reset();
    ClearValues();
    // Leaves nothing of the old total for a page record written from here on.
    saved_ = values_;
    RunHook(OnReset, false, ppevReset, "OnReset", resetType_);
}

void TppVariable::Rollback() {
    RestoreState();
    // The record is computed again where it prints.
    computedAt_ = -1;
}

void TppVariable::RunHook(const TppVarCalcEvent& hook, bool calculating, int eventID,
                          const char* paramsOf, TppVarEventType type) {
    Variant value = GetValue();
    if (hook) {
        // The copy shows whether the handler changed its argument. If the value is 3 and the
        // handler sets the variable itself to 5 but leaves the argument at 3, writing the argument
        // back would undo the 5.
        const Variant before = value;
        hook(this, value);
        // An unchanged argument is not written, and the value is read again below to pick up a
        // direct change.
        if (!value.SameAs(before)) SetValue(value);
    } else if (calculating && OldOnCalc) {
        // Runs only when no OnCalc handler is set, and never for a reset.
        OldOnCalc(this);
    }

    value = GetValue();
    const Variant before = value;
    std::unique_ptr<TraParamList> params;
    if (const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(ClassType()))
        params = rtti->GetParams(QLatin1String(paramsOf));
    // Subscribers get the address of the local value and may change it through that; the result is
    // compared and stored after the event. The parameter list is freed while value still exists.
    if (params && params->Count() > 0) params->SetParamValueAddress(0, &value);
    SendEventToSubscribers(this, eventID, params.get());
    params.reset();
    if (!value.SameAs(before)) SetValue(value);

    // The page's record is written before the page's end is heard: write it again with the
    // value computed at the end.
    if (written_ && (type == vePageEnd || type == veColumnEnd)) {
        written_ = false;
        // The record holds the state after this computation, not the one before it.
        saved_ = values_;
        if (TppCustomReport* main = GetMainReport()) SaveToCache(main->AbsolutePageNo());
    }
    // Resets stop here, so a cleared value does not replace the total in the list. In the first
    // pass each computation overwrites the key's text, and the last one before the key changes is
    // the final total.
    if (!calculating || !lookAheadList_) return;
    if (TppCustomReport* main = GetMainReport(); main && main->FirstPass())
        lookAheadList_->AddOrUpdate(GetLookAheadKey(), TraversalCount(), GetText());
}

// --- look-ahead ---------------------------------------------------------------------------------

bool TppVariable::LookAheadActive() const {
    TppCustomReport* main = GetMainReport();
    return lookAhead_ && main && main->PassSetting() == psTwoPass;
}

// Starts each time from an empty list, and leaves none when look-ahead is off or the main report
// makes a single pass; the other methods take a null list as look-ahead being inactive.
void TppVariable::PrepareLookAhead() {
    delete lookAheadList_;
    lookAheadList_ = nullptr;
    if (!LookAheadActive()) return;
    lookAheadList_ = new TppLookAheadList(this);
    if (TppCustomReport* report = GetReport())
        if (report->Engine()) report->Engine()->AddEventSubscriber(this);
}

void TppVariable::EndLookAhead() {
    // Only ends the listening: the list and its texts remain for the second pass to read.
    if (lookAheadList_) lookAheadList_->UnsubscribeAll();
}

// Takes the first pipeline found: the calculation's own, then that of a detail band, then the
// report's. Without one the count stays 0, so counts can be compared only while the source is the
// same.
int TppVariable::TraversalCount() const {
    if (auto* pipeline = dynamic_cast<TppDataPipeline*>(calcComponent_))
        return pipeline->TraversalCount();
    TppBand* band = Band();
    TppDataPipeline* pipeline =
        band && band->GetBandType() == ppbtDetail ? band->DataPipeline() : nullptr;
    if (!pipeline && band && band->Report()) pipeline = band->Report()->DataPipeline();
    return pipeline ? pipeline->TraversalCount() : 0;
}

// Names one total, and both passes must build the same key for it. The parts are the key of a
// report other than the main one, the number of the reset period and the column, each number
// padded to eight places. A group total with BreakNo 3 in the main report ends in 3, the bar and
// 0; one that resets at the report's end has 0 in both places and so a single key.
QString TppVariable::GetLookAheadKey() {
    TppCustomReport* report = Band() ? Band()->Report() : nullptr;
    QString key;
    if (lookAhead_ && report && report != GetMainReport()) report->GetReportKey(key);
    int resetNo = 0;
    switch (resetType_) {
    case veTraversal:
        resetNo = TraversalCount();
        break;
    case veDataPipelineTraversal:
        if (auto* pipeline = dynamic_cast<TppDataPipeline*>(resetComponent_))
            resetNo = pipeline->TraversalCount();
        break;
    case vePageStart:
    case vePageEnd:
    case veColumnStart:
    case veColumnEnd:
        resetNo = report ? report->AbsolutePageNo() : 0;
        break;
    case veReportStart:
    case veReportEnd:
        break;
    default:
        // A group's break number tells one run of the group from the next, so each group gets a
        // total of its own.
        if (auto* group = dynamic_cast<TppGroup*>(resetComponent_)) resetNo = group->BreakNo();
        break;
    }
    const bool columns = resetType_ == veColumnStart || resetType_ == veColumnEnd;
    const int column = columns && report ? report->CurrentColumn() : 0;
    return key + QString::asprintf("%8d|%8d", resetNo, column);
}

// --- page-state cache ---------------------------------------------------------------------------

void TppVariable::SaveToCache(int aCachePageNo) {
    inherited::SaveToCache(aCachePageNo);
    // Tells RunHook that the page's record exists, so that a computation at the page's or column's
    // end writes it again.
    written_ = true;
    if (aCachePageNo < 0) return;
    // Grows the list to reach the page: with three entries, saving page 5 makes six, and pages 3
    // and 4 hold empty texts until they are saved.
    if (static_cast<size_t>(aCachePageNo) >= cachedStrings_.size())
        cachedStrings_.resize(aCachePageNo + 1);
    cachedStrings_[aCachePageNo] = saved_.String;
}

void TppVariable::RestoreFromCache(int aCachePageNo) {
    // The record's fields come first and the text after them, because ReadCacheFields copies
    // saved_ over values_ with whatever text saved_ held. A page that was not saved keeps the
    // present text.
    inherited::RestoreFromCache(aCachePageNo);
    if (aCachePageNo >= 0 && static_cast<size_t>(aCachePageNo) < cachedStrings_.size())
        saved_.String = values_.String = cachedStrings_[aCachePageNo];
}

void TppVariable::CacheReset(int aCachePageNo) {
    inherited::CacheReset(aCachePageNo);
    if (aCachePageNo >= 0 && static_cast<size_t>(aCachePageNo) < cachedStrings_.size())
        cachedStrings_.resize(aCachePageNo);
}

// Writes saved_ rather than values_, so the record holds the state of the last finished
// computation. ReadCacheFields must use the same offsets and types.
void TppVariable::WriteCacheFields(TppCacheRecord& record) const {
    record.SetBoolean(kVarDrawComponent, DrawComponent());
    record.SetBoolean(kResetOnCompute, ResetOnCompute());
    record.SetBoolean(kVarBoolean, saved_.Boolean);
    record.SetByte(kChar, static_cast<std::uint8_t>(saved_.Char.toLatin1()));
    record.SetInt64(kCurrency, saved_.CurrencyValue.Value);
    record.SetInteger(kVarInteger, saved_.Integer);
    record.SetDouble(kVarDateTime, saved_.DateTime);
    record.SetDouble(kVarDouble, saved_.Double);
    record.SetExtended(kExtended, saved_.Extended);
    record.SetSingle(kSingle, saved_.Single);
}

void TppVariable::ReadCacheFields(const TppCacheRecord& record) {
    SetDrawComponent(record.GetBoolean(kVarDrawComponent));
    SetResetOnCompute(record.GetBoolean(kResetOnCompute));
    saved_.Boolean = record.GetBoolean(kVarBoolean);
    saved_.Char = QChar::fromLatin1(static_cast<char>(record.GetByte(kChar)));
    saved_.CurrencyValue = Currency::FromRaw(record.GetInt64(kCurrency));
    saved_.Integer = record.GetInteger(kVarInteger);
    saved_.DateTime = record.GetDouble(kVarDateTime);
    saved_.Double = record.GetDouble(kVarDouble);
    saved_.Extended = record.GetExtended(kExtended);
    saved_.Single = record.GetSingle(kSingle);
    // The live value continues from the restored page, so later computations add to what that page
    // held.
    values_ = saved_;
}

// --- links and streaming ------------------------------------------------------------------------

void TppVariable::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove || !communicator) return;
    // The component is being removed, so the field is just cleared; both are tested because one
    // component may serve as both links.
    if (communicator == calcComponent_) calcComponent_ = nullptr;
    if (communicator == resetComponent_) resetComponent_ = nullptr;
}

bool TppVariable::ListensTo(const TppCommunicator* sender) const {
    return (sender && (sender == calcComponent_ || sender == resetComponent_)) ||
           inherited::ListensTo(sender);
}

// Runs once the pipelines can be looked up by the names read from the stream. A link that is
// already set wins over the name, and a name that is not found leaves the link null and stays
// stored for another call.
void TppVariable::ResolvePipelineReferences(TppDataPipelineList* list) {
    inherited::ResolvePipelineReferences(list);
    if (!list) return;
    if (!calcComponent_ && !calcPipelineName_.isEmpty())
        if (TppDataPipeline* found = list->FindByName(calcPipelineName_)) SetCalcComponent(found);
    if (!resetComponent_ && !resetPipelineName_.isEmpty())
        if (TppDataPipeline* found = list->FindByName(resetPipelineName_)) SetResetComponent(found);
}

void TppVariable::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    auto* ancestor = dynamic_cast<TppVariable*>(filer->Ancestor());
    auto pipelineName = [&](const char* key, TppVarEventType type, TppCommunicator* component,
                            TppCommunicator* ancestorComponent, QString TppVariable::*pending) {
        // The name is written only for a pipeline link, and only if it differs from the
        // ancestor's: a variable whose ancestor links to a pipeline of the same name writes
        // nothing.
        const bool hasData =
            type == veDataPipelineTraversal && component &&
            (!ancestor || !ancestorComponent || ancestorComponent->Name() != component->Name());
        filer->DefineProperty(
            QString::fromLatin1(key),
            [this, pending](TReader& reader) { this->*pending = reader.ReadString(); },
            // The engine and report links Init sets are never written, not even in full.
            [name = type == veDataPipelineTraversal && component ? component->Name() : QString()](
                TWriter& writer) { writer.WriteString(name); },
            hasData);
    };
    pipelineName("CalcDataPipelineName", calcType_, calcComponent_,
                 ancestor ? ancestor->calcComponent_ : nullptr, &TppVariable::calcPipelineName_);
    pipelineName("ResetDataPipelineName", resetType_, resetComponent_,
                 ancestor ? ancestor->resetComponent_ : nullptr, &TppVariable::resetPipelineName_);
}

void TppVariable::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    auto* text = dynamic_cast<TppDrawVariable*>(command);
    // Without a list, or for another class of command, the text set by the inherited method
    // stands.
    if (!lookAheadList_ || !text) return;
    TppCustomReport* main = GetMainReport();
    // The key is built while the band prints, so it names the reset period this command belongs to
    // and not the one current when the page is drawn.
    lookAheadList_->FollowKey(text, GetLookAheadKey(), main && main->FirstPass());
}
