/*
 * Works out the page setup preview as plain rectangles, and paints the small portrait and
 * landscape pictures. The layout takes the page's shape from its size in thousandths of a
 * millimetre, fits that into the control, then scales the screen pixel margins to find the area
 * for the text dashes. Nothing is kept between calls, so the caller can hold the result and paint
 * it later.
 */
#include "designer/dialogs/pagesetup/pagepreview.h"

#include "platform/graphics/colors.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

TppPreviewLayout ppLayoutPagePreview(QSize control, const TppPreviewPage& page, int columns,
                                     float rowSpacing) {
    TppPreviewLayout layout;
    // The three page values are divisors below; with one of them at zero the result stays Empty.
    if (page.spWidth <= 0 || page.mmHeight <= 0 || page.spHeight <= 0 || control.isEmpty())
        return layout;
    const double aspect = static_cast<double>(page.mmWidth) / page.mmHeight;
    int h = control.height();
    auto widthFor = [aspect](int height) {
        return static_cast<int>(std::nearbyint(height * aspect));
    };
    // Shrinks in steps of 20 until the width fits with a pixel to spare. A page of 297000 by
    // 210000 in a control of 120 by 150 tries 150, 130, 110 and 90, and stops at 70, which is 99
    // wide.
    while (h > 20 && widthFor(h) >= control.width())
        h -= 20;
    // A paper far wider than tall shows as a strip across the control, not as nothing.
    if (widthFor(h) >= control.width())
        h = std::max(2, static_cast<int>((control.width() - 1) / aspect));
    const int w = std::clamp(widthFor(h), 2, control.width() - 1);
    const double x = static_cast<double>(w) / page.spWidth;
    const double y = static_cast<double>(h) / page.spHeight;
    const int left = (control.width() - w) / 2;
    const int top = (control.height() - h) / 2;
    layout.Empty = false;
    layout.Page = QRect(QPoint(left, top), QPoint(left + w - 2, top + h - 2));
    const int areaLeft = left + static_cast<int>(page.spMarginLeft * x) + 3;
    const int areaRight = left + w - static_cast<int>(page.spMarginRight * x) - 3;
    const int areaTop = top + static_cast<int>(page.spMarginTop * y) + 2;
    const int areaBottom = top + h - static_cast<int>(page.spMarginBottom * y) - 2;
    layout.Area = QRect(areaLeft, areaTop, areaRight - areaLeft, areaBottom - areaTop);
    // Only the sign of the spacing counts: the rows are a hint, not to scale.
    const int pitch = rowSpacing == 0 ? 5 : rowSpacing > 0 ? 8 : 3;
    constexpr int gap = 5;
    columns = std::max(columns, 1);
    const int areaWidth = areaRight - areaLeft;
    // A single column is filled with short dashes, like words. With more, a dash stands for a
    // column's line: 3 columns in 100 pixels give (100 - 15) / 3 = 28, starting at 0, 33 and 66.
    const int dash = columns == 1 ? 9 : (areaWidth - columns * gap) / columns;
    // Margins that meet or cross, or columns too many for a dash, leave nothing to draw; the
    // stepping below would otherwise stand still.
    if (areaWidth <= 0 || areaBottom <= areaTop || dash <= 0) return layout;
    for (int row = areaTop; row < areaBottom; row += pitch)
        for (int col = areaLeft; col + dash <= areaRight; col += dash + gap)
            layout.Dashes.emplace_back(col, row, dash, 1);
    return layout;
}

QImage ppOrientationPicture(bool landscape) {
    const QSize size = landscape ? QSize(40, 32) : QSize(32, 40);
    QImage image(size, QImage::Format_RGB32);
    image.fill(ColorToQColor(clBtnFace));
    QPainter painter(&image);
    const QRect sheet = landscape ? QRect(2, 5, 35, 25) : QRect(5, 2, 25, 35);
    constexpr int fold = 7;
    const QPolygon outline({sheet.topLeft(), QPoint(sheet.right() - fold, sheet.top()),
                            QPoint(sheet.right(), sheet.top() + fold), sheet.bottomRight(),
                            sheet.bottomLeft()});
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(outline);
    // The folded corner.
    painter.drawPolyline(QPolygon({QPoint(sheet.right() - fold, sheet.top()),
                                   QPoint(sheet.right() - fold, sheet.top() + fold),
                                   QPoint(sheet.right(), sheet.top() + fold)}));
    painter.setPen(ColorToQColor(clBtnShadow));
    // Starts below the fold: the upright sheet gets lines from 13 to 33, the one on its side at
    // 16, 20 and 24.
    for (int y = sheet.top() + fold + 4; y < sheet.bottom() - 2; y += 4)
        painter.drawLine(sheet.left() + 4, y, sheet.right() - 4, y);
    painter.drawLine(sheet.left() + 4, sheet.top() + 4, sheet.right() - fold - 3, sheet.top() + 4);
    return image;
}
