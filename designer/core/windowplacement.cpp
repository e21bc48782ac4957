/*
 * Fits stored window bounds onto one of the given screen areas. The area is chosen by overlap,
 * then the size is limited, and the position last, since it depends on the final size.
 */
#include "designer/core/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

constexpr qint64 kMinimumWidth = 200;
constexpr qint64 kMinimumHeight = 150;

// Overlap in 64 bits: stored values may be anything an int holds.
qint64 Overlap(qint64 left, qint64 top, qint64 width, qint64 height, const QRect& area) {
    const qint64 w =
        std::min(left + width, qint64(area.x()) + area.width()) - std::max(left, qint64(area.x()));
    const qint64 h =
        std::min(top + height, qint64(area.y()) + area.height()) - std::max(top, qint64(area.y()));
    // Both must be positive: two negative extents would multiply to a false overlap.
    return w > 0 && h > 0 ? w * h : 0;
}

qint64 Fit(qint64 start, qint64 size, qint64 areaStart, qint64 areaSize) {
    // Needs size no larger than areaSize, or the clamp bounds cross. Start 1800 with size 400 in 0
    // to 1920 gives 1520.
    return std::clamp(start, areaStart, areaStart + areaSize - size);
}

} // namespace

QRect ppPlaceOnScreens(int left, int top, int width, int height, const QList<QRect>& screens) {
    const QList<QRect> areas = screens.isEmpty() ? QList<QRect>{QRect(0, 0, 1024, 768)} : screens;
    QRect area = areas.front();
    qint64 best = 0;
    for (const QRect& candidate : areas)
        if (const qint64 overlap = Overlap(left, top, width, height, candidate); overlap > best) {
            best = overlap;
            area = candidate;
        }
    // On an area 160 wide the minimum drops to 160, keeping the clamp bounds in order.
    const qint64 w =
        std::clamp<qint64>(width, std::min<qint64>(kMinimumWidth, area.width()), area.width());
    const qint64 h =
        std::clamp<qint64>(height, std::min<qint64>(kMinimumHeight, area.height()), area.height());
    const qint64 x = Fit(left, w, area.x(), area.width());
    const qint64 y = Fit(top, h, area.y(), area.height());
    return QRect(int(x), int(y), int(w), int(h));
}

QList<QRect> ppScreenAreas() {
    QList<QRect> areas;
    // Without a GUI application there are no screens to ask, and the list stays empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas << screen->availableGeometry();
    return areas;
}
