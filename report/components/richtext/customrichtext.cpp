/*
 * Keeps formatted text in a rich edit and divides it into ranges of characters, one for each page
 * it prints on. Loading ends in LoadFromRTFStream, which fills the edit. Generation brings the
 * text up to date, copies it into a second edit and merges data there when mail merge is on, then
 * takes the text whole or measures how much of it fits. The range found stays in startCharPos_ and
 * endCharPos_, from which the draw command is filled and the next page continues, so both also go
 * into the cache record.
 */
#include "report/components/richtext/customrichtext.h"

#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/rtfreader.h"
#include "platform/streaming/cp1252.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/components/richtext/mailmerge.h"
#include "report/components/richtext/richeditclass.h"
#include "report/components/richtext/rtfengine.h"
#include "report/components/textmeasurer.h"
#include "report/foundation/borders.h"
#include "report/foundation/units.h"
#include "report/model/report/customreport.h"

#include <cmath>

// What both rich text components publish.
RL_DEFINE_CLASS(TppCustomRichText) {
    using C = TppCustomRichText;
    b.Abstract();
    b.Property("KeepTogether", &C::KeepTogether, &C::SetKeepTogether).Default(false);
    b.Property("Anchors", &C::Anchors, &C::SetAnchors).Default(TppAnchors{atLeft, atTop});
    b.Property("Border", &C::Border, &C::SetBorder);
    b.Property("Color", &C::Color, &C::SetColor, TypeInfoTColor()).Default(clWhite);
    b.Property("Transparent", &C::Transparent, &C::SetTransparent).Default(false);
    b.Property("Visible", &C::Visible, &C::SetVisible).Default(true);
    b.Field("OnDrawCommandClick", &C::OnDrawCommandClick);
    b.Field("OnDrawCommandCreate", &C::OnDrawCommandCreate);
    b.Property("Stretch", &C::Stretch, &C::SetStretch).Default(false);
    b.Property("ShiftRelativeTo", &C::ShiftRelativeTo, &C::SetShiftRelativeTo);
    b.Property("ReprintOnOverFlow", &C::ReprintOnOverFlow, &C::SetReprintOnOverFlow).Default(false);
    // The six positions and sizes from here on are published but marked as not stored.
    b.Property("BottomOffset", &C::GetBottomOffset, &C::SetBottomOffset).Stored(false);
    b.Property("OverFlowOffset", &C::GetOverFlowOffset, &C::SetOverFlowOffset).Stored(false);
    b.Property("Left", &C::GetLeft, &C::SetLeft).Stored(false);
    b.Property("Top", &C::GetTop, &C::SetTop).Stored(false);
    b.Property("Width", &C::GetWidth, &C::SetWidth).Stored(false);
    b.Property("Height", &C::GetHeight, &C::SetHeight).Stored(false);
}

namespace {

// The canvas rich text is measured on: the printer's, or the screen's without one.
class TMeasureDevice {
public:
    // The unit, the canvas and the printer have to agree. With a printer canvas the unit keeps its
    // default of printer pixels. Without one, all three switch to the screen, and printer_ becomes
    // null so that the conversions no longer refer to a printer that gave no canvas.
    explicit TMeasureDevice(TObject* printer)
        : printer_(printer), canvas_(ppGetPrinterCanvas(printer)) {
        if (canvas_) return;
        screen_.reset(NewObject<TScreenCanvas>());
        canvas_ = screen_.get();
        unit_ = utScreenPixels;
        printer_ = nullptr;
    }

    TCanvas* Canvas() const { return canvas_; }
    // Rounds to the nearest pixel, halves to even under the default rounding mode. The axis
    // matters because a device may have different resolutions across and down.
    int ToPixels(int mm, int axis) const {
        return static_cast<int>(std::nearbyint(ppMMThousandthsToUnits(mm, unit_, axis, printer_)));
    }
    int ToMM(int pixels, int axis) const {
        return ppUnitsToMMThousandths(unit_, axis, printer_, static_cast<float>(pixels));
    }

private:
    TObject* printer_;
    TCanvas* canvas_;
    // Owns the fallback canvas only; canvas_ points either to it or to the printer's canvas, which
    // is not freed here.
    TOwned<TCanvas> screen_;
    TppUnitType unit_ = utPrinterPixels;
};

// RTF travels in single-byte strings, byte for byte; a plain text keeps every character.
QByteArray TextBytes(const QString& text) {
    // The first five characters are enough to choose the encoding. RTF goes back to the single
    // bytes it was read from, the reverse of Cp1252ToString in GetRichText, while other text
    // becomes UTF-8.
    const QByteArray head = text.left(5).toLatin1();
    return IsRtf(head) ? StringToCp1252(text) : text.toUtf8();
}

} // namespace

