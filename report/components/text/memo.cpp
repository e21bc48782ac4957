/*
 * Wraps multi-line text into the lines that fit the print rectangle and, for a stretching memo,
 * carries the rest over to the next page. Reading the text through GetLines first calls the
 * virtual RefreshLines, which also mirrors lines_ into the memo stream. GenerateContent wraps that
 * text into printLines_ and moves continuation_, and FillDrawCommand hands the same printLines_ to
 * the draw command, so generation has to come first. Leading and tab stops are held in thousandths
 * of a millimetre and converted to the current units by their accessors.
 */
#include "report/components/text/memo.h"
#include "report/components/text/memo_p.h"
#include "report/components/text/textcommand_p.h"

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"
#include "platform/streaming/filer.h"
#include "report/components/plaintext.h"
#include "report/components/textmeasurer.h"
#include "report/foundation/borders.h"
#include "report/foundation/units.h"
#include "report/foundation/utils.h"
#include "report/model/cache/cacheable.h"
#include "report/model/draw/drawtext.h"

#include <cmath>

RL_DEFINE_CLASS(TppCustomMemo) {
    using T = TppCustomMemo;
    b.Abstract();
    b.Property("ForceJustifyLastLine", &T::ForceJustifyLastLine, &T::SetForceJustifyLastLine)
        .Default(false);
    b.Property("KeepTogether", &T::KeepTogether, &T::SetKeepTogether).Default(false);
}

RL_DEFINE_CLASS(TppMemo) {
    // The callbacks run inside this call, so capturing the builder by reference is enough.
    ppPublishMemoProperties(
        b, [&] { b.Property("Caption", &TppMemo::Caption, &TppMemo::SetCaption); },
        [&] { b.Property("Lines", &TppMemo::Lines, &TppMemo::SetLines); });
}

TppCustomMemo::TppCustomMemo(TComponent* owner)
    : TppStretchable(owner), lines_(new TStringList), memoStream_(new TMemoryStream),
      printLines_(new TStringList), tabStopPositions_(new TStringList),
      convertedTabStops_(new TStringList) {
    // A derived constructor runs later and can put its own record size in place of this one.
    SetCacheRecordSize(ppCacheRecordSize::CustomMemo);
    SetDrawCommandClass(TppDrawText::StaticClass());
}

void TppCustomMemo::BeforeDestruction() {
    inherited::BeforeDestruction();
    // The lists and the stream are owned raw pointers. Setting each to null lets a late refresh
    // see that the lines are gone, as TppDBMemo::RefreshLines checks.
    FreeAndNil(lines_);
    delete memoStream_;
    memoStream_ = nullptr;
    FreeAndNil(printLines_);
    FreeAndNil(tabStopPositions_);
    FreeAndNil(convertedTabStops_);
}

// --- lines --------------------------------------------------------------------------------------

TStrings* TppCustomMemo::Lines() const {
    return lines_;
}

TStrings* TppCustomMemo::GetLines() {
    // Virtual, so a derived memo can reload lines_ before it is returned. The list stays owned by
    // the memo.
    RefreshLines();
    return lines_;
}

TMemoryStream* TppCustomMemo::GetMemoStream() {
    RefreshLines();
    return memoStream_;
}

TStrings* TppCustomMemo::GetPrintLines() {
    return printLines_;
}

void TppCustomMemo::RefreshLines() {
    // The stream is a copy of lines_, so whoever changes the lines has to end here or
    // GetMemoStream would lag behind.
    ppStringsToStream(lines_, memoStream_);
    InvalidateDesignControl();
}

void TppCustomMemo::SetLines(TStrings* value) {
    if (value)
        lines_->Assign(*value);
    else
        lines_->Clear();
    RefreshLines();
}

QString TppCustomMemo::GetText() {
    return GetLines()->Text();
}

void TppCustomMemo::SetText(const QString& value) {
    lines_->SetText(value);
    RefreshLines();
}

// --- settings -----------------------------------------------------------------------------------

const TValueRange TppCustomMemo::mmLeadingRange{0, ppMaxMMLength};

