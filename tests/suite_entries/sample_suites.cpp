// A program with suites of every kind that ctest's entries must cover, for check.cmake. It is
// not registered itself: some of its cases fail on purpose.
#include <gtest/gtest.h>

#include <string>

TEST(Plain, One) {}
TEST(Plain, Two) {}
TEST(Plain, DISABLED_Off) {
    FAIL() << "a disabled case ran";
}

TEST(DISABLED_Off, Case) {
    FAIL() << "a disabled suite ran";
}

TEST(AllSkipped, One) {
    GTEST_SKIP() << "nothing to test against";
}
TEST(AllSkipped, Two) {
    GTEST_SKIP() << "nothing to test against";
}

TEST(SkipAndPass, Skips) {
    GTEST_SKIP() << "nothing to test against";
}
TEST(SkipAndPass, Passes) {}

TEST(SkipAndFail, Skips) {
    GTEST_SKIP() << "nothing to test against";
}
TEST(SkipAndFail, Fails) {
    FAIL() << "failed on purpose";
}

TEST(Long, A) {}
TEST(Long, B) {}
TEST(Long, C) {}
TEST(Long, D) {}
TEST(Long, E) {}

TEST(SlowUnderX, A) {}
TEST(SlowUnderX, B) {}

template <typename T> class Typed : public testing::Test {};
using TypedTypes = testing::Types<int, std::string>;
TYPED_TEST_SUITE(Typed, TypedTypes);
TYPED_TEST(Typed, Default) {
    EXPECT_EQ(TypeParam(), TypeParam());
}

template <typename T> class TypedP : public testing::Test {};
TYPED_TEST_SUITE_P(TypedP);
TYPED_TEST_P(TypedP, Default) {
    EXPECT_EQ(TypeParam(), TypeParam());
}
REGISTER_TYPED_TEST_SUITE_P(TypedP, Default);
using TypedPTypes = testing::Types<char, long>;
INSTANTIATE_TYPED_TEST_SUITE_P(Numbers, TypedP, TypedPTypes);

// Values a filter or a list would misread, in the listing's comments.
class Param : public testing::TestWithParam<std::string> {};
TEST_P(Param, NotEmpty) {
    EXPECT_FALSE(GetParam().empty());
}
INSTANTIATE_TEST_SUITE_P(Texts, Param, testing::Values("a:b", "*", "x;y", "[z]", "-w"));

// Short suites, which share entries: one that skips beside one that passes, and one more
// than an entry takes.
TEST(TinyA, One) {}
TEST(TinyB, Skips) {
    GTEST_SKIP() << "nothing to test against";
}
TEST(TinyC, One) {}
