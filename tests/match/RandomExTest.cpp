/*
 * Checks a random draw that leaves out the previous value, excludes the upper end of its range,
 * and falls back to the minimum when nothing else is left.
 */
#include "match/RandomEx.h"

#include "platform/scene/Engine.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(RandomExTest, NeverRepeatsThePreviousDraw) {
    engine::Engine engine;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // Of 1 to 4 only 1, 2 and 4 remain, since 5 is excluded.
        const int drawn = ka::RandomEx::Rand(1, 5, 3);
        EXPECT_NE(drawn, 3);
        seen.insert(drawn);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 4}));
}

TEST(RandomExTest, RangeWithNoOtherValueGivesItsMinimum) {
    engine::Engine engine;
    EXPECT_EQ(ka::RandomEx::Rand(3, 4, 3), 3) << "only the previous draw";
    EXPECT_EQ(ka::RandomEx::Rand(3, 3, 3), 3) << "empty";
    EXPECT_EQ(ka::RandomEx::Rand(5, 2, 5), 5) << "reversed";
    EXPECT_EQ(ka::RandomEx::Rand(3, 4, 7), 3) << "one value, not the previous";
}

} // namespace
