/*
 * Checks the easing curves against a table of midpoint values, then the handling of unset curves
 * and out-of-range input. One loop runs every table row through evaluateEase at 0, 0.5 and 1, so a
 * curve is covered by adding a row.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct EaseCase {
    Ease curve;
    float atHalf;
};

// Reference values at the midpoint, worked out by hand from the curves' definitions.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.1339746f},    {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndPassTheirMidpoint) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.curve));
        // The ends are compared exactly, the midpoint with a tolerance. A bare 2^(10t - 10) for
        // InExpo would give about 0.00098 at 0 and fail here, though it gives the right 0.03125 at
        // 0.5.
        EXPECT_EQ(evaluateEase(c.curve, 0.0f), 0.0f);
        EXPECT_EQ(evaluateEase(c.curve, 1.0f), 1.0f);
        EXPECT_NEAR(evaluateEase(c.curve, 0.5f), c.atHalf, 1e-5f);
    }
}

TEST(EaseTest, UnsetIsTheDefaultCurveAndInputIsClamped) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::Unset, 0.3f), evaluateEase(Ease::OutQuad, 0.3f));
    EXPECT_EQ(evaluateEase(Ease::OutBack, -2.0f), 0.0f);
    EXPECT_EQ(evaluateEase(Ease::OutBack, 3.0f), 1.0f);
    // NaN compares false with everything, so a plain less-than or greater-than clamp would let it
    // through; it must give the start value.
    EXPECT_EQ(evaluateEase(Ease::InQuad, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

} // namespace
