/*
 * Turns one pipeline field into display text and decides, each time content is generated, whether
 * a repeated value shows. GetRawText reads and formats the field, CheckPriorValue compares the
 * resulting text with the last distinct one, and GenerateContent acts on that comparison. The
 * report engine's events drive the state: a traversal calls Compute, a band that printed nothing
 * calls Rollback, and a break of the reset group calls Reset. Init must run first, since it clears
 * the state and subscribes to the engine. The flags, but not the prior text, go through the
 * page-state cache.
 */
#include "report/components/data/dbtext.h"

#include "platform/core/exceptions.h"
#include "platform/core/variant.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/borders.h"
#include "report/foundation/displayformats.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/model/cache/cacheable.h"
#include "report/model/customengine.h"
#include "report/model/data/datapipeline.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

#include <cmath>

RL_DEFINE_CLASS(TppDBText) {
    using T = TppDBText;
    b.Property("Anchors", &T::Anchors, &T::SetAnchors).Default(TppAnchors{atLeft, atTop});
    b.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(false);
    b.Property("BlankWhenZero", &T::BlankWhenZero, &T::SetBlankWhenZero).Default(false);
    b.Property("Border", &T::Border, &T::SetBorder);
    b.Property("Color", &T::Color, &T::SetColor, TypeInfoTColor()).Default(clWhite);
    b.Property("DataField", &T::DataField, &T::SetDataField);
    b.Property("DataPipeline", &T::GetDataPipeline, &T::SetDataPipeline);
    b.Property("DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat);
    b.Property("Font", &T::Font, &T::SetFont);
    b.Field("OnDrawCommandClick", &T::OnDrawCommandClick);
    b.Field("OnDrawCommandCreate", &T::OnDrawCommandCreate);
    b.Field("OnFormat", &T::OnFormat);
    b.Property("ParentDataPipeline", &T::ParentDataPipeline, &T::SetParentDataPipeline)
        .Default(true);
    b.Property("ReprintOnSubsequent", &T::ReprintOnSubsequent, &T::SetReprintOnSubsequent)
        .Default(false);
    b.Property("ResetGroup", &T::ResetGroup, &T::SetResetGroup);
    b.Property("SuppressRepeatedValues", &T::SuppressRepeatedValues, &T::SetSuppressRepeatedValues)
        .Default(false);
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

const QString kIgnore = QStringLiteral("Ignore");

} // namespace

bool TppDBText::IsNumericValue(const Variant& value) {
    switch (value.VarType()) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    // Dates count as numbers, so with BlankWhenZero a date whose number is 0 prints blank too.
    case varDate:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
        return true;
    default:
        return false;
    }
}

TppDBText::TppDBText(TComponent* owner) : TppCustomText(owner) {
    StoreAutoSize(false);
    SetCacheRecordSize(ppCacheRecordSize::DBText);
    EventMask().set(ppevTraversal);
}

// --- settings -----------------------------------------------------------------------------------

void TppDBText::SetBlankWhenZero(bool value) {
    blankWhenZero_ = value;
    PropertyChanged();
}

void TppDBText::SetSuppressRepeatedValues(bool value) {
    suppressRepeatedValues_ = value;
    LayoutChanged();
    PropertyChanged();
}

void TppDBText::SetReprintOnSubsequent(bool value) {
    reprintOnSubsequent_ = value;
    LayoutChanged();
    PropertyChanged();
}

void TppDBText::SetDataField(const QString& value) {
    inherited::SetDataField(value);
    // Sending itself a data change goes through Notify, which refreshes the caption only while
    // designing and not printing.
    Notify(this, ppopDataChange);
    PropertyChanged();
}

void TppDBText::SetDisplayFormat(const QString& value) {
    inherited::SetDisplayFormat(value);
    // The format shapes the shown text, so the caption is rebuilt at once, without the
    // design-state test that Notify makes.
    SetCaption(GetText());
}

void TppDBText::SetUserName(const QString& name) {
    inherited::SetUserName(name);
    if (ComponentState().Contains(csReading)) return;
    // A pasted component gets a new caption even while loading, because outside printing
    // GetRawText falls back on the user name when no field is set.
    if (IsLoading() && !InDesignState(pppcPasting)) return;
    SetCaption(GetText());
}

void TppDBText::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (IsDestroying() || (operation != ppopRemove && operation != ppopDataChange)) return;
    // The listener of a look-ahead draw command is a bare communicator: its going changes
    // nothing shown.
    if (communicator && communicator->ClassType() == TppCommunicator::StaticClass()) return;
    if (InDesignState(pppcDesigning) && !GetPrinting()) SetCaption(GetText());
}

// --- value --------------------------------------------------------------------------------------