TValueRange TppCustomMemo::LeadingRange() const {
    return {0,
            MMThousandthsToUnits(static_cast<int>(mmLeadingRange.Most), Units(), ppAxisVertical)};
}

float TppCustomMemo::GetLeading() const {
    return MMThousandthsToUnits(leading_, Units(), ppAxisVertical);
}

void TppCustomMemo::SetLeading(float value) {
    // Layouts before version 3000 stored screen pixels; ConvertVersion turns them over.
    if (ComponentState().Contains(csReading)) {
        // While reading, the number is kept raw, without conversion or notifications, until
        // ConvertVersion knows the layout's version.
        leading_ = static_cast<int>(value);
        return;
    }
    PropertyChanging(QStringLiteral("Leading"));
    leading_ = UnitsToMMThousandths(Units(), ppAxisVertical, value);
    InvalidateDesignControl();
    PropertyChanged();
    LayoutChanged();
}

void TppCustomMemo::SetCharWrap(bool value) {
    if (value == charWrap_) return;
    PropertyChanging(QStringLiteral("CharWrap"));
    charWrap_ = value;
    InvalidateDesignControl();
    PropertyChanged();
    LayoutChanged();
}

TStrings* TppCustomMemo::StoredTabStopPositions() const {
    return tabStopPositions_;
}

TStrings* TppCustomMemo::GetTabStopPositions() const {
    // Streams hold thousandths of a millimetre.
    if (IsLoading() || ComponentState().Contains(csReading) ||
        ComponentState().Contains(csWriting) || InDesignState(pppcWriting))
        return tabStopPositions_;
    // Converts into a scratch list so the stored stops stay exact. The next call overwrites it,
    // and edits to it do not reach the memo; changes go through SetTabStopPositions.
    convertedTabStops_->Assign(*tabStopPositions_);
    ppConvertMMListToUnits(convertedTabStops_, Units(), ppAxisHorizontal,
                           Units() == utPrinterPixels ? GetPrinter() : nullptr);
    return convertedTabStops_;
}

void TppCustomMemo::SetTabStopPositions(TStrings* value) {
    PropertyChanging(QStringLiteral("TabStopPositions"));
    if (value)
        tabStopPositions_->Assign(*value);
    else
        tabStopPositions_->Clear();
    // A layout already holds thousandths, so converting here would scale the stops twice.
    if (IsReadingOrLoading()) return;
    ppConvertUnitListToMM(tabStopPositions_, Units(), ppAxisHorizontal,
                          Units() == utPrinterPixels ? GetPrinter() : nullptr);
    InvalidateDesignControl();
    PropertyChanged();
    LayoutChanged();
}

void TppCustomMemo::ConvertDecimalSeparators() {
    if (tabStopPositions_->Count() > 0) ppConvertDecimalSeparators(tabStopPositions_);
}

void TppCustomMemo::FontChanged() {
    inherited::FontChanged();
    // A new font changes the line height, which alters the memo's height only when it stretches.
    if (Stretch()) LayoutChanged();
}

// --- generation ---------------------------------------------------------------------------------

void TppCustomMemo::Init() {
    inherited::Init();
    continuation_ = 0;
}

