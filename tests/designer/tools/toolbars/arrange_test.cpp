// The arranging of outlines, as tables.

#include "designer/core/workspace/arrange.h"

#include <gtest/gtest.h>

namespace {

using Boxes = std::vector<TppScreenBounds>;

std::vector<int> Lefts(const Boxes& boxes) {
    std::vector<int> v;
    for (const auto& b : boxes)
        v.push_back(b.Left);
    return v;
}

std::vector<int> Tops(const Boxes& boxes) {
    std::vector<int> v;
    for (const auto& b : boxes)
        v.push_back(b.Top);
    return v;
}

// The first and last edges stay and the inner ones are placed by a whole step. For -5, -10, 30, 0
// the order is -10, -5, 0, 30 and the step is 40 / 3 = 13, giving -10, 3, 16. The last stays at
// 30, not at the 29 that three steps would reach.
TEST(ArrangeOutlines, SpacingSortsNumericallyAndKeepsTheEnds) {
    struct Row {
        const char* name;
        std::vector<int> edges;
        std::vector<int> expected;
    } rows[] = {
        // 10, 40, 70, 100 in the order of their lefts.
        {"the example: 10 50 20 100", {10, 50, 20, 100}, {10, 70, 40, 100}},
        // A text sort of "%8d" keys puts -5 before -10.
        {"negative positions", {-5, -10, 30, 0}, {3, -10, 30, 16}},
        {"equal edges keep their order", {0, 0, 0, 90}, {0, 30, 60, 90}},
        {"step truncates", {0, 10, 5}, {0, 10, 5}},
        {"two stay as they are", {40, 0}, {40, 0}},
    };
    // Each row runs on both axes with the other coordinate fixed at 7.
    for (const Row& row : rows) {
        Boxes across, down;
        for (int e : row.edges) {
            across.push_back({e, 7, 10, 10});
            down.push_back({7, e, 10, 10});
        }
        EXPECT_EQ(Lefts(ppSpaceOutlines(true, across)), row.expected) << row.name;
        EXPECT_EQ(Tops(ppSpaceOutlines(false, down)), row.expected) << row.name;
        // Across leaves tops alone, down leaves lefts alone.
        EXPECT_EQ(Tops(ppSpaceOutlines(true, across)), std::vector<int>(row.edges.size(), 7));
    }
}

// Commands 0 to 5 align to the first box, which stays put. Halves are truncated one by one:
// centring 21 wide on 100 + 30 gives 130 - 10 = 120, and 9 high on 40 + 10 gives 50 - 4 = 46.
// Commands 8 and 9 move all boxes by one offset, so their distances to each other remain.
TEST(ArrangeOutlines, AlignToTheFirstAndCentreTheBlockInItsBand) {
    const Boxes boxes = {{100, 40, 60, 20}, {10, 5, 21, 9}, {300, 70, 10, 31}};
    const TppScreenBounds band{0, 66, 700, 50};
    struct Row {
        int command;
        Boxes expected;
    } rows[] = {
        {0, {{100, 40, 60, 20}, {100, 5, 21, 9}, {100, 70, 10, 31}}},
        {1, {{100, 40, 60, 20}, {120, 5, 21, 9}, {125, 70, 10, 31}}},
        {2, {{100, 40, 60, 20}, {139, 5, 21, 9}, {150, 70, 10, 31}}},
        {3, {{100, 40, 60, 20}, {10, 40, 21, 9}, {300, 40, 10, 31}}},
        {4, {{100, 40, 60, 20}, {10, 46, 21, 9}, {300, 35, 10, 31}}},
        {5, {{100, 40, 60, 20}, {10, 51, 21, 9}, {300, 29, 10, 31}}},
        // Union 10..310 across (300 wide): e = (700 - 300) / 2 - 10 = 190.
        {8, {{290, 40, 60, 20}, {200, 5, 21, 9}, {490, 70, 10, 31}}},
        // Union 5..101 down (96 high): f = (50 - 96) / 2 + 66 - 5 = 38.
        {9, {{100, 78, 60, 20}, {10, 43, 21, 9}, {300, 108, 10, 31}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ppAlignOutlines(row.command, boxes, band), row.expected) << row.command;
    // No boxes in gives no boxes out, with no first box to align to.
    EXPECT_TRUE(ppAlignOutlines(0, {}, band).empty());
}

// Commands 0 and 1 set the smallest and largest width, 2 and 3 the smallest and largest height.
// The other dimension and the left edge must come back unchanged.
TEST(ArrangeOutlines, SizeToTheSmallestOrLargest) {
    const Boxes boxes = {{0, 0, 30, 12}, {5, 5, 10, 40}, {9, 9, 50, 20}};
    const int widths[4] = {10, 50, 30, 30};
    const int heights[4] = {12, 12, 12, 40};
    for (int command = 0; command < 4; ++command) {
        const Boxes sized = ppSizeOutlines(command, boxes);
        for (size_t i = 0; i < sized.size(); ++i) {
            EXPECT_EQ(sized[i].Left, boxes[i].Left);
            EXPECT_EQ(sized[i].Width, command < 2 ? widths[command] : boxes[i].Width) << command;
            EXPECT_EQ(sized[i].Height, command >= 2 ? heights[command] : boxes[i].Height)
                << command;
        }
    }
    // A single box is its own largest and keeps its size.
    EXPECT_EQ(ppSizeOutlines(1, {boxes[0]}), Boxes{boxes[0]});
}

} // namespace
