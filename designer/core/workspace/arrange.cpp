/*
 * Computes new outlines for aligning, spacing and sizing a selection. Each function works on a
 * copy and returns it in the order given, so the caller can match results to objects by index. Too
 * few outlines, or an unknown command, give the outlines back unchanged.
 */
#include "designer/core/workspace/arrange.h"

#include <algorithm>
#include <numeric>

TppScreenBounds ppUnionOfOutlines(const std::vector<TppScreenBounds>& outlines) {
    if (outlines.empty()) return {};
    int left = outlines.front().Left, top = outlines.front().Top;
    // Right and bottom are edges just past the outline, Left + Width and Top + Height, so the size
    // is a plain difference.
    int right = left + outlines.front().Width, bottom = top + outlines.front().Height;
    for (const TppScreenBounds& r : outlines) {
        left = std::min(left, r.Left);
        top = std::min(top, r.Top);
        right = std::max(right, r.Left + r.Width);
        bottom = std::max(bottom, r.Top + r.Height);
    }
    return {left, top, right - left, bottom - top};
}

std::vector<TppScreenBounds> ppAlignOutlines(int command,
                                             const std::vector<TppScreenBounds>& outlines,
                                             const TppScreenBounds& band) {
    std::vector<TppScreenBounds> result = outlines;
    if (outlines.empty()) return result;
    // The first outline is the reference the others align to; it stays put except when centring in
    // the band.
    const TppScreenBounds& ref = outlines.front();
    if (command == acCentreAcrossInBand || command == acCentreDownInBand) {
        // The whole selection moves as one block, measured in the same pixels as the band.
        const TppScreenBounds all = ppUnionOfOutlines(outlines);
        // With a band at 10, 200 wide, and a block at 30, 100 wide, the shift is 50 - 20 = 30: the
        // block starts at 60 and both centres are at 110. A block wider than the band sticks out
        // on both sides.
        const int e = (band.Width - all.Width) / 2 - (all.Left - band.Left);
        const int f = (band.Height - all.Height) / 2 + band.Top - all.Top;
        for (TppScreenBounds& r : result) {
            if (command == acCentreAcrossInBand)
                r.Left += e;
            else
                r.Top += f;
        }
        return result;
    }
    for (size_t i = 1; i < result.size(); ++i) {
        TppScreenBounds& r = result[i];
        switch (command) {
        case acLefts:
            r.Left = ref.Left;
            break;
        case acCentresAcross:
            // Each half is rounded down by itself: a reference at 10, 25 wide, puts an outline 10
            // wide at 10 + 12 - 5 = 17.
            r.Left = ref.Left + ref.Width / 2 - r.Width / 2;
            break;
        case acRights:
            r.Left = ref.Left + ref.Width - r.Width;
            break;
        case acTops:
            r.Top = ref.Top;
            break;
        case acMiddles:
            r.Top = ref.Top + ref.Height / 2 - r.Height / 2;
            break;
        case acBottoms:
            r.Top = ref.Top + ref.Height - r.Height;
            break;
        default:
            break;
        }
    }
    return result;
}

std::vector<TppScreenBounds> ppSpaceOutlines(bool across,
                                             const std::vector<TppScreenBounds>& outlines) {
    std::vector<TppScreenBounds> result = outlines;
    const int count = static_cast<int>(outlines.size());
    // The two outermost outlines stay where they are, so fewer than three leave nothing to move.
    if (count < 3) return result;
    auto edge = [across](const TppScreenBounds& r) { return across ? r.Left : r.Top; };
    std::vector<size_t> order(outlines.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorted by position through indices, so the result keeps the caller's order; outlines with
    // equal edges stay in that order too.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return edge(outlines[a]) < edge(outlines[b]); });
    const int first = edge(outlines[order.front()]);
    const int last = edge(outlines[order.back()]);
    // Evens out the left or top edges, not the gaps between outlines. Four outlines from 0 to 100
    // get a step of 33, so edges at 0, 33, 66 and 100; the last interval takes the remainder.
    const int step = (last - first) / (count - 1);
    for (int k = 1; k < count - 1; ++k) {
        TppScreenBounds& r = result[order[static_cast<size_t>(k)]];
        (across ? r.Left : r.Top) = first + k * step;
    }
    return result;
}

std::vector<TppScreenBounds> ppSizeOutlines(int command,
                                            const std::vector<TppScreenBounds>& outlines) {
    std::vector<TppScreenBounds> result = outlines;
    if (outlines.size() < 2 || command < 0 || command > 3) return result;
    // Commands 0 and 1 set the smallest and largest width, 2 and 3 the smallest and largest
    // height.
    const bool widths = command < 2;
    const bool smallest = command == 0 || command == 2;
    int value = widths ? outlines.front().Width : outlines.front().Height;
    for (const TppScreenBounds& r : outlines) {
        const int v = widths ? r.Width : r.Height;
        value = smallest ? std::min(value, v) : std::max(value, v);
    }
    // Left and Top are untouched, so outlines grow or shrink at their right or bottom edge.
    for (TppScreenBounds& r : result)
        (widths ? r.Width : r.Height) = value;
    return result;
}
