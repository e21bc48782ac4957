/*
 * Reads and writes window bounds so that whatever was stored ends up on a present screen.
 * ppReadPlace starts from the default, replaces the values that hold numbers, and passes the
 * result to ppHoldOnScreens, which picks a screen, limits the size and then moves the window.
 * Arithmetic runs in 64 bits and is narrowed to int only at the end.
 */
#include "report/ui/formplacement.h"

#include "report/foundation/inistorage.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

// Overlap and distance in 64 bits: stored values may be anything an int holds, and more once
// scaled.
qint64 Overlap(qint64 left, qint64 top, qint64 width, qint64 height, const QRect& area) {
    const qint64 w =
        std::min(left + width, qint64(area.x()) + area.width()) - std::max(left, qint64(area.x()));
    const qint64 h =
        std::min(top + height, qint64(area.y()) + area.height()) - std::max(top, qint64(area.y()));
    // Both sides must be positive: two negative ones would multiply to a false overlap. Areas that
    // merely touch give 0.
    return w > 0 && h > 0 ? w * h : 0;
}

// The squared gap between the bounds and the area, in long double: the gaps may be 2^33.
long double Distance(qint64 left, qint64 top, qint64 width, qint64 height, const QRect& area) {
    const qint64 right = left + width, bottom = top + height;
    // At most one of the two gaps is positive, and 0 means the spans meet. With an area from 0 to
    // 1920, a left edge at 2020 gives 100.
    const qint64 dx = std::max({qint64(0), area.x() - right, left - (area.x() + area.width())});
    const qint64 dy = std::max({qint64(0), area.y() - bottom, top - (area.y() + area.height())});
    return static_cast<long double>(dx) * dx + static_cast<long double>(dy) * dy;
}

// The area outranks both limits, and the maximum outranks the minimum: least 900 in an area of 800
// gives 800. Lowering the lower bound to the upper one also keeps std::clamp's bounds in order,
// which it requires.
qint64 HoldSize(qint64 size, int least, int most, int area) {
    const qint64 upper = most > 0 ? std::min(most, area) : area;
    const qint64 lower = std::min<qint64>(std::max(least, 1), upper);
    return std::clamp(size, lower, std::max<qint64>(upper, 1));
}

// A window of 400 starting at 1800 in an area from 0 to 1920 moves to 1520. One larger than the
// area starts at the area's edge.
qint64 Fit(qint64 start, qint64 size, qint64 areaStart, qint64 areaSize) {
    return std::clamp(start, areaStart, std::max(areaStart, areaStart + areaSize - size));
}

// The number the key holds, none when it is missing or holds no number: two reads with
// different defaults agree only on a stored value.
std::optional<int> StoredInteger(TppIniStorage* storage, const QString& section,
                                 const QString& key) {
    if (key.isEmpty()) return std::nullopt;
    const int value = storage->ReadInteger(section, key, 0);
    // Only a 0 is in doubt. A missing key reads 0 and then 1, so there is no value; a stored 0
    // reads 0 both times and is returned.
    if (value == 0 && storage->ReadInteger(section, key, 1) != 0) return std::nullopt;
    return value;
}

qint64 Scaled(qint64 size, double scale) {
    // Clamped while still a double, because converting one that is out of qint64's range is
    // undefined.
    const double scaled = std::nearbyint(static_cast<double>(size) * scale);
    // Beyond any screen either way; the hold brings it back.
    return static_cast<qint64>(std::clamp(scaled, -1e15, 1e15));
}

int ToInt(qint64 value) {
    return static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

} // namespace

QList<QRect> ppScreenAreas() {
    QList<QRect> areas;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    // The primary screen goes first because ppHoldOnScreens settles ties in favour of the earlier
    // area.
    if (primary) areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas << screen->availableGeometry();
    return areas;
}

QMargins ppWindowFrame() {
    QMargins frame;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return frame;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // A widget has no window handle until its native window exists, and so no frame to
        // measure.
        if (!widget->isVisible() || !widget->windowHandle()) continue;
        const Qt::WindowType kind = widget->windowType();
        if (kind != Qt::Window && kind != Qt::Dialog) continue;
        const QMargins m = widget->windowHandle()->frameMargins();
        frame = QMargins(std::max(frame.left(), m.left()), std::max(frame.top(), m.top()),
                         std::max(frame.right(), m.right()), std::max(frame.bottom(), m.bottom()));
    }
    return frame;
}

QRect ppScreensBounds() {
    QRect bounds;
    for (const QRect& area : ppScreenAreas())
        bounds = bounds.united(area);
    return bounds.isEmpty() ? QRect(0, 0, 1024, 768) : bounds;
}

