/*
 * Carries one page's part of a rich text and draws it on a printer or on a screen. The command
 * stores the whole RTF text with the first and last character to draw, and each drawing loads that
 * text into a temporary rich edit. Printer output goes straight to the canvas. Screen output is
 * laid out at the printer's resolution in a picture and scaled down or up to the target rectangle,
 * so both break lines alike. Comparing, copying and streaming all work on the same stored bytes.
 */
#include "report/components/richtext/drawrichtext.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "platform/richtext/richedit.h"
#include "platform/streaming/filer.h"
#include "report/components/richtext/richeditclass.h"
#include "report/components/richtext/rtfengine.h"
#include "report/components/textmeasurer.h"
#include "report/foundation/borders.h"
#include "report/foundation/drawingaids.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/foundation/units.h"
#include "report/model/devices/device.h"
#include "report/model/pages/page.h"

#include <QPainter>
#include <QScopeGuard>
#include <QtEndian>
#include <cmath>

// DataType's default has to agree with the value the constructor sets.
RL_DEFINE_CLASS(TppDrawRichText) {
    b.Property("Color", &TppDrawRichText::Color, &TppDrawRichText::SetColor, TypeInfoTColor());
    b.Property("DataType", &TppDrawRichText::DataType, &TppDrawRichText::SetDataType)
        .Default(dtBLOB);
    b.Property("StartCharPos", &TppDrawRichText::StartCharPos, &TppDrawRichText::SetStartCharPos);
    b.Property("EndCharPos", &TppDrawRichText::EndCharPos, &TppDrawRichText::SetEndCharPos);
    b.Property("Transparent", &TppDrawRichText::Transparent, &TppDrawRichText::SetTransparent)
        .Default(false);
}

TppDrawRichText::TppDrawRichText(TComponent* owner)
    : TppDrawCommand(owner), color_(clWhite), richTextStream_(new TMemoryStream) {
    SetDataType(dtBLOB);
}

void TppDrawRichText::BeforeDestruction() {
    inherited::BeforeDestruction();
    delete richTextStream_;
    richTextStream_ = nullptr;
}

void TppDrawRichText::Assign(TPersistent* source) {
    inherited::Assign(source);
    auto* other = dynamic_cast<TppDrawRichText*>(source);
    if (!other || other == this) return;
    color_ = other->color_;
    startCharPos_ = other->startCharPos_;
    endCharPos_ = other->endCharPos_;
    transparent_ = other->transparent_;
    richTextStream_->Clear();
    // Copies the bytes and not the pointer, since each command frees its own stream.
    richTextStream_->WriteByteArray(other->richTextStream_->Bytes());
    richTextStream_->SetPosition(0);
}

