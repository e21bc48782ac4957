/*
 * Keeps a running count, sum, minimum, maximum or average of a data field and prints it as text.
 * Compute adds one record to value_ and divisor_, and GetRawText formats the result through
 * PrintedValue. Three pairs of totals work together: the current one, the prior one that Rollback
 * returns to, and the saved one that goes into the page cache. With look-ahead in a two-pass
 * report, the first pass posts each text under a key made from the group break or page, and draw
 * commands are tied to that key so that they can show a total before it is reached.
 */
#include "report/components/data/dbcalc.h"

#include "platform/core/variant.h"
#include "report/components/data/lookaheadlist.h"
#include "report/foundation/displayformats.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/model/bands/band.h"
#include "report/model/bands/groupbands.h"
#include "report/model/cache/cacheable.h"
#include "report/model/data/datapipeline.h"
#include "report/model/draw/drawtext.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

#include <QScopedValueRollback>

RL_DEFINE_CLASS(TppDBCalc) {
    using T = TppDBCalc;
    // A new object has to hold dcSum and no look-ahead to match these defaults.
    b.Property("DBCalcType", &T::DBCalcType, &T::SetDBCalcType).Default(dcSum);
    b.Property("LookAhead", &T::LookAhead, &T::SetLookAhead).Default(false);
    b.Field("OnCalc", &T::OnCalc);
    b.Field("OnGroupBreak", &T::OnGroupBreak);
}

namespace {

// Library texts "Count", "Sum", "Minimum", "Maximum", "Average".
constexpr int kFirstTypeText = 1028;

bool IsPageOrColumnBand(int bandType) {
    return bandType == ppbtHeader || bandType == ppbtColumnHeader || bandType == ppbtColumnFooter ||
           bandType == ppbtFooter;
}

} // namespace

TppDBCalc::TppDBCalc(TComponent* owner) : TppDBText(owner) {
    SetCacheRecordSize(ppCacheRecordSize::DBCalc);
    SetDrawCommandClass(TppDrawVariable::StaticClass());
}

void TppDBCalc::BeforeDestruction() {
    // The list was made with this object as its argument, so it is deleted before the inherited
    // destruction begins.
    delete lookAheadList_;
    lookAheadList_ = nullptr;
    inherited::BeforeDestruction();
}

// --- settings -----------------------------------------------------------------------------------

void TppDBCalc::SetDBCalcType(TppDBCalcType value) {
    dbCalcType_ = value;
    if (InDesignState(pppcDesigning) && !GetPrinting()) {
        Notify(this, ppopDataChange);
        PropertyChanged();
    }
    LayoutChanged();
}

void TppDBCalc::SetLookAhead(bool value) {
    if (GetPrinting()) return;
    lookAhead_ = value;
    if (IsReadingOrLoading()) return;
    // IsLookAheadActive demands a two-pass main report, so turning the setting on switches the
    // report over. Turning it off leaves the pass setting as it is.
    if (value)
        if (TppCustomReport* main = GetMainReport()) main->SetPassSetting(psTwoPass);
    PropertyChanged();
    LayoutChanged();
}

void TppDBCalc::SetBand(TppBand* band) {
    inherited::SetBand(band);
    // In the designer, the band decides the reset group: a group band supplies its own group and
    // any other band clears it. While a layout is loading, the group is left untouched.
    if (!InDesignState(pppcDesigning) || IsReadingOrLoading()) return;
    auto* groupBand = dynamic_cast<TppGroupBand*>(band);
    SetResetGroup(groupBand ? groupBand->Group() : nullptr);
}

// --- text ---------------------------------------------------------------------------------------

QString TppDBCalc::TypeCaption(const QString& fieldName) const {
    // The enumerators have to follow the order of the library texts: an average with value 4 uses
    // text 1032. Without a field the caption reads "Count(*)" or, for the other types, for example
    // "Sum(?)".
    QString caption = ppGetLanguageText(kFirstTypeText + static_cast<int>(dbCalcType_));
    caption += QLatin1Char('(');
    if (DataField().isEmpty())
        caption += dbCalcType_ == dcCount ? QStringLiteral("*)") : QStringLiteral("?)");
    else
        caption += fieldName + QLatin1Char(')');
    return caption;
}

QString TppDBCalc::GetDescription() {
    return GetUserName() + QStringLiteral(": ") + TypeCaption(DataField());
}

// For an average, value_ holds the sum and the division happens here: 4, 6 and 11 give 21 / 3 = 7.
// With no record counted yet the result is 0.
double TppDBCalc::PrintedValue() const {
    if (dbCalcType_ != dcAverage) return value_;
    return divisor_ == 0 ? 0 : value_ / divisor_;
}