QRect ppHoldOnScreens(qint64 left, qint64 top, qint64 width, qint64 height,
                      const TSizeConstraints& limits, const QList<QRect>& screens,
                      const QMargins& frame) {
    const QList<QRect> areas = screens.isEmpty() ? QList<QRect>{QRect(0, 0, 1024, 768)} : screens;
    const qint64 frameWidth = frame.left() + frame.right();
    const qint64 frameHeight = frame.top() + frame.bottom();
    // Position and overlap concern the window with its frame, while the limits apply to the client
    // size alone.
    const qint64 outerWidth = width + frameWidth, outerHeight = height + frameHeight;
    const QRect* area = nullptr;
    qint64 best = 0;
    for (const QRect& candidate : areas)
        if (const qint64 overlap = Overlap(left, top, outerWidth, outerHeight, candidate);
            overlap > best) {
            best = overlap;
            area = &candidate;
        }
    // Reached when no screen is overlapped, as when a monitor has been removed. The first
    // candidate is taken unconditionally, so area is set from here on.
    if (!area) {
        long double nearest = 0;
        for (const QRect& candidate : areas)
            if (const long double d = Distance(left, top, outerWidth, outerHeight, candidate);
                !area || d < nearest) {
                nearest = d;
                area = &candidate;
            }
    }
    const int roomWidth = int(std::max<qint64>(area->width() - frameWidth, 1));
    const int roomHeight = int(std::max<qint64>(area->height() - frameHeight, 1));
    // Size comes before position, since Fit needs the final one. With frame sides of 8 and an area
    // 1920 wide, a width of 2000 becomes 1904, and the framed 1920 then fits only at the area's
    // left edge.
    const qint64 w = HoldSize(width, limits.MinWidth, limits.MaxWidth, roomWidth);
    const qint64 h = HoldSize(height, limits.MinHeight, limits.MaxHeight, roomHeight);
    const qint64 x = Fit(left, w + frameWidth, area->x(), area->width());
    const qint64 y = Fit(top, h + frameHeight, area->y(), area->height());
    return QRect(ToInt(x), ToInt(y), ToInt(w), ToInt(h));
}

TppStoredPlace ppReadPlace(TppIniStorage* storage, const QString& section, const TppPlaceKeys& keys,
                           const QRect& def, const TSizeConstraints& limits, double scale) {
    qint64 left = def.x(), top = def.y(), width = def.width(), height = def.height();
    bool placeStored = false;
    if (storage) {
        const std::optional<int> l = StoredInteger(storage, section, keys.Left);
        const std::optional<int> t = StoredInteger(storage, section, keys.Top);
        const std::optional<int> w = StoredInteger(storage, section, keys.Width);
        const std::optional<int> h = StoredInteger(storage, section, keys.Height);
        placeStored = l && t;
        if (l) left = *l;
        if (t) top = *t;
        // Left and top must be settled before this point, as edges are measured from them: left
        // 100 and right 500 give 400. Edges are not scaled.
        if (keys.Edges) {
            if (w) width = qint64(*w) - left;
            if (h) height = qint64(*h) - top;
        } else {
            if (w) width = Scaled(*w, scale);
            if (h) height = Scaled(*h, scale);
        }
    }
    // The default goes through the hold as well, so a null storage or an empty section still gives
    // a reachable window.
    return {ppHoldOnScreens(left, top, width, height, limits, ppScreenAreas(), ppWindowFrame()),
            placeStored};
}

void ppWritePlace(TppIniStorage* storage, const QString& section, const TppPlaceKeys& keys,
                  const QRect& bounds, double scale) {
    if (!storage) return;
    storage->WriteInteger(section, keys.Left, bounds.x());
    storage->WriteInteger(section, keys.Top, bounds.y());
    // The edge is x plus width, not QRect::right(), which is one less: 100 and 400 write 500, and
    // reading gives 400 back. Without edges, 400 at scale 1.25 is written as 320.
    const qint64 width = keys.Edges ? qint64(bounds.x()) + bounds.width()
                                    : Scaled(bounds.width(), scale > 0 ? 1.0 / scale : 1.0);
    const qint64 height = keys.Edges ? qint64(bounds.y()) + bounds.height()
                                     : Scaled(bounds.height(), scale > 0 ? 1.0 / scale : 1.0);
    if (!keys.Width.isEmpty()) storage->WriteInteger(section, keys.Width, ToInt(width));
    if (!keys.Height.isEmpty()) storage->WriteInteger(section, keys.Height, ToInt(height));
}
