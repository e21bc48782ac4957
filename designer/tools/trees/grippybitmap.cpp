#include "designer/tools/trees/grippybitmap.h"

#include "platform/graphics/colors.h"

#include <QColor>

QImage TppGrippyBitmap::Draw() {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(ColorToQColor(clBtnFace));
    // Each dot: a light pixel and a dark one below right of it.
    const struct {
        int column;
        int rows[3];
    } columns[] = {{1, {2, 5, 8}}, {7, {2, 5, 8}}, {4, {1, 4, 7}}};
    for (const auto& c : columns)
        for (int row : c.rows) {
            image.setPixel(c.column, row, qRgb(255, 255, 255));
            image.setPixel(c.column + 1, row + 1, qRgb(0, 0, 0));
        }
    return image;
}
