/*
 * Draws lines, shapes, images and text through a QPainter, following the platform's pen, brush,
 * font and raster operation rules. Painter() supplies the target: an external painter if one is
 * set, otherwise the canvas's own, begun on the device at first use and kept open until
 * ReleaseHandle. The clip and the pen position are kept in the canvas, so they outlast a painter,
 * and the clip is put on the next one. Text is split into pieces by RunLayout, for measuring and
 * drawing alike, so widths agree. Drawing that changes the composition mode sets it back to
 * SourceOver, on which later drawing relies.
 */
#include "platform/graphics/canvas.h"

#include "platform/core/exceptions.h"
#include "platform/graphics/graphic.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygon>
#include <QRawFont>
#include <QScopeGuard>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

QRect ToQRect(const TRect& r) {
    // Right and Bottom are exclusive: a rectangle from 10 to 20 covers the pixels 10 to 19, a
    // width of 10.
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// Puts the corners in order, so callers may pass them in any direction.
TRect Normalized(int x1, int y1, int x2, int y2) {
    return Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

QPainter::CompositionMode PenModeComposition(TPenMode mode) {
    switch (mode) {
    case pmNot:
        return QPainter::RasterOp_NotDestination;
    case pmNotCopy:
        return QPainter::RasterOp_NotSource;
    case pmMergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge:
        return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask:
        return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor:
        return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
        return QPainter::RasterOp_NotSourceXorDestination;
    // Black and White need no raster operation for outlines, because ApplyPen replaces the pen's
    // colour instead.
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

Qt::BrushStyle QtBrushStyle(TBrushStyle style) {
    switch (style) {
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

QImage* AsImage(QPaintDevice* device) {
    // Pixels can be read only from a QImage; for other devices the answer is null and callers do
    // without.
    return device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
}

bool IsTextControl(QChar c) {
    return c.unicode() < 32 && c != QLatin1Char('\t');
}

// Text pieces placed from the start of a run.
struct Piece {
    int X = 0;
    QString Text;
    // Shaped once: measured, then drawn from the same glyphs.
    std::shared_ptr<QTextLayout> Shaped;
};

} // namespace

// The painting state and the font cache. The canvas never ends the external painter, only its own.
struct TCanvas::Data {
    QPaintDevice* device = nullptr;
    QPainter painter;
    // A painter begun by someone else (a printer's page); drawing goes through it.
    QPainter* external = nullptr;
    // Unlike Painter(), this never begins a painter, so a clip can be changed without opening the
    // device.
    QPainter* Active() { return external ? external : (painter.isActive() ? &painter : nullptr); }
    // Zero means that no resolution was given and the device is asked for it.
    int ppiX = 0;
    int ppiY = 0;
    // While false, qfont and metrics are out of date; GetTextMetrics rebuilds them.
    bool fontValid = false;
    QFont qfont;
    std::unique_ptr<QFontMetrics> metrics;
    // Pixels to spread over breakCount blanks; a count of zero turns justification off.
    int breakExtra = 0;
    int breakCount = 0;
};

RL_DEFINE_CLASS(TCanvas) {
    b.Property("Brush", &TCanvas::Brush, &TCanvas::SetBrush);
    b.Property("CopyMode", &TCanvas::CopyMode, &TCanvas::SetCopyMode).Default(cmSrcCopy);
    b.Property("Font", &TCanvas::Font, &TCanvas::SetFont);
    b.Property("Pen", &TCanvas::Pen, &TCanvas::SetPen);
}

TCanvas::TCanvas()
    : d_(std::make_unique<Data>()), font_(NewObject<TFont>()), pen_(NewObject<TPen>()),
      brush_(NewObject<TBrush>()) {
    // Only the font has derived data to drop when it changes. Pen and brush are read afresh for
    // each drawing.
    font_->OnChange = TNotifyEvent(this, &TCanvas::ToolChanged);
}

TCanvas::TCanvas(QPaintDevice* device, int ppiX, int ppiY) : TCanvas() {
    SetDevice(device, ppiX, ppiY);
}

TCanvas::~TCanvas() {
    if (d_->painter.isActive()) d_->painter.end();
    font_->Free();
    pen_->Free();
    brush_->Free();
}

void TCanvas::SetDevice(QPaintDevice* device, int ppiX, int ppiY) {
    // The painter must be ended while its old device is still the current one.
    ReleaseHandle();
    d_->external = nullptr;
    d_->device = device;
    d_->ppiX = ppiX;
    d_->ppiY = ppiY;
}

QPaintDevice* TCanvas::Device() {
    if (d_->external) return d_->external->device();
    // Without a set device, GetDevice is asked on each call, so a derived canvas can supply its
    // own.
    return d_->device ? d_->device : GetDevice();
}

void TCanvas::SetPainter(QPainter* painter, int ppiX, int ppiY) {
    // Setting the same painter again leaves its resolution and clip untouched.
    if (painter == d_->external) return;
    // The canvas's own painter is closed first, so drawing never has two painters open at once.
    if (d_->painter.isActive()) d_->painter.end();
    d_->external = painter;
    if (painter) {
        d_->ppiX = ppiX;
        d_->ppiY = ppiY;
        // The incoming painter may carry a clip of its own; it is replaced by the canvas's clip or
        // switched off.
        if (clip_.Active)
            painter->setClipRect(ToQRect(clip_.Rect));
        else
            painter->setClipping(false);
    }
}

QPainter* TCanvas::ExternalPainter() const {
    return d_->external;
}

bool TCanvas::HandleAllocated() const {
    return d_->external || d_->painter.isActive();
}

QPainter* TCanvas::Painter() {
    if (d_->external) return d_->external;
    // Begins on first use. A missing device and a failed begin both raise EInvalidOperation, so
    // callers never get a null painter.
    if (!d_->painter.isActive()) {
        QPaintDevice* device = Device();
        if (!device || !d_->painter.begin(device))
            throw EInvalidOperation(QStringLiteral("Canvas does not allow drawing"));
        // A newly begun painter has no clip, so the one kept in the canvas is put back.
        if (clip_.Active) d_->painter.setClipRect(ToQRect(clip_.Rect));
    }
    return &d_->painter;
}

void TCanvas::ReleaseHandle() {
    // The next drawing begins a new painter through Painter(). An external painter is left
    // running.
    if (d_->painter.isActive()) d_->painter.end();
}

int TCanvas::PixelsPerInchX() const {
    if (d_->ppiX > 0) return d_->ppiX;
    // The cast is needed because Device() is not const: it may call GetDevice.
    QPaintDevice* device = const_cast<TCanvas*>(this)->Device();
    return device ? device->logicalDpiX() : ScreenPixelsPerInch();
}

int TCanvas::PixelsPerInchY() const {
    if (d_->ppiY > 0) return d_->ppiY;
    QPaintDevice* device = const_cast<TCanvas*>(this)->Device();
    return device ? device->logicalDpiY() : ScreenPixelsPerInch();
}

void TCanvas::SetPixelsPerInch(int ppiX, int ppiY) {
    d_->ppiX = ppiX;
    d_->ppiY = ppiY;
}

void TCanvas::ToolChanged(TObject*) {
    // The flag is cleared before FontChanged runs, so anything measured from there already uses
    // the new font.
    d_->fontValid = false;
    FontChanged();
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

bool TCanvas::PenVisible() const {
    return pen_->Style() != psClear && pen_->Mode() != pmNop;
}

// Pen, brush and raster operation for lines (forShape: outlines of closed figures).
void TCanvas::ApplyPen(bool forShape) {
    QPainter* p = Painter();
    // The composition mode is not set on this path; shapes that still fill must set it themselves.
    if (!PenVisible()) {
        p->setPen(Qt::NoPen);
        return;
    }
    QColor color = ColorToQColor(pen_->Color());
    if (pen_->Mode() == pmBlack) color = Qt::black;
    if (pen_->Mode() == pmWhite) color = Qt::white;
    QPen pen(color);
    const int width = pen_->Width();
    if (width <= 1) {
        // Width 0 is a cosmetic pen in Qt: one device pixel wide under any scaling.
        pen.setWidth(0);
        // Cosmetic lines with flat ends leave out their last pixel.
        pen.setCapStyle(Qt::FlatCap);
        switch (pen_->Style()) {
        case psDash:
            pen.setStyle(Qt::DashLine);
            break;
        case psDot:
            pen.setStyle(Qt::DotLine);
            break;
        case psDashDot:
            pen.setStyle(Qt::DashDotLine);
            break;
        case psDashDotDot:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        default:
            break;
        }
    } else {
        // Wide pens are solid with round ends, as the platform's cosmetic styles are.
        pen.setWidth(width);
        // Closed figures get sharp mitred corners. Separate lines get round ends, which also close
        // the gap where two LineTo segments meet at an angle.
        pen.setCapStyle(forShape ? Qt::SquareCap : Qt::RoundCap);
        pen.setJoinStyle(forShape ? Qt::MiterJoin : Qt::RoundJoin);
    }
    p->setPen(pen);
    // The mode stays on the painter after this call, so the caller has to return it to SourceOver
    // when it has drawn.
    p->setCompositionMode(PenModeComposition(pen_->Mode()));
}

void TCanvas::ApplyBrush() {
    QPainter* p = Painter();
    // A clear brush must be set explicitly, or the painter would go on filling with the previous
    // one.
    if (brush_->Style() == bsClear) {
        p->setBrush(Qt::NoBrush);
        return;
    }
    // With a hatch style only the lines take the colour; the gaps let the background through.
    p->setBrush(QBrush(ColorToQColor(brush_->Color()), QtBrushStyle(brush_->Style())));
}

void TCanvas::MoveTo(int x, int y) {
    penPos_ = Point(x, y);
}

void TCanvas::LineTo(int x, int y) {
    Changing();
    QPainter* p = Painter();
    // A line to the current position draws nothing, but the position and both notifications are
    // still handled.
    if (PenVisible() && penPos_ != Point(x, y)) {
        ApplyPen(false);
        // Thin lines use whole coordinates. Wide ones move by half a pixel so their axis runs
        // through pixel centres: (10, 20) becomes (10.5, 20.5).
        if (pen_->Width() <= 1)
            p->drawLine(QPoint(penPos_.X, penPos_.Y), QPoint(x, y));
        else
            p->drawLine(QPointF(penPos_.X + 0.5, penPos_.Y + 0.5), QPointF(x + 0.5, y + 0.5));
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    penPos_ = Point(x, y);
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.empty()) return;
    // The segments are drawn by LineTo, which moves the pen position, so it is saved here and put
    // back at the end. Each segment sends its own notifications.
    const TPoint saved = penPos_;
    penPos_ = points.front();
    for (std::size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].X, points[i].Y);
    penPos_ = saved;
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    if (points.size() < 2) return;
    Changing();
    QPainter* p = Painter();
    QPolygon poly;
    for (const TPoint& pt : points)
        poly << QPoint(pt.X, pt.Y);
    // Fill and outline are two passes, the fill first and without a pen, so the outline lies on
    // top.
    if (brush_->Style() != bsClear) {
        p->setPen(Qt::NoPen);
        ApplyBrush();
        // The pen's mode governs the fill as well, and ApplyBrush does not set it.
        p->setCompositionMode(PenModeComposition(pen_->Mode()));
        // With the odd-even rule, areas a self-crossing outline encloses twice stay unfilled.
        p->drawPolygon(poly, Qt::OddEvenFill);
    }
    if (PenVisible()) {
        ApplyPen(true);
        p->setBrush(Qt::NoBrush);
        if (pen_->Width() <= 1)
            p->drawPolygon(poly);
        else
            p->drawPolygon(QPolygonF(poly).translated(0.5, 0.5));
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const TRect r = Normalized(x1, y1, x2, y2);
    if (r.IsEmpty()) return;
    Changing();
    QPainter* p = Painter();
    const int w = std::max(1, pen_->Width());
    const bool pen = PenVisible();
    // A one-pixel pen lies wholly inside the box anyway, so it is treated like an inside frame.
    const bool inside = pen_->Style() == psInsideFrame || w == 1;
    // The fill stops where the outline starts, so raster modes touch each pixel once.
    const int inset = pen ? (inside ? w : (w + 1) / 2) : 0;
    if (brush_->Style() != bsClear) {
        // With a box from 0 to 10 and a pen of 3, an inside frame insets by 3 and fills 3 to 7; a
        // centred pen insets by (3 + 1) / 2 = 2 and fills 2 to 8.
        const TRect inner = Rect(r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset);
        if (!inner.IsEmpty()) {
            p->setPen(Qt::NoPen);
            ApplyBrush();
            p->setCompositionMode(PenModeComposition(pen_->Mode()));
            p->drawRect(ToQRect(inner));
        }
    }
    if (pen) {
        ApplyPen(true);
        p->setBrush(Qt::NoBrush);
        // Qt's thin outline reaches one pixel past the given size, so a box 10 wide is drawn with
        // width 9 and touches columns 0 and 9. An inside frame moves its axis inward by half the
        // pen: a pen of 4 in a box from 0 to 20 runs along 2 and 18. A centred pen runs along the
        // centres of the edge pixels.
        if (w == 1)
            p->drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
        else if (inside)
            p->drawRect(QRectF(r.Left + w / 2.0, r.Top + w / 2.0, r.Width() - w, r.Height() - w));
        else
            p->drawRect(QRectF(r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1));
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    const TRect r = Normalized(x1, y1, x2, y2);
    if (r.IsEmpty()) return;
    Changing();
    QPainter* p = Painter();
    const QRectF box(r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1);
    // x3 and y3 are the full width and height of the corner ellipse, limited to the box and then
    // halved: 40 in a box 20 wide gives a radius of 10.
    const double rx = std::min(std::abs(x3), r.Width()) / 2.0;
    const double ry = std::min(std::abs(y3), r.Height()) / 2.0;
    if (PenVisible())
        ApplyPen(true);
    else
        p->setPen(Qt::NoPen);
    ApplyBrush();
    // ApplyPen sets the mode only for a visible pen, so a fill without outline needs it set here.
    if (!PenVisible()) p->setCompositionMode(PenModeComposition(pen_->Mode()));
    // Fill and outline go out in one call here, both under the same composition mode.
    p->drawRoundedRect(box, rx, ry);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    const TRect r = Normalized(x1, y1, x2, y2);
    if (r.IsEmpty()) return;
    Changing();
    QPainter* p = Painter();
    if (PenVisible())
        ApplyPen(true);
    else
        p->setPen(Qt::NoPen);
    ApplyBrush();
    if (!PenVisible()) p->setCompositionMode(PenModeComposition(pen_->Mode()));
    // The box shrinks by half a pixel on each side, so the outline's axis passes through the
    // centres of the edge pixels.
    p->drawEllipse(QRectF(r.Left + 0.5, r.Top + 0.5, r.Width() - 1, r.Height() - 1));
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    Changed();
}

void TCanvas::FillRect(const TRect& r) {
    // Only the brush counts here: neither the pen nor its mode affects the result.
    if (r.IsEmpty() || brush_->Style() == bsClear) return;
    Changing();
    QPainter* p = Painter();
    p->fillRect(ToQRect(r), QBrush(ColorToQColor(brush_->Color()), QtBrushStyle(brush_->Style())));
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    // The frame takes the brush's colour, not the pen's, and is one pixel wide whatever the pen's
    // width.
    if (r.IsEmpty() || brush_->Style() == bsClear) return;
    Changing();
    QPainter* p = Painter();
    const QBrush brush(ColorToQColor(brush_->Color()), QtBrushStyle(brush_->Style()));
    p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), brush);
    // Bottom is exclusive, so the last row inside the rectangle is Bottom - 1; the same holds for
    // Right.
    p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), brush);
    p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), brush);
    p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), brush);
    Changed();
}

