#include "content/scenes/ArenaBuilder.h"

#include "content/Layers.h"
#include "content/scenes/ArenaMeshes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Engine.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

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

    EXPECT_NEAR(groundTopAt(0.0f, 0.0f), 1.0f, 0.002f);
    EXPECT_NEAR(groundTopAt(-2.5f, 2.5f), 1.0f, 0.002f) << "a corner beside the notch, flush with the middle";
    EXPECT_TRUE(std::isnan(groundTopAt(0.0f, 2.5f))) << "inside the notch";
    EXPECT_NEAR(groundBottomAt(0.0f, -1.0f), 1.0f - ArenaBuilder::kSolidDepth, 0.03f);

    EXPECT_NEAR(groundTopAt(20.0f, 0.0f), 1.0f, 0.03f) << "the slab's top is where it is drawn";
    EXPECT_NEAR(groundBottomAt(20.0f, 0.0f), 1.0f - ArenaBuilder::kSolidDepth, 0.03f);
}

TEST(ArenaBuilderTest, ARoundedSlabStandsWhereItsHullWouldAndNowhereElse) {
    engine::Engine engine;
    engine::Transform& world = engine::GameObject::create("World")->transform();
    const Vec2 size{26.0f, 14.0f};
    constexpr float kRadius = 3.5f;
    const std::vector<Vec2> outline = ArenaMeshes::roundedRect(size.x, size.y, kRadius, 8);
    // The same slab twice, 40 m apart: as its hull and in pieces.
    const Vec3 apart(40.0f, 0.0f, 0.0f);
    ArenaBuilder::groundHull("Hull", world, apart, ArenaMeshes::slab(outline, 1.2f, 1.0f), {});
    ArenaBuilder::groundRoundedSlab("Pieces", world, Vec3(0.0f), size, kRadius, 8,
                                    ArenaMeshes::slab(outline, 1.2f, 1.0f), {});
    engine.runFrames(1);

    // How far (x, z) lies inside the rounded rectangle (negative outside).
    const auto inside = [&](float x, float z) {
        const Vec2 corner(size.x * 0.5f - kRadius, size.y * 0.5f - kRadius);
        const Vec2 beyond = glm::max(glm::abs(Vec2(x, z)) - corner, Vec2(0.0f));
        const float edge = std::min(size.x * 0.5f - std::abs(x), size.y * 0.5f - std::abs(z));
        return beyond.x > 0.0f && beyond.y > 0.0f ? kRadius - glm::length(beyond) : edge;
    };
    int compared = 0;
    for (float x = -13.5f; x <= 13.5f; x += 0.25f) {
        for (float z = -7.5f; z <= 7.5f; z += 0.25f) {
            if (std::abs(inside(x, z)) < 0.1f) {
                continue; // on the edge, where the hull's margin rounds it off
            }
            const float top = groundTopAt(x, z);
            EXPECT_EQ(std::isnan(top), std::isnan(groundTopAt(x + apart.x, z))) << x << ", " << z;
            EXPECT_EQ(std::isnan(top), inside(x, z) < 0.0f) << x << ", " << z;
            if (!std::isnan(top)) {
                // Flush, corners and boxes alike: a limb crossing a seam meets no step.
                EXPECT_NEAR(top, 0.0f, 0.002f) << x << ", " << z;
                EXPECT_NEAR(groundBottomAt(x, z), -1.2f, 0.002f) << x << ", " << z;
            }
            ++compared;
        }
    }
    EXPECT_GT(compared, 4000);
}

} // namespace
