/*
 * Draws small pictures into one image, turning cell coordinates into pixels by the scale. Straight
 * shapes, arrows, the page and the drum all end in Fill, which overwrites whole cells; slanted
 * lines, paths, ellipses and text go through a painter set up by Begin. Each drawing call opens
 * its own painter on the shared image and closes it on return, so calls can follow one another in
 * any order, and later ones cover earlier ones.
 */
#include "resources/bitmaps/generator/art.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <cmath>

Art::Art(int width, int height, int scale)
    : width_(width), height_(height), scale_(scale),
      image_(width * scale, height * scale, QImage::Format_ARGB32) {
    // A new QImage has undefined pixels, so cells that nothing draws on must be cleared here.
    image_.fill(Qt::transparent);
}

// Smoothing needs both the caller's wish and a scale above 1; at 100 % it stays off even when
// asked for.
void Art::Begin(QPainter& p, bool smooth) const {
    p.setRenderHint(QPainter::Antialiasing, smooth && scale_ > 1);
    p.setRenderHint(QPainter::TextAntialiasing, smooth && scale_ > 1);
}

void Art::Fill(int x, int y, int w, int h, const QColor& c) {
    // Empty and negative sizes draw nothing. Page relies on this: the first row of its fold asks
    // for a width of -1.
    if (w <= 0 || h <= 0) return;
    QPainter p(&image_);
    // Source mode replaces the pixels, alpha included, so filling with a transparent colour
    // erases. The default mode would leave the old pixels as they were.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(x * scale_, y * scale_, w * scale_, h * scale_, c);
}

void Art::Frame(int x, int y, int w, int h, const QColor& c) {
    HLine(x, x + w - 1, y, c);
    HLine(x, x + w - 1, y + h - 1, c);
    VLine(x, y, y + h - 1, c);
    VLine(x + w - 1, y, y + h - 1, c);
}

void Art::Box(int x, int y, int w, int h, const QColor& fill, const QColor& line) {
    Fill(x, y, w, h, fill);
    Frame(x, y, w, h, line);
}

void Art::HLine(int x1, int x2, int y, const QColor& c) {
    if (x2 < x1) std::swap(x1, x2);
    // Both ends count: 4 to 11 fills 8 cells.
    Fill(x1, y, x2 - x1 + 1, 1, c);
}

void Art::VLine(int x, int y1, int y2, const QColor& c) {
    if (y2 < y1) std::swap(y1, y2);
    Fill(x, y1, 1, y2 - y1 + 1, c);
}

void Art::Dot(int x, int y, const QColor& c) {
    Fill(x, y, 1, 1, c);
}

void Art::DottedHLine(int x1, int x2, int y, const QColor& c) {
    // From 0 to 15 this sets 0, 2 and so on to 14; the last cell is set only when it lies an even
    // distance from the first.
    for (int x = x1; x <= x2; x += 2)
        Dot(x, y, c);
}

void Art::DottedVLine(int x, int y1, int y2, const QColor& c) {
    for (int y = y1; y <= y2; y += 2)
        Dot(x, y, c);
}