namespace {

// Lines of RTF text as the stream reads them: CR LF, LF or CR end a line.
QList<QByteArray> TextLines(const QByteArray& bytes) {
    // For "a", CR LF, "b", LF the result is "a" and "b": the pair counts as one break, and a break
    // at the very end adds no empty line. Two LF in a row do give an empty line between them.
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.append(bytes.mid(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.append(bytes.mid(start));
    return lines;
}

} // namespace

bool TppDrawRichText::RTFStreamsEqual(const TppDrawRichText* other) const {
    const QByteArray& a = richTextStream_->Bytes();
    const QByteArray& b = other->richTextStream_->Bytes();
    // The line comparison ignores which single character ends a line, so "a", CR, "b" equals "a",
    // LF, "b". The size test comes first and is strict: the same text with CR LF is one byte
    // longer and counts as different.
    return a.size() == b.size() && TextLines(a) == TextLines(b);
}

bool TppDrawRichText::IsEqual(const TppDrawCommand* other) const {
    const auto* r = dynamic_cast<const TppDrawRichText*>(other);
    // The text is compared last, after the cheap tests have ruled out most differences.
    return r && inherited::IsEqual(other) && color_ == r->color_ && endCharPos_ == r->endCharPos_ &&
           startCharPos_ == r->startCharPos_ && transparent_ == r->transparent_ &&
           RTFStreamsEqual(r);
}

void TppDrawRichText::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    // The stored form is a length of four bytes, little-endian on every platform, followed by that
    // many bytes of RTF. An empty text is written as length 0. Reader and writer have to keep the
    // same form.
    filer->DefineBinaryProperty(
        QStringLiteral("RTFStream"),
        [this](TStream& stream) {
            const auto damaged = [](const QString& why) {
                return EReadError(
                    QStringLiteral("TppDrawRichText.ReadRTFStream: the RTF text is damaged (%1).")
                        .arg(why));
            };
            if (stream.Size() - stream.Position() < 4) throw damaged(QStringLiteral("no length"));
            qint32 length = 0;
            stream.ReadBuffer(&length, 4);
            length = qFromLittleEndian(length);
            const qint64 present = stream.Size() - stream.Position();
            // Checked before the old text is cleared, so damaged data raises an error and leaves
            // the command's text as it was. A length of 10 with 6 bytes present fails here, and so
            // does a negative one.
            if (length < 0 || length > present)
                throw damaged(
                    QStringLiteral("%1 bytes announced, %2 present").arg(length).arg(present));
            richTextStream_->Clear();
            richTextStream_->WriteByteArray(stream.ReadByteArray(length));
            richTextStream_->SetPosition(0);
        },
        [this](TStream& stream) {
            const QByteArray& bytes = richTextStream_->Bytes();
            const qint32 length = qToLittleEndian(static_cast<qint32>(bytes.size()));
            stream.WriteBuffer(&length, 4);
            stream.WriteByteArray(bytes);
        },
        true);
}

TCharRange TppDrawRichText::Range() const {
    return TCharRange{startCharPos_, endCharPos_};
}

// The caller owns the edit; both drawing methods hold it in a TOwned.
TCustomRichEdit* TppDrawRichText::CreateLoadedRichEdit() const {
    TCustomRichEdit* edit = ppCreateRichEdit(nullptr);
    if (richTextStream_->Size() > 0) {
        // The limit is set before loading so that a long text is not cut. The stream's size in
        // bytes is enough, as the RTF includes the markup as well as the text.
        edit->SetMaxLength(static_cast<int>(richTextStream_->Size()));
        richTextStream_->SetPosition(0);
        try {
            edit->Lines()->LoadFromStream(*richTextStream_);
        } catch (...) {
            // Nobody else knows the edit yet, so it is freed here before the error goes on.
            edit->Free();
            throw;
        }
    }
    return edit;
}

bool TppDrawRichText::Draw(TppDevice* device) {
    // A screen device is a canvas device too: ask for it first.
    if (auto* screen = dynamic_cast<IppScreenDevice*>(device)) return DrawToScreen(screen);
    if (auto* printer = dynamic_cast<IppCanvasDevice*>(device)) return DrawToPrinter(printer);
    return false;
}

namespace {

// The border's line width in pixels at a resolution, halves to even.
int BorderPixels(const TppBorder* border, int ppi) {
    // The weight counts in points, 72 to the inch: 1 point at 600 pixels per inch gives 8.33, so 8
    // pixels, and 1.5 points at 120 give 2.5, which rounds to 2.
    return static_cast<int>(std::nearbyint(ppi * static_cast<double>(border->Weight()) / 72));
}

// Moves the bordered sides of rect inwards by the border's width, so text stays clear of
// the lines.
void ShrinkForBorder(const TppBorder* border, int ppiX, int ppiY, TRect& rect) {
    if (!border->Visible()) return;
    // Left and right move by the horizontal resolution, top and bottom by the vertical one, since
    // the two can differ. Sides without a line keep their place.
    const int horizontal = BorderPixels(border, ppiX);
    const int vertical = BorderPixels(border, ppiY);
    const TppBorderPositions sides = border->BorderPositions();
    if (sides.Contains(bpTop)) rect.Top += vertical;
    if (sides.Contains(bpLeft)) rect.Left += horizontal;
    if (sides.Contains(bpRight)) rect.Right -= horizontal;
    if (sides.Contains(bpBottom)) rect.Bottom -= vertical;
}

} // namespace

bool TppDrawRichText::DrawToPrinter(IppCanvasDevice* device) {
    TCanvas* canvas = device->GetCanvas();
    if (!canvas) return false;
    TOwned<TCustomRichEdit> edit(CreateLoadedRichEdit());
    TOwned<TFont> font(NewObject<TFont>());
    // Drawing the text may change the canvas's font, so a copy is kept and not a pointer. The
    // guard is declared after the copy and therefore runs before the copy is freed, also when an
    // error leaves the method.
    font->Assign(canvas->Font());
    auto restoreFont = qScopeGuard([&] { canvas->SetFont(font.get()); });

    // Has to come before GetDrawRect, which returns the position worked out here for this device.
    device->CalcDrawPosition(this);
    const TRect bounds = GetDrawRect();
    // rect shrinks to the area inside the border, while bounds keeps the full rectangle for
    // drawing the border at the end.
    TRect rect = bounds;
    if (transparent_) {
        canvas->SetCopyMode(cmSrcAnd);
    } else {
        canvas->SetCopyMode(cmSrcCopy);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(color_);
        // Filled before the border is taken off, so the colour reaches to the outer edge.
        canvas->FillRect(rect);
    }
    // From here on the brush is clear, so the text does not paint a background of its own over the
    // fill.
    canvas->Brush()->SetStyle(bsClear);
    ShrinkForBorder(Border(), canvas->PixelsPerInchX(), canvas->PixelsPerInchY(), rect);
    TppRTFEngine::DrawRichText(edit.get(), canvas, Range(), rect, canvas);
    if (Border()->Visible()) device->DrawBorder(this, bounds);
    return true;
}

bool TppDrawRichText::DrawToScreen(IppScreenDevice* device) {
    TCanvas* canvas = device->GetCanvas();
    if (!canvas) return false;
    TOwned<TCustomRichEdit> edit(CreateLoadedRichEdit());
    device->CalcDrawPosition(this);
    const TRect bounds = GetDrawRect();
    TppPrinter* printer = ppGetSharedPrinter();
    if (printer && Page() && Page()->PrinterSetup())
        printer->SetPrinterSetup(Page()->PrinterSetup());
    ppDrawRichTextScaled(canvas, bounds, edit.get(), Range(), Width(), Height(), color_,
                         transparent_, Border(), printer);
    // Drawn after the picture, which covers the whole of bounds and would otherwise hide the
    // lines.
    if (Border()->Visible()) device->DrawBorder(this, bounds);
    return true;
}

void ppDrawRichTextScaled(TCanvas* canvas, const TRect& bounds, TCustomRichEdit* edit,
                          const TCharRange& range, int width, int height, TColor color,
                          bool transparent, const TppBorder* border, TppPrinter* printer) {
    // The text is laid out as the printer lays it out, so the screen shows the lines
    // and page ranges the printer prints, then scaled to the rectangle.
    TCanvas* reference = printer ? ppGetPrinterCanvas(printer) : nullptr;
    TOwned<TCanvas> screen;
    if (!reference) {
        screen.reset(NewObject<TScreenCanvas>());
        reference = screen.get();
        // Cleared so that the unit and the conversions below follow the screen canvas as well.
        printer = nullptr;
    }
    const TppUnitType unit = printer ? utPrinterPixels : utScreenPixels;
    // The size in the reference device's pixels: 25400 thousandths of a millimetre is one inch, or
    // 600 pixels on a printer of 600 per inch.
    const int w = static_cast<int>(ppMMThousandthsToUnits(width, unit, 0, printer));
    const int h = static_cast<int>(ppMMThousandthsToUnits(height, unit, 1, printer));
    // Also protects the scale below from a division by zero.
    if (w <= 0 || h <= 0 || bounds.IsEmpty()) return;
    // The height comes before the width in this constructor.
    TppDeviceCompatibleCanvas picture(canvas, bounds.Height(), bounds.Width());
    // Fonts get their size at the reference resolution; the scale set below then brings them to
    // the size of the target.
    picture.SetPixelsPerInch(reference->PixelsPerInchX(), reference->PixelsPerInchY());
    if (!transparent) {
        picture.Brush()->SetStyle(bsSolid);
        picture.Brush()->SetColor(color);
        // Filled before the scale is set, because this rectangle is in the target's pixels and
        // would be scaled a second time afterwards.
        picture.FillRect(TRect{0, 0, bounds.Width(), bounds.Height()});
    }
    // Maps w by h onto the whole picture. With w at 600 and a target 96 pixels wide the factor is
    // 0.16. From here on coordinates are reference pixels, which is why the border is also shrunk
    // at the reference resolution.
    picture.Painter()->scale(static_cast<double>(bounds.Width()) / w,
                             static_cast<double>(bounds.Height()) / h);
    TRect rect{0, 0, w, h};
    if (border)
        ShrinkForBorder(border, reference->PixelsPerInchX(), reference->PixelsPerInchY(), rect);
    TppRTFEngine::DrawRichText(edit, &picture, range, rect, reference);
    // White lets the page show through a transparent text.
    const TCopyMode mode = canvas->CopyMode();
    canvas->SetCopyMode(transparent ? cmSrcAnd : cmSrcCopy);
    picture.RenderToDevice(bounds, canvas->CopyMode());
    // The caller's copy mode is put back, since the canvas is shared with whatever is drawn next.
    canvas->SetCopyMode(mode);
}

// --- TraTppDrawRichTextRTTI ----------------------------------------------------------------

RL_DEFINE_CLASS(TraTppDrawRichTextRTTI) {}

TClass TraTppDrawRichTextRTTI::DescribedClass() const {
    return TppDrawRichText::StaticClass();
}

bool TraTppDrawRichTextRTTI::GetPropDescription(TClass cls, const QString& name,
                                                TraPropDescription& desc) const {
    // The inherited lookup has to find the property first; only then is there a description to
    // adjust.
    if (!inherited::GetPropDescription(cls, name, desc)) return false;
    // A colour travels whole, as an integer, under its type's name.
    if (raSameName(name, "Color")) desc.EnumTypeName = QStringLiteral("TColor");
    return true;
}