Variant TppDBText::GetFieldValue() {
    TppDataPipeline* pipeline = GetDataPipeline();
    if (!pipeline || DataField().isEmpty()) return Variant(0);
    try {
        return pipeline->GetFieldValue(DataField());
    } catch (const Exception& e) {
        // Only data and conversion errors are turned into the 0 below; any other exception goes on
        // to the caller. While printing, the report is told of the failure first.
        if (!dynamic_cast<const EDataError*>(&e) && !dynamic_cast<const EConvertError*>(&e)) throw;
        TppCustomReport* report = GetReport();
        if (report && GetPrinting()) report->GenerationFailed(e);
    }
    return Variant(0);
}

TppDataType TppDBText::FieldDataType() {
    try {
        // The pipeline is used unchecked, so a caller must know there is one: the catch turns a
        // thrown Exception into dtString, but does not cover a null pointer.
        return GetDataPipeline()->GetFieldDataType(DataField());
    } catch (const Exception&) {
        return dtString;
    }
}

// Without a usable field the result is blank while printing, and otherwise a placeholder for the
// designer: the user name, the field's alias or the bare field name. With one, the value is read,
// tested for the blank cases, formatted, and last handed to OnFormat.
QString TppDBText::GetRawText() {
    if (!CheckDataField()) {
        if (GetPrinting()) return QString();
        if (DataField().isEmpty()) return GetUserName();
        TppDataPipeline* pipeline = GetDataPipeline();
        return pipeline ? pipeline->GetFieldAlias(DataField()) : DataField();
    }
    const TppDataType dataType = FieldDataType();
    // When a handler is assigned, the value is first formatted without the display format; the
    // handler receives that format as an argument and may replace the text.
    const QString format = OnFormat ? QString() : DisplayFormat();
    Variant value;
    try {
        value = GetDataPipeline()->GetFieldValue(DataField());
    } catch (const Exception& e) {
        // Unlike GetFieldValue, a read error is not reported here: value stays as constructed and
        // the steps below go on with it.
        if (!dynamic_cast<const EDataError*>(&e) && !dynamic_cast<const EConvertError*>(&e) &&
            !dynamic_cast<const EVariantError*>(&e))
            throw;
    }
    // This and the next two tests return before OnFormat, so the handler is not called for a
    // blanked zero, an empty string or a null date.
    if (blankWhenZero_ && IsNumericValue(value) && value.AsDouble() == 0) return QString();
    if (value.VarType() == varString || value.VarType() == varUString ||
        value.VarType() == varOleStr)
        if (value.AsString().isEmpty()) return QString();
    if (value.IsNull() && (dataType == dtDate || dataType == dtDateTime)) return QString();
    QString text;
    try {
        text = FormatValue(format, dataType, value);
    } catch (const EVariantError&) {
        // A value that cannot be formatted gives empty text, but OnFormat still runs and can
        // supply its own.
        text.clear();
    }
    if (OnFormat) OnFormat(this, DisplayFormat(), dataType, value, text);
    return text;
}

namespace {
// Same type and same bits: 0 and -0 format differently.
bool SameValue(const Variant& a, const Variant& b) {
    if (!a.SameAs(b)) return false;
    const TVarType type = a.VarType();
    // Only these types can hold a negative zero, which compares equal to 0; for the others SameAs
    // has already settled it.
    if (type != varDouble && type != varSingle && type != varDate) return true;
    return std::signbit(a.AsDouble()) == std::signbit(b.AsDouble());
}
} // namespace

QString TppDBText::FormatValue(const QString& format, TppDataType dataType, const Variant& value) {
    TFormatted& last = lastFormatted_;
    if (last.valid && last.dataType == dataType && last.format == format &&
        SameValue(last.value, value))
        return last.text;
    // The entry stays invalid until all its parts are replaced, so an exception on the way cannot
    // leave new text stored under the old value or format.
    last.valid = false;
    last.text = ppFormatValue(format, dataType, value);
    last.format = format;
    last.dataType = dataType;
    last.value = value;
    last.valid = true;
    return last.text;
}

QString TppDBText::GetDescription() {
    if (DataField().isEmpty()) return GetUserName();
    return GetUserName() + QStringLiteral(": ") + DataField();
}

// --- repeated values ----------------------------------------------------------------------------

bool TppDBText::SuppressesWithinGroup() const {
    // This decides both whether ReadCacheFields plants the marker and whether CheckPriorValue
    // obeys it, so the two agree as long as the settings stay the same.
    return suppressRepeatedValues_ && !reprintOnSubsequent_ && ResetGroup() &&
           !ResetGroup()->KeptTogether();
}

