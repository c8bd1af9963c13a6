/*
 * Checks that saturating add, subtract, multiply and cast stop at the limits of the result type,
 * and that casts from floating point drop the fraction and turn NaN into zero. One table drives
 * the arithmetic: each row holds two operands and the three expected results.
 */
#include "platform/math/Saturating.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(SaturatingTest, IntegerResultsStopAtTheLimits) {
    struct Case {
        int a, b, sum, difference, product;
    };
    // kMin * -1 would be kMax + 1, so it clamps to kMax, while -1 * kMax is kMin + 1 and still
    // fits.
    const Case cases[] = {
        {2, 3, 5, -1, 6},
        {kMax, 1, kMax, kMax - 1, kMax},
        {kMax, kMax, kMax, 0, kMax},
        {kMin, -1, kMin, kMin + 1, kMax},
        {kMin, 1, kMin + 1, kMin, kMin},
        {kMin, kMin, kMin, 0, kMax},
        {0, kMin, kMin, kMax, 0},
        {-1, kMax, kMax - 1, kMin, -kMax},
        {kMax, -2, kMax - 2, kMax, kMin},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(engine::saturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(engine::saturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

TEST(SaturatingTest, ConversionsHoldTheRangeAndTruncate) {
    EXPECT_EQ(engine::saturatingCast<int>(2.9f), 2);
    EXPECT_EQ(engine::saturatingCast<int>(-2.9), -2);
    // Floats just below 2^31 are 128 apart, so this one is 2^31 - 128, and the next one up has to
    // clamp.
    EXPECT_EQ(engine::saturatingCast<int>(2147483520.0f), 2147483520) << "the largest float below 2^31";
    EXPECT_EQ(engine::saturatingCast<int>(2147483648.0f), kMax);
    EXPECT_EQ(engine::saturatingCast<int>(1e30f), kMax);
    EXPECT_EQ(engine::saturatingCast<int>(-1e30), kMin);
    EXPECT_EQ(engine::saturatingCast<int>(std::numeric_limits<float>::infinity()), kMax);
    EXPECT_EQ(engine::saturatingCast<int>(std::numeric_limits<double>::quiet_NaN()), 0);
    // The low 32 bits of 2^40 are zero, so plain narrowing would give 0 here instead of the limit.
    EXPECT_EQ(engine::saturatingCast<int>(std::int64_t{1} << 40), kMax);
    EXPECT_EQ(engine::saturatingCast<int>(-(std::int64_t{1} << 40)), kMin);
    EXPECT_EQ(engine::saturatingCast<int>(std::int64_t{-5}), -5);
    EXPECT_EQ(engine::saturatingCast<std::uint8_t>(-5), 0);
    EXPECT_EQ(engine::saturatingCast<std::uint8_t>(300u), 255);
}

} // namespace