TppCustomRichText::TppCustomRichText(TComponent* owner) : TppStretchable(owner) {
    richEdit_ = ppCreateRichEdit(this);
    richTextStream_ = new TMemoryStream;
    SetWordWrap(true);
    // The record has to reach past the integer at offset 16, the last one WriteCacheFields sets.
    SetCacheRecordSize(ppCacheRecordSize::CustomRichText);
    // FillDrawCommand casts to this class; a command of another class would get the inherited
    // values only.
    SetDrawCommandClass(TppDrawRichText::StaticClass());
}

void TppCustomRichText::BeforeDestruction() {
    // Free both edits before the base steps, which tell the owner and the band first.
    if (mergeEdit_) FreeAndNil(mergeEdit_);
    if (richEdit_) FreeAndNil(richEdit_);
    inherited::BeforeDestruction();
    delete richTextStream_;
    richTextStream_ = nullptr;
}

// Either edit may be freed from elsewhere. Dropping the pointer here keeps the null checks in the
// other methods valid and stops BeforeDestruction from freeing an edit twice.
void TppCustomRichText::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == richEdit_) richEdit_ = nullptr;
    if (component == mergeEdit_) mergeEdit_ = nullptr;
}

// --- the text -----------------------------------------------------------------------------------

QByteArray TppCustomRichText::CurrentRtf() const {
    if (!richEdit_ || richEdit_->Lines()->Count() == 0) return {};
    return richEdit_->SaveRtf();
}

QString TppCustomRichText::GetRichText() {
    // The stream comes first because an override may reload the edit while fetching it; the line
    // count tested next must be that of the new text.
    TMemoryStream* stream = GetRichTextStream();
    if (!richEdit_ || richEdit_->Lines()->Count() == 0) return {};
    return Cp1252ToString(stream->Bytes());
}

void TppCustomRichText::SetRichText(const QString& text) {
    // Uses the field and not GetRichTextStream, whose override in the data-aware class calls this
    // method and would recurse.
    richTextStream_->Clear();
    richTextStream_->WriteByteArray(TextBytes(text));
    // Writing leaves the position at the end, so the stream is rewound for the load.
    richTextStream_->SetPosition(0);
    LoadFromRTFStream(*richTextStream_);
}

void TppCustomRichText::ClearRichText() {
    richTextStream_->Clear();
    if (richEdit_) richEdit_->Clear();
}

void TppCustomRichText::SetRichTextStrings(TStrings* lines) {
    // While the component is being read from a stream, or once the edit is gone, the call is
    // ignored.
    if (ComponentState().Contains(csReading) || !richEdit_) return;
    richEdit_->Lines()->Assign(lines);
    // Does nothing in this class; a descendant can bring its own stream up to date here.
    RefreshRichTextStream();
}

void TppCustomRichText::LoadFromRTFStream(TStream& stream) {
    if (!richEdit_) return;
    PropertyChanging(QStringLiteral("RichText"));
    const qint64 size = stream.Size();
    // A limit of 0 is left alone. Any other limit below the stream's size is raised first, so that
    // it does not cut the text: with a limit of 100 and a stream of 250 bytes it becomes 250. The
    // size counts bytes of RTF, markup included. The limit is not lowered again for a shorter
    // text.
    if (richEdit_->MaxLength() > 0 && richEdit_->MaxLength() < size)
        richEdit_->SetMaxLength(static_cast<int>(size));
    richEdit_->Lines()->LoadFromStream(stream);
    InvalidateDesignControl();
    PropertyChanged();
    LayoutChanged();
}

void TppCustomRichText::SaveToRTFStream(TStream& stream) const {
    if (richEdit_) richEdit_->Lines()->SaveToStream(stream);
}

void TppCustomRichText::LoadFromFile(const QString& fileName) {
    TFileStream stream(fileName, fmOpenRead);
    LoadFromRTFStream(stream);
}

void TppCustomRichText::SaveToFile(const QString& fileName) const {
    if (richEdit_) richEdit_->Lines()->SaveToFile(fileName);
}

