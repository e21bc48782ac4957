/*
 * Pins the pixel arithmetic of a design surface on which bands lie one below the other with 16
 * pixels between them. Snapping and grid rows both start afresh at each band's top, so they share
 * the same two bands. Handle positions, selection marks and handle drags work on a plain rectangle
 * and take no bands.
 */
#include "designer/core/workspace/workspacegeometry.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Two bands, 100 and 50 pixels high: the second band's area starts at 116.
const std::vector<int> kBands{100, 50};

// The remainder is measured from the band's top and goes up only when it is above half the grid.
// Half is rounded to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 1.5 gives 2. So 12 on a grid
// of 7 leaves 5 and snaps to 14, while 11 leaves 4 and goes back to 7.
TEST(WorkspaceGeometry, CoordinatesSnapToTheGridOfTheBandTheyLieIn) {
    struct Case {
        int Coordinate;
        int Grid;
        bool Vertical;
        int Snapped;
        const char* Why;
    };
    const Case cases[] = {
        {13, 8, false, 16, "remainder 5 is above half of 8"},
        {12, 8, false, 8, "remainder 4 is not above half"},
        {123, 8, true, 124, "7 below the second band's top at 116"},
        {120, 8, true, 116, "4 below the second band's top"},
        {116, 8, true, 112, "a band's top counts to the band above"},
        {5, 8, true, 8, "in the first band, from the workspace top"},
        {7, 5, false, 5, "half of 5 is 2"},
        {7, 7, false, 7, "exact"},
        {11, 7, false, 7, "half of 7 rounds to 4: remainder 4 snaps down"},
        {12, 7, false, 14, "remainder 5 snaps up"},
        {10, 7, false, 7, "remainder 3"},
        {5, 3, false, 3, "with 3 everything snaps down: half is 2"},
        {-3, 8, false, 0, "left of the edge"},
        {42, 0, false, 42, "no grid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ppSnapCoordinate(c.Coordinate, c.Grid, c.Vertical, kBands), c.Snapped) << c.Why;
}

TEST(WorkspaceGeometry, GridRowsRunFromEachBandsTopToItsBottom) {
    std::vector<int> expected;
    for (int y = 0; y <= 96; y += 8)
        expected.push_back(y);
    // The first band ends at 100 and 16 pixels follow, so rows start again at 116, which is no
    // multiple of 8. This band ends at 166, making 164 its last row.
    for (int y = 116; y <= 164; y += 8)
        expected.push_back(y);
    EXPECT_EQ(ppGridRows(kBands, 8), expected);
    EXPECT_TRUE(ppGridRows(kBands, 0).empty());
}

TEST(WorkspaceGeometry, GridRowsEndForAnySpacingAndStopAtTheHeightPainted) {
    // Near the largest int the next row or the next band's top no longer fits. With a spacing of 1
    // << 30 a second step would be 2^31, and the second band would start at kMax - 10 + 16, so the
    // rows end at 1 << 30.
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        std::vector<int> Bands;
        int Spacing;
        int Bottom;
        std::vector<int> Rows;
    };
    const Case cases[] = {
        {kBands, kMax, kMax, {0, 116}},
        {{kMax}, kMax, kMax, {0}},
        {{kMax - 10, kMax}, 1 << 30, kMax, {0, 1 << 30}},
        {{kMax}, 8, 20, {0, 8, 16}},
        {kBands, 8, 100, {0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ppGridRows(c.Bands, c.Spacing, c.Bottom), c.Rows) << c.Spacing << " " << c.Bottom;
}

TEST(WorkspaceGeometry, HandlesAndMarksSitAroundTheRectangle) {
    const TppScreenBounds r{100, 50, 40, 20};
    // Handles are numbered row by row with the centre left out. They start 5 pixels before the
    // near edge, 3 before the middle and 1 before the far edge: 95, 100 + 20 - 3 = 117, and 139.
    const TPoint handles[8] = {{95, 45},  {117, 45}, {139, 45}, {95, 57},
                               {139, 57}, {95, 69},  {117, 69}, {139, 69}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ppSizingHandlePosition(i, r), handles[i]) << i;
    const TPoint marks[4] = {{96, 46}, {138, 46}, {96, 68}, {138, 68}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ppSelectionMarkPosition(i, r), marks[i]) << i;
    // One pixel wide: the middle handles sit 3 to the left.
    EXPECT_EQ(ppSizingHandlePosition(1, {100, 50, 1, 1}).X, 97);
}

TEST(WorkspaceGeometry, AHandleDragsItsEdgesAndTurnsTheRectangleOver) {
    const TppScreenBounds r{100, 50, 40, 20}; // right edge 140, bottom 70
    struct Case {
        int Handle;
        int X, Y, Locks;
        TppScreenBounds Expected;
        const char* Why;
    };
    const Case cases[] = {
        {7, 150, 80, 0, {100, 50, 50, 30}, "bottom-right outwards"},
        {0, 90, 40, 0, {90, 40, 50, 30}, "top-left outwards"},
        {1, 0, 90, 0, {100, 69, 40, 22}, "top past the bottom: the top is the old bottom - 1"},
        {6, 0, 30, 0, {100, 30, 40, 21}, "bottom above the top"},
        {3, 160, 0, 0, {139, 50, 21, 20}, "left past the right edge"},
        {4, 80, 0, 0, {80, 50, 21, 20}, "right left of the left edge"},
        {7, 150, 80, 4, {100, 50, 40, 30}, "width locked"},
        {7, 150, 80, 8, {100, 50, 50, 20}, "height locked"},
        {6, 0, 50, 0, {100, 50, 40, 1}, "never less than one pixel"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ppResizeWithHandle(c.Handle, r, c.X, c.Y, c.Locks), c.Expected) << c.Why;
}

} // namespace