TColor TCanvas::Pixel(int x, int y) {
    QImage* image = AsImage(Device());
    // clNone stands for a position outside the image and for a device whose pixels cannot be read.
    if (!image || !image->valid(x, y)) return clNone;
    return QColorToColor(QColor(image->pixel(x, y)));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    Changing();
    // Goes through the painter, so the clip applies and devices other than images work too.
    Painter()->fillRect(QRect(x, y, 1, 1), ColorToQColor(color));
    Changed();
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
    QImage* image = AsImage(Device());
    // The search has to read pixels, so other devices are left unchanged.
    if (!image || !image->valid(x, y) || brush_->Style() == bsClear) return;
    TRect bounds = Rect(0, 0, image->width(), image->height());
    // The search is held to the clip: it neither starts outside nor spreads through pixels beyond
    // it.
    if (clip_.Active) bounds = IntersectRect(bounds, clip_.Rect);
    if (!bounds.Contains(Point(x, y))) return;
    Changing();
    // Alpha is masked off, so only red, green and blue are compared.
    const QRgb want = ColorToQColor(color).rgb() & 0xFFFFFF;
    auto fillable = [&](int px, int py) {
        const bool same = (image->pixel(px, py) & 0xFFFFFF) == want;
        // With fsSurface the area of the given colour is filled; otherwise that colour is the
        // border and everything up to it is filled.
        return style == fsSurface ? same : !same;
    };
    if (!fillable(x, y)) return;
    const int w = bounds.Width();
    const int h = bounds.Height();
    std::vector<unsigned char> mask(static_cast<std::size_t>(w) * h, 0);
    auto at = [&](int px, int py) -> unsigned char& {
        // The mask has one byte per pixel, row by row from the corner of bounds. With bounds at
        // (10, 5) and 100 wide, pixel (12, 6) is at 1 * 100 + 2 = 102.
        return mask[static_cast<std::size_t>(py - bounds.Top) * w + (px - bounds.Left)];
    };
    // An explicit stack instead of recursion, so a large area cannot exhaust the call stack.
    std::vector<TPoint> stack{Point(x, y)};
    while (!stack.empty()) {
        const TPoint seed = stack.back();
        stack.pop_back();
        // A pixel can be pushed several times before its row is reached; repeats are dropped here.
        if (at(seed.X, seed.Y) || !fillable(seed.X, seed.Y)) continue;
        int left = seed.X;
        while (left > bounds.Left && !at(left - 1, seed.Y) && fillable(left - 1, seed.Y))
            --left;
        int right = seed.X;
        while (right + 1 < bounds.Right && !at(right + 1, seed.Y) && fillable(right + 1, seed.Y))
            ++right;
        // The whole run is marked at once, and fillable pixels above and below become new seeds.
        // The image is not changed until the search is over, so fillable keeps testing the
        // original colours.
        for (int px = left; px <= right; ++px) {
            at(px, seed.Y) = 1;
            for (int dy : {-1, 1}) {
                const int ny = seed.Y + dy;
                if (ny >= bounds.Top && ny < bounds.Bottom && !at(px, ny) && fillable(px, ny))
                    stack.push_back(Point(px, ny));
            }
        }
    }
    // Paint the brush through the mask, so hatches keep their pattern.
    QImage overlay(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents and must be cleared before painting.
    overlay.fill(Qt::transparent);
    {
        // The block ends this painter before the overlay's pixels are edited directly below.
        QPainter op(&overlay);
        // Moves the pattern's origin back to the canvas's own, so hatching lines up with
        // neighbouring fills.
        op.setBrushOrigin(-bounds.Left, -bounds.Top);
        op.fillRect(overlay.rect(),
                    QBrush(ColorToQColor(brush_->Color()), QtBrushStyle(brush_->Style())));
    }
    for (int py = 0; py < h; ++py) {
        auto* line = reinterpret_cast<QRgb*>(overlay.scanLine(py));
        // Pixels the search did not reach become fully transparent, which is zero in a
        // premultiplied format.
        for (int px = 0; px < w; ++px)
            if (!mask[static_cast<std::size_t>(py) * w + px]) line[px] = 0;
    }
    Painter()->drawImage(bounds.Left, bounds.Top, overlay);
    Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    // An empty graphic returns before any notification is sent.
    if (!graphic || graphic->Empty()) return;
    StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& dest, TGraphic* graphic) {
    if (!graphic) return;
    Changing();
    // The graphic does the drawing itself, calling back into this canvas.
    graphic->Draw(this, dest);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
    if (!source) return;
    QImage* image = AsImage(source->Device());
    // Nothing is copied when the source does not draw on an image.
    if (!image) return;
    // A copy, so a canvas may copy within itself.
    const TRect s =
        Normalized(sourceRect.Left, sourceRect.Top, sourceRect.Right, sourceRect.Bottom);
    // Parts of the rectangle beyond the source image come out as zero pixels.
    const QImage part = image->copy(ToQRect(s));
    // The copy goes through DrawImage, so this canvas's copy mode applies and a different target
    // size stretches it.
    DrawImage(dest, part, Rect(0, 0, part.width(), part.height()));
}

void TCanvas::DrawImage(const TRect& dest, const QImage& image, const TRect& sourceRect) {
    const TRect d = Normalized(dest.Left, dest.Top, dest.Right, dest.Bottom);
    if (d.IsEmpty()) return;
    Changing();
    QPainter* p = Painter();
    // Stretching takes the nearest pixel, which adds no blended colours.
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    auto fill = [&](const QColor& c, QPainter::CompositionMode mode) {
        p->setCompositionMode(mode);
        p->fillRect(ToQRect(d), c);
    };
    // Raster operations combine opaque pixels; transparent parts count as white.
    auto opaque = [&]() {
        // An image without alpha only changes format; otherwise it is painted over white first.
        if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter fp(&flat);
        fp.drawImage(0, 0, image);
        return flat;
    };
    auto blit = [&](QPainter::CompositionMode mode, bool raster) {
        p->setCompositionMode(mode);
        p->drawImage(ToQRect(d), raster ? opaque() : image, ToQRect(sourceRect));
    };
    // Five modes ignore the source and only fill the target rectangle; the others draw the image.
    switch (copyMode_) {
    case cmBlackness:
        fill(Qt::black, QPainter::CompositionMode_Source);
        break;
    case cmWhiteness:
        fill(Qt::white, QPainter::CompositionMode_Source);
        break;
    case cmDstInvert:
        // The colour plays no part, since this operation reads only the destination.
        fill(Qt::white, QPainter::RasterOp_NotDestination);
        break;
    case cmPatCopy:
        // The pattern modes take the brush's colour alone; its hatch style is not used.
        fill(ColorToQColor(brush_->Color()), QPainter::CompositionMode_Source);
        break;
    case cmPatInvert:
        fill(ColorToQColor(brush_->Color()), QPainter::RasterOp_SourceXorDestination);
        break;
    case cmSrcAnd:
        blit(QPainter::RasterOp_SourceAndDestination, true);
        break;
    case cmSrcPaint:
        blit(QPainter::RasterOp_SourceOrDestination, true);
        break;
    case cmSrcInvert:
        blit(QPainter::RasterOp_SourceXorDestination, true);
        break;
    case cmSrcErase:
        blit(QPainter::RasterOp_SourceAndNotDestination, true);
        break;
    case cmNotSrcCopy:
        blit(QPainter::RasterOp_NotSource, true);
        break;
    case cmNotSrcErase:
        blit(QPainter::RasterOp_NotSourceAndNotDestination, true);
        break;
    case cmMergePaint:
        blit(QPainter::RasterOp_NotSourceOrDestination, true);
        break;
    default:
        // Plain copying keeps the image's alpha, so transparent parts leave the target visible.
        blit(QPainter::CompositionMode_SourceOver, false);
        break;
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    Changed();
}

// Text ---------------------------------------------------------------------------------

TTextMetric TCanvas::GetTextMetrics() {
    // Rebuilds the font and its metrics after a change. Code that uses d_->metrics or d_->qfont
    // must call this method first.
    if (!d_->fontValid) {
        d_->qfont = font_->ToQFont();
        d_->metrics = std::make_unique<QFontMetrics>(d_->qfont);
        d_->fontValid = true;
    }
    const QFontMetrics& m = *d_->metrics;
    // The ratio of horizontal to vertical resolution stretches widths only. At 300 by 600 it is
    // 0.5, so an average width of 12 becomes 6 while heights stay as they are.
    const double sx = static_cast<double>(PixelsPerInchX()) / PixelsPerInchY();
    TTextMetric tm;
    tm.Ascent = m.ascent();
    tm.Descent = m.descent();
    tm.Height = tm.Ascent + tm.Descent;
    // The part of the cell above the font's nominal size: a height of 16 with a pixel size of 13
    // leaves 3.
    tm.InternalLeading = std::max(0, tm.Height - d_->qfont.pixelSize());
    tm.ExternalLeading = std::max(0, m.leading());
    tm.AveCharWidth = static_cast<int>(std::lround(m.averageCharWidth() * sx));
    tm.MaxCharWidth = static_cast<int>(std::lround(m.maxWidth() * sx));
    return tm;
}

namespace {

// Lays out one line of text: blanks take the justification extra, tabs jump to their
// stops (when tabs is given), control characters are dropped. Answers the width.
struct RunLayout {
    // Borrowed from the canvas's cache, so a RunLayout must not outlive a font change; it is made
    // anew for each run.
    const QFontMetrics* Metrics;
    double ScaleX;
    int BreakExtra;
    int BreakCount;
    int DefaultTab; // pixels between default tab stops
    // Pieces to draw are shaped with it.
    const QFont* Font = nullptr;

    int Measure(const QString& s) const {
        return static_cast<int>(std::lround(Metrics->horizontalAdvance(s) * ScaleX));
    }
    // The same width as Measure, from a layout kept for drawing.
    int Shape(Piece& piece) const {
        // Needs Font, which Layout checks before calling.
        piece.Shaped = std::make_shared<QTextLayout>(piece.Text, *Font);
        QTextOption option;
        // No wrapping, so the single line created below takes the whole piece.
        option.setWrapMode(QTextOption::NoWrap);
        piece.Shaped->setTextOption(option);
        // Keeps the shaped glyphs after layout, for InkOf and for drawing.
        piece.Shaped->setCacheEnabled(true);
        piece.Shaped->beginLayout();
        const QTextLine line = piece.Shaped->createLine();
        piece.Shaped->endLayout();
        if (!line.isValid()) return 0;
        // Rounded to whole pixels before scaling, because Measure starts from an integer advance;
        // otherwise the two widths could differ by a pixel.
        return static_cast<int>(std::lround(qRound(line.horizontalAdvance()) * ScaleX));
    }

    int NextTab(int pos, const std::vector<int>* tabs) const {
        // At least 1, as the interval is a divisor below.
        int interval = DefaultTab > 0 ? DefaultTab : 1;
        // A list with one entry is a repeating interval. Its sign is ignored, and zero keeps the
        // default.
        if (tabs && tabs->size() == 1 && (*tabs)[0] != 0) interval = std::abs((*tabs)[0]);
        // Several entries are single positions, and the first one beyond pos wins. With stops 40
        // and 100, pos 50 goes to 100; past the last stop the default interval takes over.
        if (tabs && tabs->size() > 1) {
            for (int stop : *tabs)
                if (std::abs(stop) > pos) return std::abs(stop);
        }
        // Always moves on, even from a stop: with an interval of 64, both 64 and 120 go to 128.
        return (pos / interval + 1) * interval;
    }

    int Layout(const QString& text, int startX, int tabOrigin, const std::vector<int>* tabs,
               std::vector<Piece>* pieces) const {
        int x = 0;
        int breaks = 0;
        QString chunk;
        int chunkX = 0;
        // Ends the current chunk, places it and moves x past it. Text is measured by chunk rather
        // than by character, so x is current only after a flush, and kerning within a chunk
        // counts.
        auto flush = [&]() {
            if (chunk.isEmpty()) return;
            if (pieces && Font) {
                pieces->push_back(Piece{chunkX, chunk, nullptr});
                x = chunkX + Shape(pieces->back());
            } else {
                if (pieces) pieces->push_back(Piece{chunkX, chunk, nullptr});
                x = chunkX + Measure(chunk);
            }
            chunk.clear();
        };
        for (QChar c : text) {
            if (c == QLatin1Char('\t') && tabs) {
                flush();
                const int pos = startX + x - tabOrigin;
                // Tab stops count from tabOrigin, but x counts from the start of the run. With
                // startX 10, origin 0, x 30 and an interval of 64, pos is 40, the stop is 64 and x
                // becomes 54.
                x = NextTab(pos, tabs) - (startX - tabOrigin);
                chunkX = x;
            } else if (c == QLatin1Char(' ') && BreakCount > 0) {
                flush();
                // The extra is divided evenly, and the remainder goes one pixel each to the first
                // blanks: 7 over 3 blanks gives 3, 2, 2, and -7 gives -3, -2, -2.
                const int extra =
                    BreakExtra / BreakCount +
                    (breaks < std::abs(BreakExtra % BreakCount) ? (BreakExtra < 0 ? -1 : 1) : 0);
                ++breaks;
                x = x + Measure(QStringLiteral(" ")) + extra;
                // A justified blank makes no piece of its own; it only moves the start of the next
                // one.
                chunkX = x;
            } else if (!IsTextControl(c) && c != QLatin1Char('\t')) {
                // The chunk's start is fixed by its first character; dropped characters do not
                // move it.
                if (chunk.isEmpty()) chunkX = x;
                chunk += c;
            }
        }
        flush();
        return x;
    }
};

} // namespace

int TCanvas::RunWidth(const QString& text, int startX, int tabOrigin,
                      const std::vector<int>* tabs) {
    // Must come before the layout is built, because it may replace the metrics object whose
    // pointer is passed on.
    const TTextMetric tm = GetTextMetrics();
    RunLayout layout{d_->metrics.get(), static_cast<double>(PixelsPerInchX()) / PixelsPerInchY(),
                     d_->breakExtra, d_->breakCount, 8 * tm.AveCharWidth};
    // Without a list for pieces, nothing is shaped and the text is only measured.
    return layout.Layout(text, startX, tabOrigin, tabs, nullptr);
}

void TCanvas::FillTextBackground(int x, int y, int width, int angleTenths) {
    // Only a solid brush gives text an opaque background; hatched and clear brushes leave it as it
    // was.
    if (brush_->Style() != bsSolid || width <= 0) return;
    const TTextMetric tm = GetTextMetrics();
    QPainter* p = Painter();
    if (angleTenths == 0) {
        p->fillRect(QRect(x, y, width, tm.Height), ColorToQColor(brush_->Color()));
        return;
    }
    p->save();
    p->translate(x, y);
    // The angle is in tenths of a degree counterclockwise, while Qt turns clockwise for positive
    // angles: 900 becomes -90.
    p->rotate(-angleTenths / 10.0);
    p->fillRect(QRect(0, 0, width, tm.Height), ColorToQColor(brush_->Color()));
    p->restore();
}

namespace {

// Where the glyphs of the pieces put ink, drawn with their baseline at baseline and the run
// starting at x: accents may rise above the cell, italics lean out of it.
QRectF InkOf(const std::vector<Piece>& pieces, int x, int baseline) {
    QRectF ink;
    for (const Piece& piece : pieces) {
        // Pieces that were measured but not shaped have no glyphs to ask about.
        if (!piece.Shaped || piece.Shaped->lineCount() == 0) continue;
        // Glyph positions count from the top of the layout line, so the ascent is taken off the
        // baseline, just as DrawTextRun does when drawing.
        const QPointF origin(x + piece.X, baseline - piece.Shaped->lineAt(0).ascent());
        for (const QGlyphRun& run : piece.Shaped->glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                const QRectF box = font.boundingRect(glyphs[i]);
                // Blanks have an empty box and add nothing, so a run of blanks alone answers an
                // empty rectangle.
                if (!box.isEmpty()) ink |= box.translated(positions[i] + origin);
            }
        }
    }
    return ink;
}

} // namespace

// Draws a run with its cell's top-left at (x, y), turned by the font's escapement; answers
// its width. With within, the run is clipped to it; on paper only when its ink crosses it: a
// clip made and undone for every text rewrote a printed page's whole graphics state each time.
int TCanvas::DrawTextRun(int x, int y, const QString& text, int tabOrigin,
                         const std::vector<int>* tabs, const TRect* within) {
    const TTextMetric tm = GetTextMetrics();
    const double sx = static_cast<double>(PixelsPerInchX()) / PixelsPerInchY();
    RunLayout layout{d_->metrics.get(),   sx,        d_->breakExtra, d_->breakCount,
                     8 * tm.AveCharWidth, &d_->qfont};
    std::vector<Piece> pieces;
    // One pass gives both the width and the shaped pieces drawn below.
    const int width = layout.Layout(text, x, tabOrigin, tabs, &pieces);
    const int angle = font_->Escapement();
    // A rotation or unequal resolutions need a painter transform; other runs take the shorter path
    // without one.
    const bool turned = angle != 0 || sx != 1.0;
    // Holds the former clip only if it is changed below; empty means there is nothing to restore.
    std::optional<TCanvasClip> unclip;
    if (within) {
        // A clip costs a bitmap nothing; finding the ink costs more than it.
        const QPaintEngine* engine = Painter()->paintEngine();
        // Starts out false for bitmaps and turned text, which are therefore always clipped without
        // looking at the ink.
        bool inside = !turned && engine && engine->type() != QPaintEngine::Raster;
        if (inside) {
            // Antialiasing may reach a pixel beyond the glyphs' boxes.
            const QRectF ink = InkOf(pieces, x, y + tm.Ascent).adjusted(-1, -1, 1, 1);
            const QRect box = ToQRect(*within);
            inside = ink.isEmpty() || QRectF(box).contains(ink);
            // The background counts too: its cell may cross the rectangle even when the ink does
            // not.
            if (brush_->Style() == bsSolid && width > 0)
                inside = inside && box.contains(QRect(x, y, width, tm.Height));
        }
        if (!inside) {
            unclip = clip_;
            IntersectClipRect(*within);
        }
    }
    // A guard, so the clip comes back on both return paths and when drawing throws.
    const auto restoreClip = qScopeGuard([&] {
        if (unclip) RestoreClip(*unclip);
    });
    FillTextBackground(x, y, width, angle);
    QPainter* p = Painter();
    // The pen stays: every other drawing sets its own.
    const QPen pen(ColorToQColor(font_->Color()));
    // The pen is set only when it differs, so successive runs of one colour leave the painter's
    // state alone.
    if (p->pen() != pen) p->setPen(pen);
    auto draw = [&](const Piece& piece, QPointF at) {
        if (!piece.Shaped || piece.Shaped->lineCount() == 0) return;
        // The layout draws from its top-left corner; taking off the ascent puts the baseline at
        // the given point.
        piece.Shaped->draw(p, at - QPointF(0, piece.Shaped->lineAt(0).ascent()));
    };
    if (!turned) {
        for (const Piece& piece : pieces)
            draw(piece, QPointF(x + piece.X, y + tm.Ascent));
        return width;
    }
    // The origin moves to the cell's corner first, so the run turns about that point.
    p->save();
    p->translate(x, y);
    if (angle != 0) p->rotate(-angle / 10.0);
    for (const Piece& piece : pieces) {
        p->save();
        // piece.X is already in scaled pixels, so the shift has to come before the horizontal
        // scaling.
        p->translate(piece.X, 0);
        if (sx != 1.0) p->scale(sx, 1.0);
        draw(piece, QPointF(0, tm.Ascent));
        p->restore();
    }
    p->restore();
    return width;
}

TSize TCanvas::TextExtent(const QString& text) {
    const TTextMetric tm = GetTextMetrics();
    // Line breaks are dropped as control characters, so the height is that of one line.
    return TSize{RunWidth(text, 0, 0, nullptr), tm.Height};
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    Changing();
    // The run's width is the text's, measured once.
    penPos_ = Point(x + DrawTextRun(x, y, text, 0, nullptr), y);
    Changed();
}

void TCanvas::TextOutWithin(const TRect& r, int x, int y, const QString& text) {
    Changing();
    // The pen position moves to the end of the whole run, even where the rectangle cut it off.
    penPos_ = Point(x + DrawTextRun(x, y, text, 0, nullptr, &r), y);
    Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const QString& text) {
    Changing();
    const TCanvasClip saved = clip_;
    IntersectClipRect(r);
    // The background covers the whole rectangle, not just the text's cell. The brush is cleared
    // afterwards so that DrawTextRun does not paint a second background.
    if (brush_->Style() == bsSolid) FillRect(r);
    const TBrushStyle style = brush_->Style();
    brush_->SetStyle(bsClear);
    {
        // The caller's brush style and clip return even if drawing throws.
        const auto restore = qScopeGuard([&] {
            brush_->SetStyle(style);
            RestoreClip(saved);
        });
        DrawTextRun(x, y, text, 0, nullptr);
    }
    Changed();
}

TSize TCanvas::TabbedTextOut(int x, int y, const QString& text, const std::vector<int>& tabStops,
                             int tabOrigin) {
    Changing();
    const TSize size{DrawTextRun(x, y, text, tabOrigin, &tabStops), GetTextMetrics().Height};
    Changed();
    return size;
}

TSize TCanvas::GetTabbedTextExtent(const QString& text, const std::vector<int>& tabStops) {
    // Tab stops are measured from the start of the text, as if it were drawn at its tab origin.
    return TSize{RunWidth(text, 0, 0, &tabStops), GetTextMetrics().Height};
}

void TCanvas::SetTextJustification(int breakExtra, int breakCount) {
    // A count of zero or less switches justification off. The setting stays in force for later
    // text, measured or drawn, until the next call.
    d_->breakExtra = breakCount > 0 ? breakExtra : 0;
    d_->breakCount = std::max(0, breakCount);
}

int TCanvas::DrawText(const QString& text, TRect& r, unsigned flags) {
    // The work runs in stages: prefixes are removed, lines broken and measured, then drawn.
    // DT_CALCRECT stops before drawing and only resizes r.
    const TTextMetric tm = GetTextMetrics();
    int tabChars = 8;
    if (flags & DT_TABSTOP) {
        // The tab width takes the bits of the flags 0x100 to 0x8000.
        tabChars = static_cast<int>((flags >> 8) & 0xFF);
        // The bits were the tab width and must not be tested as flags below: 0x0400 here means 4
        // characters.
        flags &= ~0xFF00u;
    }
    const bool expandTabs = flags & DT_EXPANDTABS;
    const int lineHeight = tm.Height + ((flags & DT_EXTERNALLEADING) ? tm.ExternalLeading : 0);
    // A single entry acts as a repeating interval in NextTab; it is kept above zero because zero
    // would select the default.
    const std::vector<int> tabStops{std::max(1, tabChars * tm.AveCharWidth)};
    // Without DT_EXPANDTABS there is no list, and the layout drops tab characters.
    const std::vector<int>* tabs = expandTabs ? &tabStops : nullptr;

    // Prefix characters: "&x" underlines x, "&&" is "&".
    QString clean;
    // Holds indexes into clean, not into text: "A&&B&C" becomes "A&BC" with index 3 underlined.
    std::vector<int> underlined;
    if (flags & DT_NOPREFIX) {
        clean = text;
    } else {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
                ++i;
                if (text[i] != QLatin1Char('&'))
                    underlined.push_back(static_cast<int>(clean.size()));
            } else if (text[i] == QLatin1Char('&')) {
                // A lone "&" at the very end marks nothing and is dropped.
                continue;
            }
            clean += text[i];
        }
    }

    // A half-open range of clean: End is the index after the last character.
    struct Line {
        int Start;
        int End;
    };
    std::vector<Line> lines;
    const int n = static_cast<int>(clean.size());
    auto isBlank = [&](int i) {
        return clean[i] == QLatin1Char(' ') || (expandTabs && clean[i] == QLatin1Char('\t'));
    };
    auto width = [&](int start, int end) {
        return RunWidth(clean.mid(start, end - start), r.Left, r.Left, tabs);
    };
    auto breakParagraph = [&](int start, int end) {
        if (!(flags & DT_WORDBREAK) || (flags & DT_SINGLELINE)) {
            lines.push_back(Line{start, end});
            return;
        }
        int i = start;
        bool first = true;
        while (true) {
            // Blanks at a wrap are swallowed, while those at the start of the paragraph are kept.
            if (!first)
                while (i < end && isBlank(i))
                    ++i;
            const int lineStart = i;
            int lineEnd = lineStart;
            bool anyWord = false;
            int j = lineStart;
            while (true) {
                // Each step takes the blanks before a word together with the word, so the width
                // test covers both.
                int k = j;
                while (k < end && isBlank(k))
                    ++k;
                while (k < end && !isBlank(k))
                    ++k;
                if (k == j) break;
                // The first word is accepted even when it is too wide, so each pass moves on and
                // the loop ends. With room for 7 equally wide characters, "aaa bbb ccc" gives "aaa
                // bbb" and "ccc".
                if (anyWord && width(lineStart, k) > r.Width()) break;
                lineEnd = k;
                j = k;
                anyWord = true;
            }
            if (lineEnd >= end || !anyWord) {
                lines.push_back(Line{lineStart, end});
                return;
            }
            lines.push_back(Line{lineStart, lineEnd});
            i = lineEnd;
            first = false;
        }
    };
    if (flags & DT_SINGLELINE) {
        breakParagraph(0, n);
    } else {
        int start = 0;
        // Runs one past the end so that the last paragraph is closed as well. CR, LF and the pair
        // CR LF each count as one break, and an empty paragraph still yields a line.
        for (int i = 0; i <= n; ++i) {
            if (i == n) {
                breakParagraph(start, n);
            } else if (clean[i] == QLatin1Char('\r') || clean[i] == QLatin1Char('\n')) {
                breakParagraph(start, i);
                if (clean[i] == QLatin1Char('\r') && i + 1 < n && clean[i + 1] == QLatin1Char('\n'))
                    ++i;
                start = i + 1;
            }
        }
    }

    const int textHeight = static_cast<int>(lines.size()) * lineHeight;
    int maxWidth = 0;
    std::vector<int> widths;
    for (const Line& line : lines) {
        widths.push_back(width(line.Start, line.End));
        maxWidth = std::max(maxWidth, widths.back());
    }
    int top = r.Top;
    // Vertical alignment applies to single-line text only; several lines start at the top.
    if (flags & DT_SINGLELINE) {
        if (flags & DT_VCENTER)
            top = r.Top + (r.Height() - lineHeight) / 2;
        else if (flags & DT_BOTTOM)
            top = r.Bottom - lineHeight;
    }
    if (flags & DT_CALCRECT) {
        // Left and Top stay where they are. Nothing has been drawn or notified at this point.
        r.Right = r.Left + maxWidth;
        r.Bottom = r.Top + textHeight;
        return textHeight;
    }

    Changing();
    const TCanvasClip saved = clip_;
    if (!(flags & DT_NOCLIP)) IntersectClipRect(r);
    {
        // Restores the clip after the loop, also when drawing throws.
        const auto restore = qScopeGuard([&] { RestoreClip(saved); });
        for (std::size_t li = 0; li < lines.size(); ++li) {
            const Line& line = lines[li];
            const int y = top + static_cast<int>(li) * lineHeight;
            int x = r.Left;
            if (flags & DT_CENTER)
                x = r.Left + (r.Width() - widths[li]) / 2;
            else if (flags & DT_RIGHT)
                x = r.Right - widths[li];
            QString s = clean.mid(line.Start, line.End - line.Start);
            // The widths measured above already leave these characters out, so alignment still
            // fits.
            if (flags & DT_SINGLELINE) s.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            DrawTextRun(x, y, s, x, tabs);
            for (int u : underlined) {
                // Marks are kept for the whole text, so each line picks out its own.
                if (u < line.Start || u >= line.End) continue;
                const int ux = x + width(line.Start, u);
                const int uw = width(u, u + 1);
                QPainter* p = Painter();
                // The underline is one pixel high, as wide as the character, and leaves one row
                // free below the baseline position.
                p->fillRect(QRect(ux, y + tm.Ascent + 1, uw, 1), ColorToQColor(font_->Color()));
            }
        }
    }
    Changed();
    return top - r.Top + textHeight;
}

