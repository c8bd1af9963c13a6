#include "hazards/TrapMovement.h"

#include "HazardScene.h"

#include <gtest/gtest.h>
#include <vector>

using namespace hazards_test;
using ka::MoveTween;
using ka::TrapMovement;

namespace {

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, tolerance)
        << actual.x << ", " << actual.y << ", " << actual.z;
}

class TrapMovementTest : public ::testing::Test {
protected:
    // A kinematic platform, 4 × 0.5 × 4 m with its top at `start`.y, that follows `paths`.
    TrapMovement* makePlatform(const Vec3& start, std::vector<MoveTween> paths, int loops,
                               Ease ease = Ease::Unset) {
        platform = GameObject::create("Platform");
        platform->setActive(false);
        platform->transform().setPosition(start);
        platform->addComponent<BoxCollider>(Vec3(4.0f, 0.5f, 4.0f))->setCenter(Vec3(0.0f, -0.25f, 0.0f));
        platform->addComponent<Rigidbody>()->setKinematic(true);
        auto* movement = platform->addComponent<TrapMovement>();
        movement->paths = std::move(paths);
        movement->IsLoop = loops;
        movement->Ease = ease;
        platform->setActive(true);
        // The path starts in the first frame, with the platform's Start.
        Engine::current().tick(kFrame);
        started = Engine::current().clocks().time;
        return movement;
    }
    // The platform's position `seconds` after its path started.
    Vec3 at(double seconds) {
        runUntil(Engine::current(), started + seconds);
        return platform->transform().position();
    }

    Engine engine;
    GameObject* platform = nullptr;
    double started = 0.0;
};

TEST_F(TrapMovementTest, RunsItsWaypointsAsOffsetsFromItsStartAndLoops) {
    const Vec3 start(2.0f, 1.0f, -3.0f);
    struct Case {
        int loops;
        bool movesAfterTheSecondRun;
    };
    for (const Case c : {Case{2, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.loops);
        Engine scene;
        makePlatform(start, {{Vec3(0, 0, 5), 1.0f, Ease::Linear}, {Vec3(0, 0, 0), 1.0f, Ease::Linear}},
                     c.loops);
        expectNear(at(0.5), start + Vec3(0, 0, 2.5f), 0.05f);
        expectNear(at(1.0), start + Vec3(0, 0, 5), 0.05f);
        expectNear(at(2.0), start, 0.05f);
        // The second run starts from the beginning again.
        expectNear(at(3.0), start + Vec3(0, 0, 5), 0.05f);
        expectNear(at(4.0), start, 0.05f);
        const Vec3 later = at(4.5);
        if (c.movesAfterTheSecondRun) {
            expectNear(later, start + Vec3(0, 0, 2.5f), 0.05f);
        } else {
            expectNear(later, start);
        }
    }
}

TEST_F(TrapMovementTest, ItsOwnEaseShapesTheWholePath) {
    // Linear segments of a second each under an InQuad timeline: half-way through the two seconds
    // the timeline has covered a quarter, i.e. half of the first segment.
    makePlatform(Vec3(0.0f), {{Vec3(0, 0, 4), 1.0f, Ease::Linear}, {Vec3(0, 0, 0), 1.0f, Ease::Linear}}, 1,
                 Ease::InQuad);
    expectNear(at(1.0), Vec3(0, 0, 2), 0.1f);
    expectNear(at(2.0), Vec3(0.0f));
}

TEST_F(TrapMovementTest, ABodyStandingOnItRidesAlong) {
    makeFloor();
    // Segments that speed up and slow down gently enough for friction to hold the crate.
    makePlatform(Vec3(0.0f, 1.0f, 0.0f),
                 {{Vec3(0, 0, 5), 4.0f, Ease::InOutSine}, {Vec3(0, 0, 0), 4.0f, Ease::InOutSine}}, -1);
    GameObject* crate = GameObject::create("Crate");
    crate->transform().setPosition(Vec3(0.0f, 1.5f, 0.0f));
    crate->addComponent<BoxCollider>(Vec3(1.0f));
    crate->addComponent<Rigidbody>()->setMass(5.0f);

    EXPECT_NEAR(at(4.0).z, 5.0f, 0.05f);
    EXPECT_NEAR(crate->transform().position().z, 5.0f, 0.05f) << "carried to the far end";
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.1f) << "still on top";
    at(8.0);
    EXPECT_NEAR(crate->transform().position().z, 0.0f, 0.05f) << "and back";
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.1f);
}

} // namespace
