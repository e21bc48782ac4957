// The designer's lists of outlines, corner marks and selection objects take an item out by
// looking from both ends: emptied one item at a time from either end, they look at each item
// about once, so clearing a selection of thousands costs what selecting them did.

#include "designer/core/workspace/erasefromends.h"

#include <gtest/gtest.h>

#include <deque>
#include <numeric>
#include <vector>

namespace {

struct Emptying {
    const char* name;
    std::vector<int> order; // of the items 0..n-1 taken out
};

std::vector<int> Upwards(int n) {
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

std::vector<int> Downwards(int n) {
    std::vector<int> v = Upwards(n);
    return {v.rbegin(), v.rend()};
}

TEST(EraseFromEnds, EmptiesAListFromEitherEndLookingAtEachItemAboutOnce) {
    const int n = 1000;
    std::vector<int> alternate;
    for (int i = 0; i < n / 2; ++i) {
        alternate.push_back(i);
        alternate.push_back(n - 1 - i);
    }
    const Emptying cases[] = {{"first to last", Upwards(n)},
                              {"last to first", Downwards(n)},
                              {"from both ends in turn", alternate}};
    for (const Emptying& c : cases) {
        SCOPED_TRACE(c.name);
        std::deque<int> items(static_cast<size_t>(n));
        std::iota(items.begin(), items.end(), 0);
        long looks = 0;
        for (int wanted : c.order)
            ASSERT_TRUE(ppEraseFromEnds(items, [&](int item) {
                ++looks;
                return item == wanted;
            }));
        EXPECT_TRUE(items.empty());
        EXPECT_LE(looks, 2L * n);
    }
}

TEST(EraseFromEnds, TakesOutOnlyTheItemAskedForWhereverItStands) {
    for (int wanted = 0; wanted < 7; ++wanted) {
        SCOPED_TRACE(wanted);
        std::deque<int> items{0, 1, 2, 3, 4, 5, 6};
        EXPECT_TRUE(ppEraseFromEnds(items, [wanted](int item) { return item == wanted; }));
        std::deque<int> rest{0, 1, 2, 3, 4, 5, 6};
        rest.erase(rest.begin() + wanted);
        EXPECT_EQ(items, rest);
    }
    std::deque<int> items{1, 2, 3};
    EXPECT_FALSE(ppEraseFromEnds(items, [](int item) { return item == 9; }));
    EXPECT_EQ(items, (std::deque<int>{1, 2, 3}));
    std::deque<int> none;
    EXPECT_FALSE(ppEraseFromEnds(none, [](int) { return true; }));
}

} // namespace
