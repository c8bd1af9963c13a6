/*
 * Checks where a physics body is drawn between two steps. A falling ball is run with frames
 * shorter than a step, and the pose found for it must be the blend of its last two steps. An
 * object without a body, or one moved by hand since the step, must give no pose.
 */
#include "app/InterpolatedPoses.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(InterpolatedPosesTest, AFallingBodyIsDrawnBetweenItsLastTwoSteps) {
    Engine engine;
    GameObject* ball = GameObject::create("Ball");
    ball->transform().setPosition({0.0f, 10.0f, 0.0f});
    ball->addComponent<SphereCollider>(0.5f);
    ball->addComponent<Rigidbody>();
    GameObject* scenery = GameObject::create("Scenery");
    Vec3 position;
    Quat rotation;
    EXPECT_FALSE(app::InterpolatedPoses::find(*scenery, position, rotation)) << "no body: its transform";

    // Frames of a third of a step: the clock runs between the steps.
    const float frame = Clocks::kFixedDeltaTime / 3.0f;
    // Thirty-one thirds end at 10 1/3 steps and the next frame at 10 2/3. No step falls between
    // them, so the two heights read here still bound the pose found after that frame.
    engine.runFrames(31, frame);
    const float older = ball->getComponent<Rigidbody>()->interpolatedPosition(0.0f).y;
    const float newer = ball->transform().position().y;
    ASSERT_LT(newer, older) << "falling";
    engine.runFrames(1, frame);
    ASSERT_TRUE(app::InterpolatedPoses::find(*ball, position, rotation));
    const float alpha = PhysicsWorld::current().interpolationAlpha();
    ASSERT_GT(alpha, 0.0f);
    ASSERT_LT(alpha, 1.0f);
    EXPECT_NEAR(position.y, older + (newer - older) * alpha, 1e-4f);

    ball->transform().setPosition({5.0f, 10.0f, 0.0f});
    EXPECT_FALSE(app::InterpolatedPoses::find(*ball, position, rotation))
        << "moved by game code since the step: drawn where it was put";
}

} // namespace
