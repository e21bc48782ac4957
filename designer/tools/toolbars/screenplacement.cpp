/*
 * Chooses one area for a stored rectangle and slides the rectangle into it. Overlap decides first,
 * and distance is measured only when no area overlaps at all. The choice is kept apart from the
 * screen query, so it works on whatever list of areas it is given.
 */
#include "designer/tools/toolbars/screenplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <climits>

namespace {

long long Overlap(const TRect& a, const TRect& b) {
    const long long w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const long long h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    return w > 0 && h > 0 ? w * h : 0;
}

long long Distance(const TRect& a, const TRect& b) {
    // The gap along an axis, or 0 where the two ranges meet. The sum of squares is enough, as
    // distances are only compared.
    const long long dx = std::max({0, b.Left - a.Right, a.Left - b.Right});
    const long long dy = std::max({0, b.Top - a.Bottom, a.Top - b.Bottom});
    return dx * dx + dy * dy;
}

} // namespace

TRect ppPullOntoAreas(const TRect& rect, const std::vector<TRect>& areas) {
    if (areas.empty()) return rect;
    const TRect* best = nullptr;
    long long bestOverlap = 0;
    for (const TRect& area : areas)
        if (const long long o = Overlap(rect, area); o > bestOverlap) {
            bestOverlap = o;
            best = &area;
        }
    if (!best) {
        long long nearest = LLONG_MAX;
        for (const TRect& area : areas)
            if (const long long d = Distance(rect, area); d < nearest) {
                nearest = d;
                best = &area;
            }
    }
    const int width = rect.Right - rect.Left;
    const int height = rect.Bottom - rect.Top;
    int left = std::min(rect.Left, best->Right - width);
    int top = std::min(rect.Top, best->Bottom - height);
    // The left and top limits come last, so a rectangle larger than the area keeps its top left
    // corner visible. In an area from 0 to 1920, a left edge of 2000 with width 300 becomes 1620.
    left = std::max(left, best->Left);
    top = std::max(top, best->Top);
    return Rect(left, top, left + width, top + height);
}

TRect ppPullOntoScreen(const TRect& rect) {
    std::vector<TRect> areas;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect a = screen->availableGeometry();
        // QRect's right and bottom name the last pixel inside, while TRect's edges lie one past
        // it.
        areas.push_back(Rect(a.left(), a.top(), a.right() + 1, a.bottom() + 1));
    }
    return ppPullOntoAreas(rect, areas);
}
