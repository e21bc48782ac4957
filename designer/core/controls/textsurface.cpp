/*
 * Provides a transparent image the size of the control, with a canvas whose coordinates are
 * measuring pixels and whose painter scales them down or up to the image. Callers convert their
 * positions with FromScreen and FromMM, draw on the canvas, and finish with DrawOn.
 */
#include "designer/core/controls/textsurface_p.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/components/textmeasurer.h"
#include "report/foundation/units.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

// FromMM reads unit_ and printer_, so those members must stay declared before width_ and height_.
// The minimum of 1 avoids an empty image and a division by zero in the scale.
TppTextSurface::TppTextSurface(TObject* printer, const TRect& bounds, int mmWidth, int mmHeight)
    : measurer_(ppCreateTextMeasurer(printer)), unit_(measurer_->Unit()),
      printer_(measurer_->Printer()), bounds_(bounds), width_(std::max(1, FromMM(mmWidth, 0))),
      height_(std::max(1, FromMM(mmHeight, 1))),
      image_(std::max(1, bounds.Width()), std::max(1, bounds.Height()),
             QImage::Format_ARGB32_Premultiplied) {
    // A new QImage has undefined pixels.
    image_.fill(Qt::transparent);
    TCanvas* measuring = measurer_->Canvas();
    const int ppiX = measuring->PixelsPerInchX();
    const int ppiY = measuring->PixelsPerInchY();
    canvas_.reset(NewObject<TCanvas>(&image_, ppiX, ppiY));
    // Text takes its point size at the measuring resolution, as it does when measured.
    const int size = canvas_->Font()->Size();
    // Changing the resolution alone would alter the point size, so the size is set again: 10
    // points are about 13 pixels at 96 per inch and 83 at 600.
    canvas_->Font()->SetPixelsPerInch(ppiY);
    canvas_->Font()->SetSize(size);
    // A box 2400 wide shown in 400 pixels gets a factor of 1/6.
    canvas_->Painter()->scale(static_cast<double>(image_.width()) / width_,
                              static_cast<double>(image_.height()) / height_);
}

TppTextSurface::~TppTextSurface() {
    // The painter lets go of the image before the image goes.
    canvas_->ReleaseHandle();
}

int TppTextSurface::FromMM(int thousandths, int axis) const {
    return static_cast<int>(
        std::nearbyint(ppMMThousandthsToUnits(thousandths, unit_, axis, printer_)));
}

// With 200 screen pixels for 1250 measuring pixels, 40 becomes 250. An empty control has no ratio,
// so the value passes through unchanged.
int TppTextSurface::FromScreen(int pixels, int axis) const {
    const int screen = axis == 0 ? bounds_.Width() : bounds_.Height();
    const int measuring = axis == 0 ? width_ : height_;
    if (screen <= 0) return pixels;
    return static_cast<int>(std::lround(static_cast<double>(pixels) * measuring / screen));
}

TRect TppTextSurface::FromScreen(const TRect& r) const {
    return TRect{FromScreen(r.Left, 0), FromScreen(r.Top, 1), FromScreen(r.Right, 0),
                 FromScreen(r.Bottom, 1)};
}

void TppTextSurface::DrawOn(TCanvas* target) {
    // Painting has to end before the image is read, so DrawOn belongs after the last drawing call.
    canvas_->ReleaseHandle();
    const TCopyMode mode = target->CopyMode();
    target->SetCopyMode(cmSrcCopy);
    target->DrawImage(bounds_, image_, TRect{0, 0, image_.width(), image_.height()});
    target->SetCopyMode(mode);
}
