/*
 * Draws pictures onto a canvas by way of QImage, either stretched directly or with white pixels
 * left out. ppPrintGraphic passes to ppPrintGraphicMasked, which renders the picture off screen at
 * its own size, derives a mask from it and hands both to ppTransparentStretchBlt. Routines that
 * change the target's copy mode put the earlier mode back when drawing is done.
 */
#include "report/foundation/drawingaids.h"

#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"

RL_DEFINE_CLASS(TppDeviceCompatibleCanvas) {}

// Height comes before width in the arguments. Each is raised to at least 1, because a QImage with
// a zero side is null and cannot be painted on. Without a device the screen's resolution is used.
TppDeviceCompatibleCanvas::TppDeviceCompatibleCanvas(TCanvas* device, int height, int width)
    : device_(device), image_(std::max(1, width), std::max(1, height), QImage::Format_RGB32) {
    image_.fill(Qt::white);
    const int ppiX = device ? device->PixelsPerInchX() : ScreenPixelsPerInch();
    const int ppiY = device ? device->PixelsPerInchY() : ScreenPixelsPerInch();
    SetDevice(&image_, ppiX, ppiY);
    // Text is measured as on the device: same point size at its vertical resolution.
    const int size = Font()->Size();
    Font()->SetPixelsPerInch(ppiY);
    Font()->SetSize(size);
}

TppDeviceCompatibleCanvas::~TppDeviceCompatibleCanvas() {
    // The painter must let go of the image before the image goes.
    ReleaseHandle();
}

// The reference is to this canvas's own image, so it lasts no longer than the canvas, and later
// drawing changes its pixels. Copy it to keep them.
const QImage& TppDeviceCompatibleCanvas::Image() {
    ReleaseHandle();
    return image_;
}

void TppDeviceCompatibleCanvas::RenderToDevice(const TRect& r, TCopyMode rop) {
    if (!device_) return;
    const TCopyMode saved = device_->CopyMode();
    device_->SetCopyMode(rop);
    const QImage& image = Image();
    device_->DrawImage(r, image, Rect(0, 0, image.width(), image.height()));
    device_->SetCopyMode(saved);
}

void ppStretchDIBits(TCanvas* canvas, const TRect& r, TGraphic* graphic, TCopyMode rop) {
    if (!canvas || !graphic || graphic->Empty()) return;
    const QImage image = graphic->ToImage();
    if (image.isNull()) return;
    const TCopyMode saved = canvas->CopyMode();
    canvas->SetCopyMode(rop);
    canvas->DrawImage(r, image, Rect(0, 0, image.width(), image.height()));
    canvas->SetCopyMode(saved);
}

// The AND pass must run before the XOR pass. For canvas D and picture P, a black mask pixel gives
// D AND 0 = 0, then 0 XOR P = P; a white one gives D, then D XOR 0 = D.
void ppTransparentStretchBlt(TCanvas* canvas, const TRect& r, const QImage& image,
                             const QImage& mask) {
    if (!canvas || image.isNull() || mask.isNull()) return;
    // Black where the picture shows, so XOR puts the picture on the cleared pixels.
    QImage work = image.convertToFormat(QImage::Format_RGB32);
    const QImage m = mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < work.height() && y < m.height(); ++y) {
        auto* w = reinterpret_cast<QRgb*>(work.scanLine(y));
        const auto* k = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < work.width() && x < m.width(); ++x)
            if ((k[x] & 0xFFFFFF) == 0xFFFFFF) w[x] = qRgb(0, 0, 0);
    }
    const TCopyMode saved = canvas->CopyMode();
    canvas->SetCopyMode(cmSrcAnd);
    canvas->DrawImage(r, m, Rect(0, 0, m.width(), m.height()));
    canvas->SetCopyMode(cmSrcInvert);
    canvas->DrawImage(r, work, Rect(0, 0, work.width(), work.height()));
    canvas->SetCopyMode(saved);
}

void ppPrintGraphicMasked(TCanvas* canvas, const TRect& r, TGraphic* graphic) {
    if (!canvas || !graphic || graphic->Empty()) return;
    const int width = graphic->Width();
    const int height = graphic->Height();
    // The off-screen canvas starts white, so parts the graphic leaves undrawn also count as
    // transparent.
    TOwned<TppDeviceCompatibleCanvas> colour(
        NewObject<TppDeviceCompatibleCanvas>(canvas, height, width));
    ppStretchDIBits(colour.get(), Rect(0, 0, width, height), graphic, cmSrcCopy);
    // The mask: white where the picture is white, black elsewhere.
    QImage mask = colour->Image().copy();
    for (int y = 0; y < mask.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(y));
        // Only exact white is masked out; a pixel of 0xFEFEFE still prints.
        for (int x = 0; x < mask.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == 0xFFFFFF ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
    canvas->Brush()->SetStyle(bsClear);
    ppTransparentStretchBlt(canvas, r, colour->Image(), mask);
}

// The copy mode is accepted but unnamed and has no effect.
void ppPrintGraphic(TCanvas* canvas, const TRect& r, TGraphic* graphic, TCopyMode) {
    ppPrintGraphicMasked(canvas, r, graphic);
}
