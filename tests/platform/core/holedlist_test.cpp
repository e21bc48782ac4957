// The holed list against a plain vector over random pushes, erasures (front, middle,
// back) and reads, in its searched and its indexed form.

#include "platform/core/holedlist.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

// The element both sides store. The list finds, erases and compares by key; extra only gives the
// element something besides its key to carry.
struct Member {
    int* key = nullptr;
    int extra = 0;
};
struct MemberKey {
    int* operator()(const Member& m) const { return m.key; }
};

// Runs 4000 random steps on the list and on the vector and compares them after each one. Pushes
// and erasures are equally likely, so the content drifts towards half of the 400 possible keys,
// about 200.
template <size_t IndexFrom> void CompareWithVector(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int> storage(400);
    THoledList<Member, MemberKey, IndexFrom> list;
    std::vector<int*> model;
    for (int step = 0; step < 4000; ++step) {
        int* key = &storage[random() % storage.size()];
        switch (random() % 5) {
        case 0:
        case 1:
            // A key goes in only once, because std::erase below drops every equal entry from the
            // model.
            if (std::find(model.begin(), model.end(), key) == model.end()) {
                list.push_back({key, step});
                model.push_back(key);
            }
            break;
        case 2:
        case 3: {
            const bool present = std::find(model.begin(), model.end(), key) != model.end();
            // Absent keys are tried too, and the result must then be false.
            ASSERT_EQ(list.Erase(key), present);
            std::erase(model, key);
            break;
        }
        default: {
            // Reads by index after erasures see the list closed up.
            ASSERT_EQ(list.size(), model.size());
            for (size_t i = 0; i < model.size(); ++i)
                ASSERT_EQ(list[i].key, model[i]);
            break;
        }
        }
        ASSERT_EQ(list.empty(), model.empty());
        ASSERT_EQ(list.Contains(key), std::find(model.begin(), model.end(), key) != model.end());
        const auto at = std::find(model.begin(), model.end(), key);
        // Positions count as if closed up: after pushing a, b, c and erasing a, c is at 1.
        ASSERT_EQ(list.IndexOf(key), at == model.end() ? -1 : at - model.begin());
        if (!model.empty()) {
            ASSERT_EQ(list.back().key, model.back());
        }
    }
    std::vector<int*> keys;
    for (const Member& m : list)
        keys.push_back(m.key);
    EXPECT_EQ(keys, model);
}

TEST(HoledList, BehavesAsAPlainVector) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        // Each call seeds its own generator, so all three instantiations see the same operations.
        CompareWithVector<32>(seed);
        CompareWithVector<4>(seed);
        CompareWithVector<0>(seed);
    }
}

} // namespace