QString TppDBCalc::GetRawText() {
    TppDataPipeline* pipeline = GetDataPipeline();
    if (InDesignState(pppcDesigning) && !GetPrinting()) {
        const bool named = pipeline && !DataField().isEmpty();
        return TypeCaption(named ? pipeline->GetFieldAlias(DataField()) : DataField());
    }
    const double v = PrintedValue();
    if (BlankWhenZero() && v == 0) return QString();
    // A count prints as an integer and a date or time field as a date and time; all else,
    // including a missing pipeline, prints as a double.
    TppDataType dataType = dtDouble;
    if (dbCalcType_ == dcCount) {
        dataType = dtInteger;
    } else if (pipeline) {
        const TppDataType fieldType = FieldDataType();
        if (fieldType == dtDate || fieldType == dtTime || fieldType == dtDateTime)
            dataType = dtDateTime;
    }
    QString text;
    // A zero date would print as a real calendar date, so its text stays empty. OnFormat is still
    // called and may supply one.
    if (dataType != dtDateTime || v != 0)
        text = ppFormatValue(DisplayFormat(), dataType, Variant(v));
    if (OnFormat) OnFormat(this, DisplayFormat(), dataType, Variant(v), text);
    return text;
}

// --- calculation --------------------------------------------------------------------------------

double TppDBCalc::GetCalcValue() {
    // The handler runs before the field is read, on the computation for which the reset flag is
    // still set.
    if (ResetOnCompute() && OnGroupBreak) OnGroupBreak(this);
    const Variant v = GetFieldValue();
    // Null, text and anything else count as 0.
    return IsNumericValue(v) ? v.AsDouble() : 0;
}

void TppDBCalc::Compute() {
    // Remembers the totals from before this record. Rollback can therefore go back one computation
    // and no further.
    priorValue_ = value_;
    priorDivisor_ = divisor_;
    TppDataPipeline* pipeline = GetDataPipeline();
    if (pipeline && pipeline->HasRecordState(rsNoRecords)) {
        TppCustomReport* report = GetReport();
        TppDataPipeline* reportPipeline = report ? report->DataPipeline() : nullptr;
        // With no records the total keeps its value, unless the report's own pipeline is empty
        // too; then it becomes 0.
        if (reportPipeline && reportPipeline->HasRecordState(rsNoRecords)) value_ = 0;
    } else {
        const double x = GetCalcValue();
        // Counts the record whatever its value, so a null field takes part in an average as 0: 10,
        // null and 20 give 30 / 3 = 10.
        divisor_ += 1;
        switch (dbCalcType_) {
        case dcCount:
            value_ = divisor_;
            break;
        case dcSum:
        case dcAverage:
            value_ += x;
            break;
        case dcMinimum:
            // After a reset the first value is taken as it is. Compared with the initial 0, a
            // minimum over 5 and 3 would stay 0 instead of becoming 5 and then 3.
            value_ = ResetOnCompute() || x < value_ ? x : value_;
            break;
        case dcMaximum:
            value_ = ResetOnCompute() || x > value_ ? x : value_;
            break;
        }
    }
    TppDBText::Compute();
    // The handler and the subscribers run before the look-ahead text and the saved totals are
    // taken, so changes they make to the totals reach both.
    if (OnCalc) OnCalc(this);
    SendEventToSubscribers(this, ppevCalc, nullptr);
    PostLookAhead();
    savedValue_ = value_;
    savedDivisor_ = divisor_;
}

// Takes the last record back. In a page footer the running totals themselves are restored; in
// other bands they stay, and at most the posted look-ahead text is corrected.
void TppDBCalc::Rollback() {
    if (Band() && Band()->GetBandType() == ppbtFooter) {
        value_ = priorValue_;
        divisor_ = priorDivisor_;
    }
    TakeBackLookAhead();
}

// True when the look-ahead key is built from the page number, which is the case for page and
// column bands without a reset group.
bool TppDBCalc::KeyFollowsPage() const {
    return !ResetGroup() && Band() && IsPageOrColumnBand(Band()->GetBandType());
}

// The record traversed last printed nothing here and goes to the next page: the page's
// look-ahead value must not count it, or a page header would show more than its page ends
// with.
void TppDBCalc::TakeBackLookAhead() {
    if (!lookAheadList_ || !InFirstPass() || !KeyFollowsPage()) return;
    TppDrawVariable* item = lookAheadList_->Find(GetLookAheadKey());
    if (!item) return;
    // GetText works from the current totals, so the prior ones are put in place for this one call.
    // The rollback objects restore the current totals on leaving the function.
    const QScopedValueRollback<double> value(value_, priorValue_);
    const QScopedValueRollback<double> divisor(divisor_, priorDivisor_);
    item->SetText(GetText());
}

void TppDBCalc::Init() {
    // A new run has written no page record yet.
    written_ = false;
    inherited::Init();
    value_ = divisor_ = priorValue_ = priorDivisor_ = savedValue_ = savedDivisor_ = 0;
    const bool footer = Band() && Band()->GetBandType() == ppbtFooter;
    // The event is requested just where Rollback has something to undo: in a page footer, or where
    // look-ahead values belong to a page.
    EventMask().set(ppevBandPrintedNothing, footer || (IsLookAheadActive() && KeyFollowsPage()));
}

