/*
 * Encodes the bar code's data into module patterns and has TppBarCodePainter measure or draw them.
 * Draw chooses the path by device: a canvas device gets the symbol painted directly at its own
 * resolution, a screen device gets a bitmap stretched into the position on the page. Both paths,
 * like measuring, go through EncodeAndPaint, because the patterns hold for one resolution only.
 * The steps share state: Paint uses the patterns left by the last Encode, and CanvasWidth and
 * CanvasHeight read the measures left by the last Paint.
 */
#include "report/components/barcode/drawbarcode.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/dialogs.h"
#include "report/components/barcode/barcodeencoder.h"
#include "report/components/textmeasurer.h"
#include "report/foundation/borders.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/foundation/units.h"
#include "report/model/devices/device.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <cmath>

// The defaults given here equal the initial values of the members in the header; change the two
// together.
RL_DEFINE_CLASS(TppDrawBarCode) {
    b.Property("Alignment", &TppDrawBarCode::Alignment, &TppDrawBarCode::SetAlignment)
        .Default(taLeftJustify);
    b.Property("AddOnCode", &TppDrawBarCode::AddOnCode, &TppDrawBarCode::SetAddOnCode);
    b.Property("AutoEncode", &TppDrawBarCode::AutoEncode, &TppDrawBarCode::SetAutoEncode)
        .Default(false);
    b.Property("AutoSize", &TppDrawBarCode::AutoSize, &TppDrawBarCode::SetAutoSize).Default(true);
    b.Property("AutoSizeFont", &TppDrawBarCode::AutoSizeFont, &TppDrawBarCode::SetAutoSizeFont)
        .Default(true);
    b.Property("BarCodeType", &TppDrawBarCode::BarCodeType, &TppDrawBarCode::SetBarCodeType);
    b.Property("BarColor", &TppDrawBarCode::BarColor, &TppDrawBarCode::SetBarColor,
               TypeInfoTColor());
    b.Property("BarWidth", &TppDrawBarCode::BarWidth, &TppDrawBarCode::SetBarWidth);
    b.Property("BearerBars", &TppDrawBarCode::BearerBars, &TppDrawBarCode::SetBearerBars)
        .Default(false);
    b.Property("CalcCheckDigit", &TppDrawBarCode::CalcCheckDigit,
               &TppDrawBarCode::SetCalcCheckDigit)
        .Default(true);
    b.Property("CodeOK", &TppDrawBarCode::CodeOK, &TppDrawBarCode::SetCodeOK).Default(true);
    b.Property("Color", &TppDrawBarCode::Color, &TppDrawBarCode::SetColor, TypeInfoTColor());
    b.Property("Data", &TppDrawBarCode::Data, &TppDrawBarCode::SetData);
    b.Property("Font", &TppDrawBarCode::Font, &TppDrawBarCode::SetFont);
    b.Property("Orientation", &TppDrawBarCode::Orientation, &TppDrawBarCode::SetOrientation)
        .Default(orLeftToRight);
    b.Property("PrintHumanReadable", &TppDrawBarCode::PrintHumanReadable,
               &TppDrawBarCode::SetPrintHumanReadable)
        .Default(true);
    b.Property("Transparent", &TppDrawBarCode::Transparent, &TppDrawBarCode::SetTransparent)
        .Default(false);
    b.Property("WideBarRatio", &TppDrawBarCode::WideBarRatio, &TppDrawBarCode::SetWideBarRatio);
}

TppDrawBarCode::TppDrawBarCode(TComponent* owner) : TppDrawCommand(owner), font_(new TFont) {}

void TppDrawBarCode::BeforeDestruction() {
    inherited::BeforeDestruction();
    FreeAndNil(font_);
}

void TppDrawBarCode::SetFont(TFont* value) {
    // A null font leaves the present one as it is. The font object is never exchanged, so a
    // pointer from Font() holds until destruction.
    if (value) font_->Assign(value);
}

void TppDrawBarCode::Assign(TPersistent* source) {
    inherited::Assign(source);
    auto* other = dynamic_cast<TppDrawBarCode*>(source);
    // Another kind of source has given its inherited part by now. Patterns, measures, the shown
    // message and the busy flag are not copied below, so the copy has to be encoded before it is
    // painted.
    if (!other) return;
    alignment_ = other->alignment_;
    addOnCode_ = other->addOnCode_;
    autoEncode_ = other->autoEncode_;
    autoSize_ = other->autoSize_;
    autoSizeFont_ = other->autoSizeFont_;
    barCodeType_ = other->barCodeType_;
    barColor_ = other->barColor_;
    barWidth_ = other->barWidth_;
    bearerBars_ = other->bearerBars_;
    calcCheckDigit_ = other->calcCheckDigit_;
    codeOK_ = other->codeOK_;
    color_ = other->color_;
    data_ = other->data_;
    font_->Assign(other->font_);
    orientation_ = other->orientation_;
    printHumanReadable_ = other->printHumanReadable_;
    transparent_ = other->transparent_;
    wideBarRatio_ = other->wideBarRatio_;
}