void TppCustomMemo::GenerateContent() {
    TObject* printer = GetPrinter();
    const std::unique_ptr<TppCanvasTextMeasurer> measurer = ppCreateTextMeasurer(printer);
    const TRect& rect = PrintRect();
    // Growing needs both: Stretch on the memo and a parent that can grow with it.
    if (!(Stretch() && IsParentDynamic())) {
        // A memo of fixed height prints what fits and clips the rest.
        continuation_ = 0;
        // A local start, so the wrap does not move continuation_ and the next generation begins at
        // the first character again.
        int start = 0;
        TppPlainText::WordWrap(GetLines()->Text(), rect, printLines_, start, *measurer,
                               tabStopPositions_, leading_, charWrap_, Font(), false,
                               TextAlignment());
        SetSpaceUsed(mmHeight());
        SetOverFlow(false);
        return;
    }
    const QString text = GetLines()->Text();
    // Kept because WordWrap moves continuation_ on; the two cases below that place nothing on this
    // page have to return to it.
    const int pageStart = continuation_;
    TppPlainText::WordWrap(text, rect, printLines_, continuation_, *measurer, tabStopPositions_,
                           leading_, charWrap_, Font(), false, TextAlignment());
    int lineHeight = 0;
    TppPlainText::GetLinesPerHeight(Font(), leading_, lineHeight, *measurer, rect.Height());
    // Whole lines only: 12 lines of 4000 take 48000, whatever is left of the rectangle.
    const int spaceUsed = printLines_->Count() * lineHeight;
    // The text is finished when the position reaches its end or WordWrap reports -1. An empty text
    // ends here at once, since 0 >= 0.
    if (continuation_ >= text.size() || continuation_ == -1) {
        SetOverFlow(false);
        // With no line placed, the space used keeps its earlier value.
        if (printLines_->Count() > 0) SetSpaceUsed(spaceUsed);
        continuation_ = 0;
        SetKeptTogether(false);
        return;
    }
    // Not even one line fitted: go back to where the page began, so no character is skipped.
    if (printLines_->Count() == 0) continuation_ = pageStart;
    SetOverFlow(true);
    SetSpaceUsed(spaceUsed);
    if (MustKeepTogether()) {
        // Starts whole on the next page.
        SetSpaceUsed(0);
        SetKeptTogether(true);
        // Undoes this page's wrap. The lines are dropped too, or FillDrawCommand would draw text
        // that is printed again on the next page.
        continuation_ = pageStart;
        printLines_->Clear();
    }
}

void TppCustomMemo::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    auto* text = dynamic_cast<TppDrawText*>(command);
    // Another kind of draw command gets only what the base class fills in.
    if (!text) return;
    ppFillTextCommand(text, this);
    text->SetDataType(dtMemo);
    text->SetIsMemo(true);
    text->SetLeading(leading_);
    text->SetWordWrap(true);
    // The stored thousandths go to the command, not the list converted to units.
    text->SetTabStopPositions(tabStopPositions_);
    text->SetWrappedText(printLines_);
}

void TppCustomMemo::WriteCacheFields(TppCacheRecord& record) const {
    inherited::WriteCacheFields(record);
    record.SetBoolean(2, KeptTogether());
    // The continuation has to be restored with the page, so that generating it again starts at the
    // same character.
    record.SetInteger(12, continuation_);
}

void TppCustomMemo::ReadCacheFields(const TppCacheRecord& record) {
    inherited::ReadCacheFields(record);
    SetKeptTogether(record.GetBoolean(2));
    continuation_ = record.GetInteger(12);
}

// --- streaming ----------------------------------------------------------------------------------

void TppCustomMemo::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    auto* ancestor = dynamic_cast<TppCustomMemo*>(filer->Ancestor());
    // Written only without an ancestor or when it differs from the ancestor's value, so an
    // inherited layout stores just its changes.
    ppDefineMMProperty(filer, QStringLiteral("mmLeading"), leading_,
                       !ancestor || ancestor->leading_ != leading_, mmLeadingRange);
    // Reads a stored "Position" integer and drops it, so the reader moves past it. With no writer
    // it is not stored again.
    filer->DefineProperty(
        QStringLiteral("Position"), [](TReader& reader) { reader.ReadInteger(); }, nullptr, false);
}

void TppCustomMemo::ConvertVersion(int version) {
    inherited::ConvertVersion(version);
    // Reading left screen pixels in leading_; from here on it holds thousandths like the rest.
    // Version 3000 itself is already in thousandths.
    if (version < 3000)
        leading_ = ppUnitsToMMThousandths(utScreenPixels, ppAxisVertical, nullptr,
                                          static_cast<float>(leading_));
}

// --- memo ---------------------------------------------------------------------------------------

TppMemo::TppMemo(TComponent* owner) : TppCustomMemo(owner) {
    SetDefaultPropName(QStringLiteral("Caption"));
    SetDefaultPropEditType(peCaption);
}

void TppMemo::SetLines(TStrings* value) {
    PropertyChanging(QStringLiteral("Lines"));
    inherited::SetLines(value);
    PropertyChanged();
    LayoutChanged();
}