int TppCustomRichText::FindText(const QString& searchStr, int startPos, int length, bool wholeWord,
                                bool matchCase) const {
    if (!richEdit_) return -1;
    TSearchTypes options;
    if (wholeWord) options.Include(stWholeWord);
    if (matchCase) options.Include(stMatchCase);
    return richEdit_->FindText(searchStr, startPos, length, options);
}

QString TppCustomRichText::PlainText() const {
    if (!richEdit_) return {};
    // The text is read through the selection, so the edit is left with everything selected,
    // although the method is const.
    richEdit_->SelectAll();
    return richEdit_->SelText();
}

TStrings* TppCustomRichText::RichTextStrings() const {
    return ppGetRichEditLines(richEdit_);
}

TCustomRichEdit* TppCustomRichText::GetActiveEdit() {
    if (!mailMerge_) return richEdit_;
    // The merge edit is made on first use and then kept, even if mail merge is switched off later.
    if (!mergeEdit_) mergeEdit_ = ppCreateHiddenRichEdit(this);
    // Copied on every call, since LoadFromRTFStream may have raised the limit of the main edit in
    // the meantime.
    if (richEdit_) mergeEdit_->SetMaxLength(richEdit_->MaxLength());
    return mergeEdit_;
}

void TppCustomRichText::SetMailMerge(bool value) {
    mailMerge_ = value;
    LayoutChanged();
}

void TppCustomRichText::Reset() {
    inherited::Reset();
    if (richEdit_) richEdit_->Clear();
}

// --- generation ---------------------------------------------------------------------------------

void TppCustomRichText::PrepareMergeEdit() {
    // The tags are replaced in the copy, so a fresh copy is needed before each DoMailMerge;
    // otherwise the values of the previous record would remain and no tags would be left to
    // replace.
    if (!mailMerge_ || !richEdit_) return;
    GetActiveEdit()->Lines()->Assign(richEdit_->Lines());
}

void TppCustomRichText::DoMailMerge() {
    if (!mailMerge_) return;
    TCustomRichEdit* edit = GetActiveEdit();
    TppCustomReport* report = GetReport();
    TppDataPipeline* pipeline = report ? report->DataPipeline() : nullptr;
    // Field tags need the report's data pipeline and are skipped without one. The DBText tags are
    // merged in either case, with pipeline and report possibly null.
    if (pipeline) TppMailMerge::MergeFieldTags(edit, pipeline);
    TppMailMerge::MergeDBTextTags(edit, pipeline, report);
}

void TppCustomRichText::GenerateContent() {
    // Called for its effect, the result is dropped: through the virtual GetRichTextStream a
    // data-aware descendant reloads its text. This has to come before the merge copy is taken. It
    // also happens on continuation pages, so the positions carried over fit only if the reload and
    // the merge give the same text again.
    GetRichText();
    PrepareMergeEdit();
    DoMailMerge();
    TCustomRichEdit* edit = GetActiveEdit();
    if (!edit) return;
    // Only a stretching component in a parent of dynamic height is measured and split. Otherwise
    // the range starts at 0, covers the whole text and takes up the component's own height,
    // whatever the text needs.
    if (IsParentDynamic() && Stretch()) {
        GenerateRange(edit);
        return;
    }
    startCharPos_ = 0;
    endCharPos_ = edit->GetTextLen();
    SetSpaceUsed(mmHeight());
}