bool TppDrawBarCode::Vertical() const {
    return orientation_ == orTopToBottom || orientation_ == orBottomToTop;
}

int TppDrawBarCode::CanvasWidth() const {
    // A symbol 200 pixels long and 50 high covers 50 by 200 on the canvas when it is vertical.
    return Vertical() ? measures_.Height : measures_.Width;
}

int TppDrawBarCode::CanvasHeight() const {
    return Vertical() ? measures_.Width : measures_.Height;
}

void TppDrawBarCode::ReportError(const QString& message) {
    if (!busy_) MessageDlg(message, mtInformation, {mbOK});
}

void TppDrawBarCode::Encode(int resolution) {
    // The encoders work on this copy of the settings. Only Data and CodeOK are taken back from it,
    // so the other settings stay as they were set.
    TppBarCodeSymbol symbol;
    symbol.BarCodeType = barCodeType_;
    symbol.Data = data_;
    symbol.AddOnCode = addOnCode_;
    symbol.AutoEncode = autoEncode_;
    symbol.CalcCheckDigit = calcCheckDigit_;
    symbol.BarWidth = barWidth_;
    symbol.WideBarRatio = wideBarRatio_;
    symbol.CodeOK = codeOK_;
    const TppBarCodeEncoding data = TppBarCodeEncoder::EncodeData(symbol, resolution);
    const TppBarCodeEncoding addOn = TppBarCodeEncoder::EncodeAddOn(symbol, resolution);
    pattern_ = data.Pattern;
    addOn_ = addOn.Pattern;
    data_ = symbol.Data;
    // Only what holds on every device is kept in the command: a page drawn on the screen
    // and then printed decides again at the printer's resolution.
    codeOK_ = symbol.CodeOK;
    fits_ = !data.TooWide && !addOn.TooWide;
    // One message for one symbol, and a repaint does not show it again.
    const QString& error = data.Error.isEmpty() ? addOn.Error : data.Error;
    if (!error.isEmpty() && error != shownError_) {
        // Recorded before the box opens, so an encoding that runs meanwhile does not open a second
        // one. A message dropped while busy is not recorded and can still be shown later.
        if (!busy_) shownError_ = error;
        ReportError(error);
    }
}

void TppDrawBarCode::Paint(TCanvas* canvas, int x, int y, int ppiX, int ppiY, bool draw) {
    // The measures are replaced with or without draw, so a measuring pass is enough before the
    // sizes are read.
    measures_ = TppBarCodePainter(*this).Paint(canvas, x, y, ppiX, ppiY, draw);
}

void TppDrawBarCode::EncodeAndPaint(TCanvas* canvas, int x, int y, int ppiX, int ppiY, bool draw) {
    // Pattern widths are pixels along the symbol, which runs down the page when vertical. On a
    // printer of 600 by 1200 pixels per inch a vertical symbol is encoded at 1200.
    Encode(Vertical() ? ppiY : ppiX);
    Paint(canvas, x, y, ppiX, ppiY, draw);
}

void TppDrawBarCode::Measure(TppPrinter* printer) {
    TCanvas* canvas = ppGetPrinterCanvas(printer ? printer : ppGetSharedPrinter());
    // Declared outside the branch so that the screen canvas lives until the measuring is done.
    TOwned<TCanvas> screen;
    int ppiX = 0;
    int ppiY = 0;
    if (canvas) {
        ppiX = canvas->PixelsPerInchX();
        ppiY = canvas->PixelsPerInchY();
    } else {
        screen.reset(NewObject<TScreenCanvas>());
        canvas = screen.get();
        ppiX = ppiY = ScreenPixelsPerInch();
    }
    EncodeAndPaint(canvas, 0, 0, ppiX, ppiY, false);
    // In the pixels measured: the printer's are its canvas's.
    SetWidth(ppPixelsToMMThousandths(static_cast<float>(CanvasWidth()), ppiX));
    // Each side is converted at its own axis's resolution: 600 pixels are an inch at 600 pixels
    // per inch but half an inch at 1200.
    SetHeight(ppPixelsToMMThousandths(static_cast<float>(CanvasHeight()), ppiY));
}

void TppDrawBarCode::PaintOnCanvas(TCanvas* canvas) {
    if (!canvas) return;
    // With draw false the canvas serves for measuring only; the result is read from the measures.
    EncodeAndPaint(canvas, 0, 0, canvas->PixelsPerInchX(), canvas->PixelsPerInchY(), false);
}

