/*
 * Gives tests an in-memory page to draw report commands on, at a printer's resolution or a zoomed
 * screen's, and measures the marks left there. For either device, CalcDrawPosition turns a
 * command's thousandths of a millimetre into the pixel rectangle it is drawn in, and DrawBorder
 * logs its rectangle as text in the page's borders. DarkBox and InkBox then find the extent of the
 * marks in an image.
 */
#include "image_devices.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/model/draw/drawcommand.h"

#include <cmath>

RL_DEFINE_CLASS(TImagePrinterDevice) {}
RL_DEFINE_CLASS(TImageScreenDevice) {}

namespace {

// The box starts inside out, so the first matching pixel sets all four sides. Right and bottom are
// exclusive: a lone pixel at (3, 4) gives 3, 4, 4, 5. Without a match the box stays inverted and a
// zero rectangle is returned.
template <class Test> TRect Box(const QImage& image, const TRect& area, Test test) {
    const TRect a = IntersectRect(area, TRect{0, 0, image.width(), image.height()});
    TRect box{a.Right, a.Bottom, a.Left, a.Top};
    for (int y = a.Top; y < a.Bottom; ++y)
        for (int x = a.Left; x < a.Right; ++x)
            if (test(image.pixel(x, y)))
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
    return box.IsEmpty() ? TRect{} : box;
}

} // namespace

TRect DarkBox(const QImage& image, const TRect& area) {
    return Box(image, area, [](QRgb p) { return qGray(p) < kDark; });
}

// The mask ignores alpha, and anything short of pure white counts, even the faint edge of a
// smoothed line.
TRect InkBox(const QImage& image) {
    return Box(image, TRect{0, 0, image.width(), image.height()},
               [](QRgb p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
}

int MMToPixels(int thousandths, double pixelsPerInch) {
    return static_cast<int>(std::lround(thousandths / 25400.0 * pixelsPerInch));
}

TImagePage::TImagePage(int width, int height, int pixelsPerInch)
    : image_(width, height, QImage::Format_RGB32),
      canvas_(std::make_unique<TCanvas>(&image_, pixelsPerInch, pixelsPerInch)),
      ppi_(pixelsPerInch) {
    image_.fill(Qt::white);
    canvas_->Font()->SetPixelsPerInch(pixelsPerInch);
}

// Defined here, where canvas.h makes TCanvas complete, as unique_ptr needs in order to delete it.
TImagePage::~TImagePage() = default;

QImage TImagePage::Image() {
    canvas_->ReleaseHandle();
    return image_;
}

namespace {

QString BorderCall(const TRect& r) {
    return QStringLiteral("border %1 %2 %3 %4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

// Rounds the edges rather than the size, so neighbours meet without a gap: at 96 per inch, one
// from 1000 to 2000 covers pixels 4 to 8 and the next starts at 8.
TRect PixelRect(const TppDrawCommand* c, double ppi) {
    return TRect{MMToPixels(c->Left(), ppi), MMToPixels(c->Top(), ppi),
                 MMToPixels(c->Left() + c->Width(), ppi), MMToPixels(c->Top() + c->Height(), ppi)};
}

} // namespace

TImagePrinterDevice::TImagePrinterDevice(int width, int height, int pixelsPerInch)
    : TppDevice(nullptr), page(width, height, pixelsPerInch) {}

void TImagePrinterDevice::CalcDrawPosition(TppDrawCommand* command) {
    command->SetDrawRect(PixelRect(command, page.PixelsPerInch()));
}

void TImagePrinterDevice::DrawBorder(TppDrawCommand*, const TRect& rect) {
    page.borders << BorderCall(rect);
}

TImageScreenDevice::TImageScreenDevice(int width, int height, double zoom)
    : TppDevice(nullptr), page(width, height, ScreenPixelsPerInch()), zoom_(zoom) {}

// Rounds twice, first to screen pixels and then after zooming. At 96 per inch and zoom 2, 2000
// becomes 8 and then 16, where a single rounding would give 15.
void TImageScreenDevice::CalcDrawPosition(TppDrawCommand* command) {
    const TRect r = PixelRect(command, ScreenPixelsPerInch());
    const auto zoomed = [&](int v) { return static_cast<int>(std::lround(v * zoom_)); };
    command->SetDrawRect(TRect{zoomed(r.Left), zoomed(r.Top), zoomed(r.Right), zoomed(r.Bottom)});
}

void TImageScreenDevice::DrawBorder(TppDrawCommand*, const TRect& rect) {
    page.borders << BorderCall(rect);
}
