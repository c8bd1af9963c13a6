/*
 * Checks how a camera widens its vertical field of view when the picture is narrower than its
 * minimum aspect, and that the projection matrix uses the widened angle.
 */
#include "platform/render/Camera.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

float halfTan(float degrees) {
    return std::tan(degrees * kDegToRad * 0.5f);
}

TEST(CameraTest, ANarrowPictureKeepsTheWidthOfTheMinimumAspect) {
    Engine engine;
    Camera* camera = GameObject::create("Camera")->addComponent<Camera>();
    camera->fieldOfView = 40.0f;
    EXPECT_EQ(camera->verticalFieldOfView(0.5f), 40.0f) << "off by default";

    camera->minimumAspect = 1.0f;
    EXPECT_EQ(camera->verticalFieldOfView(16.0f / 9.0f), 40.0f) << "wide pictures are left as authored";
    EXPECT_EQ(camera->verticalFieldOfView(1.0f), 40.0f);
    const float upright = 9.0f / 16.0f;
    // Half the visible width at unit depth is halfTan times aspect: tan(20°) is about 0.364 for
    // the square, so 9:16 needs 0.364 / 0.5625 = 0.647, about 66° vertically.
    EXPECT_NEAR(halfTan(camera->verticalFieldOfView(upright)) * upright, halfTan(40.0f) * 1.0f, 1e-5f)
        << "as wide as a square picture";
    const Mat4 projection = camera->projectionMatrix(upright);
    EXPECT_NEAR(projection[1][1], 1.0f / halfTan(camera->verticalFieldOfView(upright)), 1e-4f);
    EXPECT_LE(camera->verticalFieldOfView(1e-6f), 179.0f);
}

} // namespace