bool TppDrawBarCode::Draw(TppDevice* device) {
    // The screen interface is tested first, so a device that had both would take the bitmap path.
    if (auto* screen = dynamic_cast<IppScreenDevice*>(device)) return DrawToScreen(screen);
    if (auto* printer = dynamic_cast<IppCanvasDevice*>(device)) return DrawToPrinter(printer);
    return false;
}

namespace {

// The border's line width in pixels at a resolution.
int BorderWidth(const TppBorder* border, double pixelsPerInch) {
    // The weight counts in points, 72 to the inch: weight 1 at 600 pixels per inch is 8.33,
    // rounded to 8. A thin line can round to 0 at screen resolution.
    return static_cast<int>(std::nearbyint(pixelsPerInch * border->Weight() / 72));
}

bool HasSide(const TppBorder* border, TppBorderPositionType side) {
    // An invisible border has no sides, so it takes no room from the symbol.
    return border->Visible() && border->BorderPositions().Contains(side);
}

} // namespace

bool TppDrawBarCode::DrawToPrinter(IppCanvasDevice* device) {
    TCanvas* canvas = device ? device->GetCanvas() : nullptr;
    if (!canvas) return false;
    // Encoder messages would stop the print job.
    const QScopedValueRollback<bool> busy(busy_, true);
    const int ppiX = canvas->PixelsPerInchX();
    const int ppiY = canvas->PixelsPerInchY();
    // The position has to be calculated for this device before the rectangle is read.
    device->CalcDrawPosition(this);
    const TRect rect = GetDrawRect();
    // The symbol starts inside the left and top lines. With the rectangle's left at 100 and a line
    // of 8 pixels, it starts at 108.
    const int x = rect.Left + (HasSide(Border(), bpLeft) ? BorderWidth(Border(), ppiX) : 0);
    const int y = rect.Top + (HasSide(Border(), bpTop) ? BorderWidth(Border(), ppiY) : 0);
    EncodeAndPaint(canvas, x, y, ppiX, ppiY, true);
    if (Border()->Visible()) device->DrawBorder(this, rect);
    return true;
}

bool TppDrawBarCode::DrawToScreen(IppScreenDevice* device) {
    TCanvas* canvas = device ? device->GetCanvas() : nullptr;
    if (!canvas) return false;
    // The screen device draws pages of a report being printed to the preview: a box there
    // would come up over the progress of every page. The designer said it when the data
    // was typed.
    const QScopedValueRollback<bool> busy(busy_, true);
    // Encoding uses the unzoomed screen resolution; the zoom comes in only when the bitmap is
    // stretched.
    const int ppi = ScreenPixelsPerInch();
    // This first pass only measures, because the bitmap needs its size before anything can be
    // painted into it.
    EncodeAndPaint(canvas, 0, 0, ppi, ppi, false);
    const int width = CanvasWidth();
    const int height = CanvasHeight();
    // Only a damaged command measures more than any screen shows: it shows nothing.
    constexpr int largest = 32767;
    if (width > largest || height > largest) return false;
    SetDrawRect(TRect{0, 0, width, height});

    TOwned<TBitmap> bitmap(NewObject<TBitmap>());
    bitmap->SetSize(width, height);
    // A symbol without extent leaves nothing to paint, but the border below is still drawn.
    if (!bitmap->Empty()) {
        bitmap->Canvas()->SetPixelsPerInch(ppi, ppi);
        // The patterns of the measuring pass are used again, so the picture fits the size just
        // measured.
        Paint(bitmap->Canvas(), 0, 0, ppi, ppi, true);
    }

    device->CalcDrawPosition(this);
    const TRect rect = GetDrawRect();
    TRect target = rect;
    if (Border()->Visible()) {
        // The rectangle is in zoomed pixels, so the line width is too: weight 1 at 96 pixels per
        // inch and zoom 2 is 192 / 72 = 2.67, rounded to 3.
        const int border = BorderWidth(Border(), ppi * device->HorizontalZoom());
        if (HasSide(Border(), bpTop)) target.Top += border;
        // Right and bottom stay in place, so the picture is squeezed into the rest: a rectangle
        // 200 wide with a left line of 3 leaves 197.
        if (HasSide(Border(), bpLeft)) target.Left += border;
    }
    {
        // A transparent symbol only darkens the page under its bars.
        const TCopyMode mode = canvas->CopyMode();
        // The canvas belongs to the device, so its copy mode is put back at the end of this block,
        // before the border is drawn, and also when the stretching throws.
        auto restore = qScopeGuard([&] { canvas->SetCopyMode(mode); });
        canvas->SetCopyMode(transparent_ ? cmSrcAnd : cmSrcCopy);
        canvas->StretchDraw(target, bitmap.get());
    }
    // The border goes around the full rectangle, not the reduced target, and is drawn last so that
    // the picture cannot cover it.
    if (Border()->Visible()) device->DrawBorder(this, rect);
    return true;
}
