/*
 * Checks that degrees turned into a quaternion read back as the same angles within 0.01, with
 * negative input returned in the range 0 to 360.
 */
#include "platform/tween/EulerAngles.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(EulerAnglesTest, RoundTripsThroughEulerDegreesInTheRangeZeroTo360) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 200, 5}, {0, 359.5f, 0}, {80, 100, 270}};
    for (const Vec3& angles : cases) {
        SCOPED_TRACE(angles.y);
        const Vec3 read = eulerAnglesOf(eulerDegrees(angles));
        EXPECT_NEAR(read.x, angles.x, 1e-2f);
        EXPECT_NEAR(read.y, angles.y, 1e-2f);
        EXPECT_NEAR(read.z, angles.z, 1e-2f);
    }
}

TEST(EulerAnglesTest, NegativeAnglesReadBackWrappedAndPolesStayConsistent) {
    EXPECT_NEAR(eulerAnglesOf(eulerDegrees(0, -90, 0)).y, 270.0f, 1e-2f);
    // At 90 degrees about x the other two turns share an axis, so several angle triples give this
    // pose. Hence rotations are compared, not angles.
    const Quat pole = eulerDegrees(90, 40, 0);
    EXPECT_LT(angleBetween(eulerDegrees(eulerAnglesOf(pole)), pole), 0.1f); // angleBetween resolves ~0.06°
}

} // namespace