void Art::Line(int x1, int y1, int x2, int y2, const QColor& c, double width) {
    QPainter p(&image_);
    Begin(p, true);
    if (scale_ == 1) {
        // Pixel for pixel: width whole cells, drawn as parallel lines.
        p.setPen(QPen(c, 1, Qt::SolidLine, Qt::SquareCap));
        // Widths are rounded to whole cells here, and anything below one still draws a single
        // line.
        const int n = std::max(1, static_cast<int>(std::lround(width)));
        // The copies are set side by side across the line's main direction: to the right for a
        // steep line, downward for a flat one or an exact diagonal.
        const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
        for (int i = 0; i < n; ++i) {
            const int dx = steep ? i : 0;
            const int dy = steep ? 0 : i;
            p.drawLine(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
        }
        return;
    }
    p.setPen(QPen(c, width * scale_, Qt::SolidLine, Qt::SquareCap));
    const double half = 0.5 * width;
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    // The same cells as at 100 %: the band starts at the first cell's centre.
    const double ox = steep ? half : 0.5;
    // A flat line of width 2 in row 5 at scale 2 gets its centre at (5 + 1) * 2 = 12 and a pen of
    // 4, covering pixel rows 10 to 13. Those are cells 5 and 6, the rows the parallel lines take
    // at 100 %.
    const double oy = steep ? 0.5 : half;
    p.drawLine(QPointF((x1 + ox) * scale_, (y1 + oy) * scale_),
               QPointF((x2 + ox) * scale_, (y2 + oy) * scale_));
}

void Art::Polygon(const std::vector<QPointF>& points, const QColor& fill) {
    QPainterPath path;
    if (points.empty()) return;
    path.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    // The last point is joined to the first, so callers need not repeat it.
    path.closeSubpath();
    Path(path, fill);
}

void Art::Path(const QPainterPath& path, const QColor& fill) {
    QPainter p(&image_);
    Begin(p, true);
    // The painter itself is scaled, so the path, and in Outline the pen width too, stay in cells.
    p.scale(scale_, scale_);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

void Art::Outline(const QPainterPath& path, const QColor& c, double width) {
    QPainter p(&image_);
    Begin(p, true);
    p.scale(scale_, scale_);
    QPen pen(c, width);
    pen.setJoinStyle(Qt::BevelJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The outline covers the cells up and left of the path's edges, at every scale.
    p.drawPath(path.translated(-0.5, -0.5));
}

void Art::Ellipse(const QRectF& cells, const QColor& fill, const QColor& outline) {
    QPainter p(&image_);
    Begin(p, true);
    QRectF r(cells.x() * scale_, cells.y() * scale_, cells.width() * scale_,
             cells.height() * scale_);
    // An invalid colour means no fill; likewise an invalid outline, the default, means no rim.
    p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    if (outline.isValid()) {
        p.setPen(QPen(outline, scale_));
        // The pen is centred on the rectangle's edge, so the rectangle shrinks by half a pen to
        // keep the rim inside the given cells. At scale 2, cells 1 to 15 are pixels 2 to 30; the
        // rectangle becomes 3 to 29 and the rim reaches 30 again.
        r.adjust(scale_ / 2.0, scale_ / 2.0, -scale_ / 2.0, -scale_ / 2.0);
        if (scale_ == 1) r.adjust(0, 0, -0.5, -0.5);
    } else {
        p.setPen(Qt::NoPen);
    }
    p.drawEllipse(r);
}

void Art::Text(const QRect& cells, const QString& text, double pixelSize, const QColor& c,
               bool bold, bool italic, Qt::Alignment align, const QString& family) {
    QPainter p(&image_);
    Begin(p, true);
    QFont font(family);
    // setPixelSize needs a whole number above zero, hence the rounding and the lower limit of 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize * scale_))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(scale_ == 1 ? QFont::NoAntialias : QFont::PreferAntialias);
    p.setFont(font);
    p.setPen(c);
    p.drawText(QRect(cells.x() * scale_, cells.y() * scale_, cells.width() * scale_,
                     cells.height() * scale_),
               static_cast<int>(align), text);
}

// The tip is a single cell at x, and the head widens to 5 cells over three columns. The length
// counts from the tip, so the head hides the first two shaft cells; a length of 3 shows one.
void Art::ArrowRight(int x, int y, int length, const QColor& c) {
    HLine(x - length, x - 1, y, c);
    for (int i = 0; i < 3; ++i)
        VLine(x - i, y - i, y + i, c);
}

void Art::ArrowLeft(int x, int y, int length, const QColor& c) {
    HLine(x + 1, x + length, y, c);
    for (int i = 0; i < 3; ++i)
        VLine(x + i, y - i, y + i, c);
}

void Art::ArrowUp(int x, int y, int length, const QColor& c) {
    VLine(x, y + 1, y + length, c);
    for (int i = 0; i < 3; ++i)
        HLine(x - i, x + i, y + i, c);
}

void Art::ArrowDown(int x, int y, int length, const QColor& c) {
    VLine(x, y - length, y - 1, c);
    for (int i = 0; i < 3; ++i)
        HLine(x - i, x + i, y - i, c);
}

void Art::Page(int x, int y, int w, int h, int fold) {
    Fill(x, y, w, h, Ink::Paper);
    const int cx = x + w - fold; // the corner's first column
    // With x 2, width 12 and fold 3, cx is 11. The top row erases cells 12 and 13 and puts the
    // slanted edge at 11; the next erases 13 with the edge at 12; the third erases none, shades 12
    // and puts the edge at 13.
    for (int r = 0; r < fold; ++r) {
        Fill(cx + r + 1, y + r, x + w - (cx + r + 1), 1, QColor(Qt::transparent));
        Fill(cx + 1, y + r, r - 1, 1, Ink::Shade);
        Dot(cx + r, y + r, Ink::PaperEdge);
    }
    HLine(x, cx, y, Ink::PaperEdge);
    VLine(x, y, y + h - 1, Ink::PaperEdge);
    HLine(x, x + w - 1, y + h - 1, Ink::PaperEdge);
    VLine(x + w - 1, y + fold, y + h - 1, Ink::PaperEdge);
    // These two lines close the flap at its left and bottom, and come last so that they lie over
    // the paper.
    VLine(cx, y, y + fold, Ink::PaperEdge);
    HLine(cx, x + w - 1, y + fold, Ink::PaperEdge);
}

void Art::DataBadge(int x, int y) {
    // A drum 7 cells wide and 7 high, yellow with dark rims.
    Fill(x + 1, y + 1, 5, 5, Ink::Yellow);
    HLine(x + 1, x + 5, y, Ink::DarkYellow);
    VLine(x, y + 1, y + 5, Ink::DarkYellow);
    VLine(x + 6, y + 1, y + 5, Ink::DarkYellow);
    HLine(x + 1, x + 5, y + 6, Ink::DarkYellow);
    // This second line makes the drum's lid. The four corner cells are left alone, so the picture
    // beneath shows there and the drum looks round.
    HLine(x + 1, x + 5, y + 2, Ink::DarkYellow);
}