void TppDBCalc::Reset() {
    inherited::Reset();
    value_ = divisor_ = priorValue_ = priorDivisor_ = savedValue_ = savedDivisor_ = 0;
    const int bandType = Band() ? Band()->GetBandType() : -1;
    // The cached record needs replacing only if one was written since Init and the band is a page
    // or column footer.
    if (!written_ || (bandType != ppbtFooter && bandType != ppbtColumnFooter)) return;
    // The page's record was written before the reset: it must hold the reset totals.
    written_ = false;
    // The saved totals are already zero here, so the record for the current page is written again
    // with zeros. SaveToCache also sets written_ once more.
    if (TppCustomReport* main = GetMainReport()) SaveToCache(main->AbsolutePageNo());
}

// --- page-state cache ---------------------------------------------------------------------------

void TppDBCalc::SaveToCache(int aCachePageNo) {
    inherited::SaveToCache(aCachePageNo);
    written_ = true;
}

// Writes the saved totals from the last Compute and not the current ones, which Rollback may have
// set back since. The offsets 16 and 24 must match ReadCacheFields.
void TppDBCalc::WriteCacheFields(TppCacheRecord& record) const {
    inherited::WriteCacheFields(record);
    record.SetDouble(16, savedDivisor_);
    record.SetDouble(24, savedValue_);
}

void TppDBCalc::ReadCacheFields(const TppCacheRecord& record) {
    inherited::ReadCacheFields(record);
    // Restores both pairs, so that saving again without a new computation writes the same record.
    savedDivisor_ = divisor_ = record.GetDouble(16);
    savedValue_ = value_ = record.GetDouble(24);
}

// --- look-ahead ---------------------------------------------------------------------------------

bool TppDBCalc::IsLookAheadActive() const {
    TppCustomReport* main = GetMainReport();
    return lookAhead_ && main && main->PassSetting() == psTwoPass;
}

bool TppDBCalc::InFirstPass() const {
    TppCustomReport* main = GetMainReport();
    return main && main->FirstPass();
}

void TppDBCalc::PrepareLookAhead() {
    // Drops the list of an earlier run before deciding whether this one needs a list at all.
    // Elsewhere a null list means that look-ahead is off.
    delete lookAheadList_;
    lookAheadList_ = nullptr;
    if (IsLookAheadActive()) lookAheadList_ = new TppLookAheadList(this);
}

void TppDBCalc::EndLookAhead() {
    // Ends the subscriptions but keeps the list, so GetLookAheadValue can still answer.
    if (lookAheadList_) lookAheadList_->UnsubscribeAll();
}

QString TppDBCalc::GetLookAheadKey() {
    QString key;
    TppCustomReport* report = GetReport();
    // A report other than the main one puts its own key in front, which keeps its totals apart
    // from those of others with the same page or break number.
    if (IsLookAheadActive() && report && report != GetMainReport()) report->GetReportKey(key);
    const int bandType = Band() ? Band()->GetBandType() : -1;
    int resetNo = 0;
    int column = 0;
    // A reset group takes precedence over the page. Break 3 gives "       3|       0", and a
    // column footer on page 12 in column 2 gives "      12|       2". A total in another band
    // without a group keeps 0 in both places and so has a single key per report key.
    if (ResetGroup()) {
        resetNo = ResetGroup()->BreakNo();
    } else {
        if (IsPageOrColumnBand(bandType) && report) resetNo = report->AbsolutePageNo();
        if ((bandType == ppbtColumnHeader || bandType == ppbtColumnFooter) && report)
            column = report->CurrentColumn();
    }
    return key + QString::asprintf("%8d", resetNo) + QLatin1Char('|') +
           QString::asprintf("%8d", column);
}

QString TppDBCalc::GetLookAheadValue(const QString& key) {
    return lookAheadList_ ? lookAheadList_->GetText(key, QStringLiteral("0")) : QStringLiteral("0");
}

int TppDBCalc::GetTraversalCount() const {
    // The count comes from the closest source available: the field's own pipeline, then the reset
    // group's, then that of a detail band, then the report's. With none of them it is 0.
    if (TppDataPipeline* pipeline = GetDataPipeline()) return pipeline->TraversalCount();
    if (ResetGroup() && ResetGroup()->DataPipeline())
        return ResetGroup()->DataPipeline()->TraversalCount();
    TppBand* band = Band();
    if (band && band->GetBandType() == ppbtDetail && band->DataPipeline())
        return band->DataPipeline()->TraversalCount();
    TppCustomReport* report = GetReport();
    if (report && report->DataPipeline()) return report->DataPipeline()->TraversalCount();
    return 0;
}

void TppDBCalc::PostLookAhead() {
    // Texts are collected in the first pass and left alone in the second, which uses the finished
    // values.
    if (!lookAheadList_ || !InFirstPass()) return;
    lookAheadList_->AddOrUpdate(GetLookAheadKey(), GetTraversalCount(), GetText());
}

void TppDBCalc::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    auto* variable = dynamic_cast<TppDrawVariable*>(command);
    if (!lookAheadList_ || !variable) return;
    // Ties the command to the key that is current now. The flag tells the list whether the values
    // are still being collected.
    lookAheadList_->FollowKey(variable, GetLookAheadKey(), InFirstPass());
}
