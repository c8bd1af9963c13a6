#include "content/scenes/ArenaBuilder.h"

#include "content/Layers.h"
#include "content/scenes/ArenaMeshes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

using namespace ka::content;
using engine::Vec2;
using engine::Vec3;

namespace {

// Where a ray straight down from high above (x, z) first meets the ground; NaN when it misses.
float groundTopAt(float x, float z) {
    engine::RaycastHit hit;
    if (!engine::PhysicsWorld::current().raycast({x, 20.0f, z}, {0.0f, -1.0f, 0.0f}, 40.0f,
                                                 Layers::groundMask(), hit)) {
        return std::nanf("");
    }
    return hit.point.y;
}

// How far below the top a ray from underneath first meets the ground: the collider's depth there.
float groundBottomAt(float x, float z) {
    engine::RaycastHit hit;
    if (!engine::PhysicsWorld::current().raycast({x, -20.0f, z}, {0.0f, 1.0f, 0.0f}, 40.0f,
                                                 Layers::groundMask(), hit)) {
        return std::nanf("");
    }
    return hit.point.y;
}

TEST(ArenaBuilderTest, OutlinedGroundKeepsItsNotchesAndReachesDeepBelowAThinSlab) {
    engine::Engine engine;
    engine::Transform& world = ArenaBuilder::group("World")->transform();
    // A 6 x 6 square with a 2 m deep notch cut into its +Z side, drawn 20 cm thick.
    const std::vector<Vec2> outline{{-3.0f, -3.0f}, {3.0f, -3.0f}, {3.0f, 3.0f}, {1.0f, 3.0f},
                                    {0.0f, 1.0f},   {-1.0f, 3.0f}, {-3.0f, 3.0f}};
    ArenaBuilder::groundOutline("Slab", world, Vec3(0.0f, 1.0f, 0.0f), outline,
                                ArenaMeshes::slab(outline, 0.2f, 1.0f), {});
    ArenaBuilder::groundSlab("Roof", world, Vec3(20.0f, 0.7f, 0.0f), Vec3(4.0f, 0.6f, 4.0f), nullptr);
    engine.runFrames(1);
    // Within the few centimetres of margin the physics keeps round convex shapes.

    EXPECT_NEAR(groundTopAt(0.0f, 0.0f), 1.0f, 0.03f);
    EXPECT_NEAR(groundTopAt(-2.5f, 2.5f), 1.0f, 0.03f) << "a corner beside the notch";
    EXPECT_TRUE(std::isnan(groundTopAt(0.0f, 2.5f))) << "inside the notch";
    EXPECT_NEAR(groundBottomAt(0.0f, -1.0f), 1.0f - ArenaBuilder::kSolidDepth, 0.03f);

    EXPECT_NEAR(groundTopAt(20.0f, 0.0f), 1.0f, 0.03f) << "the slab's top is where it is drawn";
    EXPECT_NEAR(groundBottomAt(20.0f, 0.0f), 1.0f - ArenaBuilder::kSolidDepth, 0.03f);
}

} // namespace