void TppCustomRichText::GenerateRange(TCustomRichEdit* edit) {
    // Read before anything below changes the flag: here it still tells whether the previous page
    // left text over.
    const bool continuing = OverFlow();
    // Continues right after the last character placed. If the first page took 0 to 399, this one
    // starts at 400.
    startCharPos_ = continuing ? endCharPos_ + 1 : 0;
    edit->SelectAll();
    // The selection covers the whole text, so this is the index of the last character, for example
    // 999 for 1000 characters, or -1 for an empty selection. It is the upper bound for the
    // measuring and is cut back below when the page ends first.
    endCharPos_ = edit->SelLength() - 1;

    TRichTextMeasure measure;
    // These values stand when there is no text to measure: an empty text counts as fitting.
    measure.Fits = true;
    measure.LastChar = endCharPos_;
    // Measuring in the printer's pixels gives the line breaks of the printed page; the rectangle
    // and the resulting height are converted with the same device.
    const TMeasureDevice device(GetPrinter());
    if (edit->GetTextLen() > 0) {
        const TRect& r = PrintRect();
        const TRect rect{
            device.ToPixels(r.Left, ppAxisHorizontal), device.ToPixels(r.Top, ppAxisVertical),
            device.ToPixels(r.Right, ppAxisHorizontal), device.ToPixels(r.Bottom, ppAxisVertical)};
        measure = TppRTFEngine::MeasureRange(edit, device.Canvas(), rect,
                                             TCharRange{startCharPos_, endCharPos_});
    }
    if (measure.Fits) {
        SetOverFlow(false);
        // With no character in the range the space used is left as it was.
        if (endCharPos_ >= 0) SetSpaceUsed(device.ToMM(measure.Height, ppAxisVertical));
        SetKeptTogether(false);
        return;
    }
    if (measure.LastChar < startCharPos_) {
        // Not even the range's first line fits here: nothing is placed and the next page
        // starts from the same character. A text that fits on no page is ended by the
        // stretchable's guard against pages without progress.
        endCharPos_ = startCharPos_ - 1;
        SetOverFlow(true);
        SetSpaceUsed(0);
        return;
    }
    endCharPos_ = measure.LastChar;
    SetOverFlow(true);
    SetSpaceUsed(device.ToMM(measure.Height, ppAxisVertical));
    // Only a text that has not started yet can move whole to the next page.
    if (!continuing && MustKeepTogether()) {
        // Gives back the space just claimed. With both positions at -1 and the overflow flag still
        // set, the next page starts at -1 + 1 = 0, the beginning of the text.
        SetSpaceUsed(0);
        SetKeptTogether(true);
        startCharPos_ = -1;
        endCharPos_ = -1;
    }
}

void TppCustomRichText::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    auto* rich = dynamic_cast<TppDrawRichText*>(command);
    if (!rich) return;
    const TRect& r = PrintRect();
    rich->SetColor(Color());
    rich->SetLeft(r.Left);
    rich->SetTop(r.Top);
    rich->SetHeight(r.Bottom - r.Top);
    rich->SetWidth(r.Right - r.Left);
    rich->SetStartCharPos(startCharPos_);
    rich->SetEndCharPos(endCharPos_);
    rich->SetTransparent(Transparent());
    // Takes the merged copy when mail merge is on. The command gets the whole text and the range
    // says which part to draw. Clearing first removes the text of an earlier fill, and the rewind
    // lets the next reader start at the beginning.
    if (TCustomRichEdit* edit = GetActiveEdit()) {
        rich->RichTextStream()->Clear();
        edit->Lines()->SaveToStream(*rich->RichTextStream());
        rich->RichTextStream()->SetPosition(0);
    }
}

// The stretchable's values stand at offsets of their own in this record.
void TppCustomRichText::WriteCacheFields(TppCacheRecord& record) const {
    // The inherited method writes its own layout into a scratch record, and the values are then
    // moved: 8 goes to 3, 9 goes to 8, and 0, 1 and 4 keep their places. Offset 2 holds
    // KeptTogether, and 12 and 16 hold the character range. ReadCacheFields has to undo exactly
    // these moves, so change the two together.
    TppCacheRecord base(ppCacheRecordSize::Stretchable);
    inherited::WriteCacheFields(base);
    record.SetBoolean(0, base.GetBoolean(0));
    record.SetBoolean(1, base.GetBoolean(1));
    record.SetBoolean(2, KeptTogether());
    record.SetBoolean(3, base.GetBoolean(8));
    record.SetInteger(4, base.GetInteger(4));
    record.SetBoolean(8, base.GetBoolean(9));
    record.SetInteger(12, startCharPos_);
    record.SetInteger(16, endCharPos_);
}

void TppCustomRichText::ReadCacheFields(const TppCacheRecord& record) {
    TppCacheRecord base(ppCacheRecordSize::Stretchable);
    base.SetBoolean(0, record.GetBoolean(0));
    base.SetBoolean(1, record.GetBoolean(1));
    base.SetBoolean(8, record.GetBoolean(3));
    base.SetInteger(4, record.GetInteger(4));
    base.SetBoolean(9, record.GetBoolean(8));
    inherited::ReadCacheFields(base);
    // Comes after the inherited read, so the value from this record's own offset stands whatever
    // that step sets.
    SetKeptTogether(record.GetBoolean(2));
    startCharPos_ = record.GetInteger(12);
    endCharPos_ = record.GetInteger(16);
}
