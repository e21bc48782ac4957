#include "designer/dialogs/pagesetup/pagepreview.h"

#include <cmath>

TppPreviewLayout ppLayoutPagePreview(QSize control, const TppPreviewPage& page, int columns,
                                     float rowSpacing) {
    TppPreviewLayout layout;
    if (page.spWidth <= 0 || page.mmHeight <= 0 || page.spHeight <= 0 || control.isEmpty())
        return layout;
    const double aspect = static_cast<double>(page.mmWidth) / page.mmHeight;
    int h = control.height();
    auto widthFor = [aspect](int height) {
        return static_cast<int>(std::nearbyint(height * aspect));
    };
    while (h > 0 && widthFor(h) >= control.width())
        h -= 20;
    if (h <= 0) return layout;
    const int w = widthFor(h);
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
    const int pitch = rowSpacing == 0 ? 5 : rowSpacing > 0 ? 8 : 3;
    constexpr int gap = 5;
    columns = std::max(columns, 1);
    const int areaWidth = areaRight - areaLeft;
    const int dash = columns == 1 ? 9 : (areaWidth - columns * gap) / columns;
    // Margins that meet or cross, or columns too many for a dash, leave nothing to draw; the
    // stepping below would otherwise stand still.
    if (areaWidth <= 0 || areaBottom <= areaTop || dash <= 0) return layout;
    for (int row = areaTop; row < areaBottom; row += pitch)
        for (int col = areaLeft; col + dash <= areaRight; col += dash + gap)
            layout.Dashes.emplace_back(col, row, dash, 1);
    return layout;
}
