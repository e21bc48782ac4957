#pragma once
// Drawing the named bitmaps on a grid of cells: one cell is one pixel at 100 % and two at
// 200 %. Shapes along the grid are exact at every scale; free shapes (slanted lines,
// curves, text) are drawn pixel for pixel without smoothing at 100 % and smoothed at finer
// scales, so every picture is crisp at both.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <vector>

// The colours of the set. None is pure white, silver or teal: some callers make those
// transparent.
namespace Ink {
inline const QColor Line{0x2b, 0x2b, 0x2b};
inline const QColor Paper{0xfc, 0xfc, 0xf6};
inline const QColor PaperEdge{0x7a, 0x7a, 0x78};
inline const QColor Shade{0xd6, 0xd6, 0xd2};
inline const QColor Grey{0x8a, 0x8a, 0x88};
inline const QColor DarkGrey{0x5a, 0x5a, 0x58};
inline const QColor Blue{0x2e, 0x6d, 0xb4};
inline const QColor LightBlue{0xa8, 0xc8, 0xec};
inline const QColor DarkBlue{0x1d, 0x45, 0x7a};
inline const QColor Yellow{0xf5, 0xc5, 0x42};
inline const QColor DarkYellow{0xb8, 0x8a, 0x1c};
inline const QColor Orange{0xe3, 0x8b, 0x2c};
inline const QColor Red{0xcc, 0x3b, 0x2b};
inline const QColor Green{0x3d, 0x8c, 0x40};
inline const QColor LightGreen{0xa9, 0xd6, 0x9a};
inline const QColor Purple{0x7a, 0x4a, 0xa8};
inline const QColor Black{0x10, 0x10, 0x10};
} // namespace Ink

class Art {
public:
    Art(int width, int height, int scale);

    QImage& Image() { return image_; }
    int Scale() const { return scale_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Along the grid, in whole cells.
    void Fill(int x, int y, int w, int h, const QColor& c);
    void Frame(int x, int y, int w, int h, const QColor& c);
    // A framed box: outline in line, inside in fill.
    void Box(int x, int y, int w, int h, const QColor& fill, const QColor& line = Ink::Line);
    void HLine(int x1, int x2, int y, const QColor& c); // x1..x2 included
    void VLine(int x, int y1, int y2, const QColor& c);
    void Dot(int x, int y, const QColor& c);
    // Every other cell of a line, from the first.
    void DottedHLine(int x1, int x2, int y, const QColor& c);
    void DottedVLine(int x, int y1, int y2, const QColor& c);

    // Free shapes. Lines run between cell centres (the cells are given).
    void Line(int x1, int y1, int x2, int y2, const QColor& c, double width = 1);
    // Polygons and paths take cell edges as coordinates.
    void Polygon(const std::vector<QPointF>& points, const QColor& fill);
    void Path(const QPainterPath& path, const QColor& fill);
    void Outline(const QPainterPath& path, const QColor& c, double width = 1);
    void Ellipse(const QRectF& cells, const QColor& fill, const QColor& outline = QColor());
    // Text in a box of cells, pixelSize in cells.
    void Text(const QRect& cells, const QString& text, double pixelSize, const QColor& c,
              bool bold = false, bool italic = false, Qt::Alignment align = Qt::AlignCenter,
              const QString& family = QStringLiteral("Liberation Sans"));

    // Arrows along the grid: a head at (x, y) pointing that way, length cells of shaft.
    void ArrowRight(int x, int y, int length, const QColor& c);
    void ArrowLeft(int x, int y, int length, const QColor& c);
    void ArrowUp(int x, int y, int length, const QColor& c);
    void ArrowDown(int x, int y, int length, const QColor& c);

    // The page used by many pictures: a sheet with its top right corner folded.
    void Page(int x, int y, int w, int h, int fold = 3);
    // The small database drum that marks data-aware pictures, its top left at (x, y).
    void DataBadge(int x, int y);

private:
    void Begin(class QPainter& p, bool smooth) const;

    int width_;
    int height_;
    int scale_;
    QImage image_;
};
