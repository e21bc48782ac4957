/*
 * Pure functions on integers that keep no state: each result depends on the arguments alone.
 * Snapping and grid rows walk the bands from the top, adding ppBandStripHeight after each, so dots
 * and snapped positions start from the same band tops. The remaining functions place handles and
 * marks around a rectangle and work out the rectangle a dragged handle leaves.
 */
#include "designer/core/workspace/workspacegeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

int ppSnapCoordinate(int coordinate, int gridSize, bool vertical,
                     const std::vector<int>& bandHeights) {
    if (gridSize <= 0) return coordinate;
    // Grid 5 gives half 2, so a remainder of 3 goes up; grid 7 gives half 4, so a remainder of 4
    // goes down.
    const int half = static_cast<int>(std::nearbyint(gridSize / 2.0));
    int offset = coordinate;
    if (vertical) {
        int start = 0;
        int passed = -1;
        for (size_t i = 0; i < bandHeights.size() && start < coordinate; ++i) {
            start += bandHeights[i] + ppBandStripHeight;
            passed = static_cast<int>(i);
        }
        // Heights 40 and 30, grid 8, coordinate 70: the walk ends with start 102 in the second
        // band, whose top is 56. The offset is 14, its remainder 6 exceeds 4, and the result is
        // 72, two grid steps below 56. Below the last band the offset still counts from that
        // band's top.
        if (passed >= 0)
            offset =
                coordinate - (start - bandHeights[static_cast<size_t>(passed)] - ppBandStripHeight);
    }
    const int r = offset % gridSize;
    return coordinate - r + (r > half ? gridSize : 0);
}

std::vector<int> ppGridRows(const std::vector<int>& bandHeights, int gridY, int bottom) {
    std::vector<int> rows;
    if (gridY <= 0) return rows;
    // In 64 bits: a spacing or band as long as an int holds must end the loop, not wrap.
    std::int64_t y = 0;
    std::int64_t bandEnd = 0;
    for (int height : bandHeights) {
        bandEnd += height;
        for (; y <= bandEnd && y < bottom; y += gridY)
            rows.push_back(static_cast<int>(y));
        // Restarts the rows at the next band's top. Heights 20 and 10 with spacing 8 give 0, 8,
        // 16, then 36 and 44. A band of height 0 still gets the row at its top.
        y = bandEnd + ppBandStripHeight;
        bandEnd = y;
    }
    return rows;
}

// For Left 100 and Width 40 the handles start at x 95, 117 and 139, the last being the rectangle's
// final column.
TPoint ppSizingHandlePosition(int handle, const TppScreenBounds& r) {
    const int left = r.Left - 5;
    const int centre = r.Left + r.Width / 2 - 3;
    const int right = r.Left + r.Width - 1;
    const int top = r.Top - 5;
    const int middle = r.Top + r.Height / 2 - 3;
    const int bottom = r.Top + r.Height - 1;
    switch (handle) {
    case 0:
        return Point(left, top);
    case 1:
        return Point(centre, top);
    case 2:
        return Point(right, top);
    case 3:
        return Point(left, middle);
    case 4:
        return Point(right, middle);
    case 5:
        return Point(left, bottom);
    case 6:
        return Point(centre, bottom);
    default:
        return Point(right, bottom);
    }
}

TPoint ppSelectionMarkPosition(int mark, const TppScreenBounds& r) {
    const int left = r.Left - 4;
    const int right = r.Left + r.Width - 2;
    const int top = r.Top - 4;
    const int bottom = r.Top + r.Height - 2;
    switch (mark) {
    case 0:
        return Point(left, top);
    case 1:
        return Point(right, top);
    case 2:
        return Point(left, bottom);
    default:
        return Point(right, bottom);
    }
}

TppScreenBounds ppResizeWithHandle(int handle, const TppScreenBounds& r, int x, int y, int locks) {
    int left = r.Left;
    int top = r.Top;
    int width = r.Width;
    int height = r.Height;
    if (handle <= 2) {
        // Top 10, height 20, dragged to y 50: the old last row 29 becomes the top and the height
        // 22, so rows 29 to 50 are covered. Dragged to y 15, the height becomes 15 and the lower
        // edge stays. The height is worked out before top is overwritten.
        if (top + height < y) {
            top = top + height - 1;
            height = y - top + 1;
        } else {
            height = height + top - y;
            top = y;
        }
    } else if (handle >= 5) {
        if (y < top) {
            height = top - y + 1;
            top = y;
        } else {
            height = y - top;
        }
    }
    if (handle == 0 || handle == 3 || handle == 5) {
        if (left + width < x) {
            left = left + width - 1;
            width = x - left;
        } else {
            width = width + left - x;
            left = x;
        }
    } else if (handle == 2 || handle == 4 || handle == 7) {
        if (x < left) {
            width = left - x + 1;
            left = x;
        } else {
            width = x - left;
        }
    }
    // Locks come last and take the original values back, whichever handle moved.
    if (locks & 4) {
        left = r.Left;
        width = r.Width;
    }
    if (locks & 8) {
        top = r.Top;
        height = r.Height;
    }
    return {left, top, std::max(width, 1), std::max(height, 1)};
}
