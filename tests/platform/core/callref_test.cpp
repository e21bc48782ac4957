/*
 * Checks that a TCallRef calls the very object it was built from, so state changes reach the
 * original, and that null or empty sources give a reference that tests false.
 */
#include "platform/core/callref.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

TEST(CallRef, CallsWhatItWasGivenWithoutACopy) {
    int calls = 0;
    auto add = [&calls](int n) {
        calls += n;
        return calls;
    };
    TCallRef<int(int)> ref(add);
    ASSERT_TRUE(ref);
    // The captured total goes 0 + 2 = 2, then 2 + 3 = 5.
    EXPECT_EQ(ref(2), 2);
    EXPECT_EQ(ref(3), 5);

    // A stateful callable is called in place: its state changes, not a copy's.
    struct Counter {
        int seen = 0;
        void operator()(const std::string& s) { seen += static_cast<int>(s.size()); }
    } counter;
    TCallRef<void(const std::string&)> count(counter);
    count("abc");
    count("de");
    EXPECT_EQ(counter.seen, 5);
}

TEST(CallRef, NothingEmptyOrNullStandsForNone) {
    EXPECT_FALSE(TCallRef<void()>());
    EXPECT_FALSE(TCallRef<void()>(nullptr));
    // This is a real object with an address, so its emptiness has to come from the function's own
    // state.
    const std::function<void()> empty;
    EXPECT_FALSE(TCallRef<void()>(empty));
    void (*none)() = nullptr;
    EXPECT_FALSE(TCallRef<void()>(none));

    bool called = false;
    const std::function<void()> set = [&called] { called = true; };
    TCallRef<void()> ref(set);
    ASSERT_TRUE(ref);
    ref();
    EXPECT_TRUE(called);
}