// Compares formatted text, not raw values: under a two-decimal format 1.001 and 1.004 both read
// 1.00, so the second counts as a repeat.
void TppDBText::CheckPriorValue() {
    currentValue_ = GetText();
    // The marker is tested before ResetOnCompute and is not overwritten here, so every value
    // counts as a repeat until ClearPriorState removes it.
    if (SuppressesWithinGroup() && priorValue_ == kIgnore) {
        priorValueSame_ = true;
    } else if (ResetOnCompute() || currentValue_ != priorValue_) {
        // A pending reset makes the value new even if its text is unchanged. The page is noted so
        // that GenerateContent can tell a later page from the first.
        priorValue_ = currentValue_;
        priorValueSame_ = false;
        TppCustomReport* report = GetReport();
        firstPage_ = report ? report->AbsolutePageNo() : 0;
    } else {
        priorValueSame_ = true;
    }
}

void TppDBText::Compute() {
    CheckPriorValue();
    // Cleared only after the check, which reads it; the other way round, a repeat right after a
    // reset would stay hidden.
    SetResetOnCompute(false);
}

// The cases are ordered: a new value shows, then a repeat on the first record that has not printed
// yet, and only then does suppression decide. Without suppression the earlier DrawComponent
// setting stands.
void TppDBText::GenerateContent() {
    bool show;
    TppDataPipeline* pipeline = GetDataPipeline();
    if (!priorValueSame_) {
        show = true;
    } else if (pipeline && pipeline->HasRecordState(rsFirstRecord) && !alreadyPrinted_) {
        show = true;
    } else if (suppressRepeatedValues_) {
        TppCustomReport* report = GetReport();
        // Say the value was first recorded on page 3 with reprinting on. On page 4 StartPage has
        // cleared alreadyPrinted_ and 4 > 3, so it shows once; the next repeat on page 4 finds
        // alreadyPrinted_ set and is hidden.
        show = reprintOnSubsequent_ && report && report->AbsolutePageNo() > firstPage_ &&
               !alreadyPrinted_;
    } else {
        show = DrawComponent();
    }
    if (show) {
        alreadyPrinted_ = true;
    } else {
        // A hidden value gives up its space as well as its drawing.
        SetSpaceUsed(0);
        SetDrawComponent(false);
    }
    // The text now equals the prior value, so unless a reset is pending, generating again before
    // the next traversal counts as a repeat.
    CheckPriorValue();
}

void TppDBText::StartPage() {
    // A firstPage_ of -1 means no value has been recorded since the last reset, so the flag is
    // left alone. Without reprinting the flag is set, which also switches off the first-record
    // case in GenerateContent.
    if (firstPage_ != -1) alreadyPrinted_ = !reprintOnSubsequent_;
}

void TppDBText::ClearPriorState() {
    // A new run may format with other settings.
    lastFormatted_ = TFormatted();
    alreadyPrinted_ = false;
    firstPage_ = -1;
    // This also removes the marker left by a restored page, so values can show again.
    priorValue_.clear();
    priorValueSame_ = false;
}

void TppDBText::Init() {
    inherited::Init();
    ClearPriorState();
    TppCustomReport* report = GetReport();
    // Traversal and nothing-printed events are accepted only from this engine; with no report or
    // engine there is nothing to subscribe to.
    if (TppCustomEngine* engine = report ? report->Engine() : nullptr)
        engine->AddEventSubscriber(this);
}

void TppDBText::Reset() {
    inherited::Reset();
    ClearPriorState();
}

void TppDBText::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    if (eventID == ppevAfterGroupBreak && sender && sender == ResetGroup()) {
        // Reset is virtual, so a derived class clears its own totals through this same call.
        Reset();
        return;
    }
    TppCustomReport* report = GetReport();
    // Engine events count only when they come from this report's own engine. Compute and Rollback
    // are virtual; here Rollback does nothing, and TppDBCalc overrides both.
    if (!report || !sender || sender != report->Engine()) return;
    if (eventID == ppevTraversal)
        Compute();
    else if (eventID == ppevBandPrintedNothing)
        Rollback();
}

// --- page-state cache ---------------------------------------------------------------------------

void TppDBText::WriteCacheFields(TppCacheRecord& record) const {
    inherited::WriteCacheFields(record);
    // The indexes must match those in ReadCacheFields. The prior text is not among the fields
    // stored here.
    record.SetBoolean(1, alreadyPrinted_);
    record.SetInteger(4, firstPage_);
    record.SetBoolean(8, priorValueSame_);
    record.SetBoolean(9, ResetOnCompute());
}

void TppDBText::ReadCacheFields(const TppCacheRecord& record) {
    inherited::ReadCacheFields(record);
    alreadyPrinted_ = record.GetBoolean(1);
    firstPage_ = record.GetInteger(4);
    priorValueSame_ = record.GetBoolean(8);
    SetResetOnCompute(record.GetBoolean(9));
    // As the prior text was not stored, the restored page cannot compare with it; the marker keeps
    // the value hidden until its group resets it.
    if (SuppressesWithinGroup()) priorValue_ = kIgnore;
}