// Clipping -----------------------------------------------------------------------------

TRect TCanvas::ClipRect() {
    // Without a clip the whole device counts, and without a device the answer is an empty
    // rectangle.
    if (clip_.Active) return clip_.Rect;
    QPaintDevice* device = Device();
    return device ? Rect(0, 0, device->width(), device->height()) : TRect{};
}

void TCanvas::SetClipRect(const TRect& r) {
    // Replaces the current clip, so it can also widen it.
    RestoreClip(TCanvasClip{true, r});
}

void TCanvas::IntersectClipRect(const TRect& r) {
    // With no active clip, r itself becomes the clip; otherwise the clip can only shrink.
    SetClipRect(clip_.Active ? IntersectRect(clip_.Rect, r) : r);
}

void TCanvas::ClearClip() {
    RestoreClip(TCanvasClip{});
}

void TCanvas::RestoreClip(const TCanvasClip& clip) {
    // The rectangle of an inactive clip has no meaning and is left out of the comparison.
    const bool same = clip.Active == clip_.Active && (!clip.Active || clip.Rect == clip_.Rect);
    // Stored even when no painter is open; Painter() applies it when it begins one.
    clip_ = clip;
    QPainter* p = d_->Active();
    // Setting the same clip again costs a printer a new graphics state.
    if (!p || (same && p->hasClipping() == clip.Active)) return;
    if (clip_.Active)
        p->setClipRect(ToQRect(clip_.Rect));
    else
        p->setClipping(false);
}

// Screen canvas ------------------------------------------------------------------------

RL_DEFINE_CLASS(TScreenCanvas) {}

TScreenCanvas::TScreenCanvas() : image_(std::make_unique<QImage>(1, 1, QImage::Format_RGB32)) {
    image_->fill(Qt::white);
    // The device is a one-pixel image, so the screen's resolution is set explicitly and the
    // image's own is not asked.
    SetPixelsPerInch(ScreenPixelsPerInch(), ScreenPixelsPerInch());
}

TScreenCanvas::~TScreenCanvas() {
    // The painter has to end here: image_ is destroyed before the base destructor runs, which
    // would otherwise find a painter still open on a deleted image.
    ReleaseHandle();
}

QPaintDevice* TScreenCanvas::GetDevice() {
    // The image stays owned by this canvas and lives as long as it does.
    return image_.get();
}
