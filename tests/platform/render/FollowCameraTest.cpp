/*
 * Drives a follow camera through engine ticks and checks where it ends up, how it gets there and
 * what it aims at. Rig pairs a target with a camera, and its settled() gives the expected resting
 * place that most tests measure against. The first tick snaps the camera into place and later ones
 * ease it, so tests of easing tick once or let it settle before they change the target, the frame
 * points or the obstacles. Walker supplies steady motion for the lag and stopping tests.
 */
#include "platform/render/FollowCamera.h"

#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace engine;

namespace {

// Walks its object along +X at a steady speed of game time.
class Walker : public Component {
    KA_COMPONENT(Walker)
public:
    // The expected lag in followWalker and the speed bound in the frame rate test repeat this 4 as
    // a literal, so they have to change with it.
    float speed = 4.0f;
    void Update() override {
        transform().setPosition(transform().position() + Vec3(speed * Time::deltaTime(), 0, 0));
    }
};

// Creates scene objects in its member initializers, so each test constructs its Engine first.
struct Rig {
    Transform* target = &GameObject::create("target")->transform();
    FollowCamera* camera = GameObject::create("camera")->addComponent<FollowCamera>();
    Rig() { camera->SetTarget(target); }
    Vec3 position() const { return camera->transform().position(); }
    // Where the camera settles: back along the view from the aim point above the target.
    Vec3 settled(float distance) const {
        // Uses the camera's present forward direction, so it checks the position along the view
        // but not the view's angle, which the first test checks separately.
        return target->position() + Vec3(0, camera->height, 0) - camera->transform().forward() * distance;
    }
};

float horizontalAngleInView(const FollowCamera& camera, const Vec3& point) {
    // The inverse rotation brings the point into the camera's own axes, where z is depth along the
    // view and x is the sideways offset. Taking the absolute x treats left and right alike, and
    // atan2 gives more than 90° for a point behind the camera.
    const Vec3 local = glm::inverse(camera.transform().rotation()) * (point - camera.transform().position());
    return std::atan2(std::abs(local.x), local.z) * kRadToDeg;
}

TEST(FollowCameraTest, TheFirstFrameSnapsBehindTheTargetLookingAtIt) {
    Engine engine;
    Rig rig;
    // Moved before the first tick, so a camera that eased in from where it was created would miss
    // the settled place.
    rig.target->setPosition(Vec3(3, 0, 5));
    engine.tick(1.0f / 60.0f);
    EXPECT_LT(glm::distance(rig.position(), rig.settled(rig.camera->distance)), 1e-4f);
    EXPECT_LT(angleBetween(rig.camera->transform().rotation(), eulerDegrees(50, 0, 0)), 1e-3f);
    EXPECT_GT(rig.camera->transform().forward().z, 0.0f) << "up on the screen is world +Z";
}

TEST(FollowCameraTest, ConvergesOnAMovedTargetWithoutOvershootEvenInSlowMotion) {
    // A scale of 0 stops game time altogether, so the camera can only converge there if it eases
    // in real time.
    for (float timeScale : {1.0f, 0.25f, 0.0f}) {
        Engine engine;
        Rig rig;
        engine.tick(1.0f / 60.0f);
        Time::setTimeScale(timeScale);
        rig.target->setPosition(Vec3(6, 0, -4));
        float previousGap = glm::distance(rig.position(), rig.settled(rig.camera->distance));
        for (int frame = 0; frame < 120; ++frame) {
            engine.tick(1.0f / 60.0f);
            const float gap = glm::distance(rig.position(), rig.settled(rig.camera->distance));
            // The gap may never grow from one frame to the next, which an overshoot would make it
            // do; the 1e-5 only absorbs rounding.
            ASSERT_LE(gap, previousGap + 1e-5f) << "time scale " << timeScale << ", frame " << frame;
            previousGap = gap;
        }
        EXPECT_LT(previousGap, 1e-3f) << "two seconds of real time, time scale " << timeScale;
    }
}

// The camera's x at the end of every frame while following a walker for two seconds at `fps`.
std::vector<float> followWalker(float fps, Vec3& endPosition) {
    Engine engine;
    Rig rig;
    rig.target->gameObject().addComponent<Walker>();
    std::vector<float> xs;
    // Rounding gives 60 frames at 30 fps and 288 at 144 fps, so both runs cover the same two
    // seconds and their end positions can be compared.
    for (int frame = 0; frame < static_cast<int>(std::lround(2.0f * fps)); ++frame) {
        engine.tick(1.0f / fps);
        xs.push_back(rig.position().x);
    }
    endPosition = rig.position();
    EXPECT_NEAR(rig.settled(rig.camera->distance).x - xs.back(), 4.0f * rig.camera->smoothTime, 0.01f)
        << "a steady walk is followed at a steady lag of speed times smooth time";
    return xs;
}

TEST(FollowCameraTest, FollowsAWalkingTargetSmoothlyAndAlikeAt30And144Fps) {
    Vec3 end30;
    Vec3 end144;
    const std::vector<float> xs30 = followWalker(30.0f, end30);
    const std::vector<float> xs144 = followWalker(144.0f, end144);
    EXPECT_LT(glm::distance(end30, end144), 1e-3f);
    for (const auto* xs : {&xs30, &xs144}) {
        const float frameTime = xs == &xs30 ? 1.0f / 30.0f : 1.0f / 144.0f;
        for (std::size_t i = 1; i < xs->size(); ++i) {
            const float speed = ((*xs)[i] - (*xs)[i - 1]) / frameTime;
            ASSERT_GE(speed, -1e-3f) << "never backwards, frame " << i;
            ASSERT_LE(speed, 4.0f * 1.001f) << "never faster than the walker, frame " << i;
        }
    }
}

TEST(FollowCameraTest, FramePointsPullTheCameraBackByTheirWeight) {
    Engine engine;
    Rig rig;
    FollowCamera& camera = *rig.camera;
    engine.tick(1.0f / 60.0f);
    const Vec3 aim(0, camera.height, 0);
    // The point lies 20 to the side of the aim, at right angles to the view, so its depth equals
    // the camera's distance d. It sits on the framing edge when 20 / d = tan(half angle); a half
    // angle of 45°, for example, would give d = 20.
    const float fitsRightPoint = 20.0f / std::tan(camera.framingHalfAngles.x * kDegToRad);
    struct Case {
        Vec3 point;
        float weight;
        float distance;
        const char* what;
    };
    // The cases run in turn on the same camera, each starting from the distance the previous one
    // left. The five seconds per case let that distance settle, whether the camera has to move out
    // or back in.
    for (const Case& c : std::vector<Case>{
             {aim + Vec3(20, 0, 0), 1.0f, fitsRightPoint, "pulled back until the point fits"},
             {aim + Vec3(20, 0, 0), 0.5f, 0.5f * (camera.distance + fitsRightPoint),
              "half way for half weight"},
             {aim + Vec3(20, 0, 0), 0.0f, camera.distance, "no weight, no pull"},
             {aim + Vec3(2, 0, 1), 1.0f, camera.distance, "already in view"},
             {aim + Vec3(500, 0, 0), 1.0f, camera.maxDistance, "no farther than the limit"},
         }) {
        camera.setFramePoints({{aim + Vec3(-1, 0, 0), 1.0f}, {c.point, c.weight}});
        engine.runFor(5.0f);
        EXPECT_NEAR(camera.currentDistance(), c.distance, 1e-3f) << c.what;
        EXPECT_LT(glm::distance(rig.position(), rig.settled(c.distance)), 1e-3f) << c.what;
        // With partial weight or at the distance limit the point may rightly stay outside the
        // framing angle, so only full pulls below the limit are checked.
        if (c.weight == 1.0f && c.distance < camera.maxDistance) {
            EXPECT_LE(horizontalAngleInView(camera, c.point), camera.framingHalfAngles.x + 1e-2f) << c.what;
        }
    }
    camera.clearFramePoints();
    engine.runFor(5.0f);
    EXPECT_NEAR(camera.currentDistance(), camera.distance, 1e-3f);
}

TEST(FollowCameraTest, ANewTargetIsReachedSmoothlyAndALostOneLeavesTheCameraStill) {
    Engine engine;
    Rig rig;
    engine.tick(1.0f / 60.0f);
    Transform& next = GameObject::create("rig")->transform();
    next.setPosition(Vec3(0, 0, 10));
    rig.camera->SetTarget(&next);
    const Vec3 before = rig.position();
    engine.tick(1.0f / 60.0f);
    // The new target is 10 away, so snapping to it as on the first frame would break this bound.
    EXPECT_LT(glm::distance(rig.position(), before), 1.0f) << "no jump to the new target";
    engine.runFor(2.0f);
    EXPECT_NEAR(rig.position().z, 10.0f - (rig.camera->transform().forward() * rig.camera->distance).z,
                1e-3f);

    GameObject::destroy(next.gameObject());
    engine.tick(1.0f / 60.0f);
    // Taken after the tick that follows the destroy; from here on the position must stay exactly
    // equal, with no easing left over.
    const Vec3 left = rig.position();
    engine.runFrames(10);
    EXPECT_EQ(rig.position(), left);
}

TEST(FollowCameraTest, StopsWithinAFewFramesOfAWalkerStopping) {
    Engine engine;
    Rig rig;
    rig.camera->smoothTime = 0.08f;
    Walker* walker = rig.target->gameObject().addComponent<Walker>();
    // Long enough for the lag to become steady at about 4 * 0.08 = 0.32 before the walker stops.
    engine.runFor(1.5f);
    walker->speed = 0.0f;
    engine.runFor(0.25f);
    const Vec3 shortlyAfter = rig.position();
    engine.runFor(2.0f);
    // The quarter second after the stop is about three smooth times, in which nearly all of that
    // 0.32 has to be made up; at most 0.03 may be left for the next two seconds.
    EXPECT_LT(glm::distance(rig.position(), shortlyAfter), 0.03f) << "the view drifts on after the stop";
}

// Seen from the camera's side, a wall between the target and where the camera would be.
TEST(FollowCameraTest, AWallBehindTheTargetPullsTheCameraInFrontOfIt) {
    Engine engine;
    GameObject* wall = GameObject::create("wall");
    wall->setLayer(3);
    wall->transform().setPosition(Vec3(0, 3, -6));
    wall->addComponent<BoxCollider>(Vec3(20, 20, 0.5f));
    Rig rig;
    // Bit 3 matches the wall's layer 3; clearing the mask further down makes the camera ignore the
    // wall although it is still in the scene.
    rig.camera->obstacleMask = 1 << 3;
    engine.runFor(1.0f);
    // The wall is 0.5 thick around z = -6, so its face towards the target is at -5.75.
    EXPECT_GT(rig.position().z, -5.75f) << "the camera went into or through the wall";
    EXPECT_LT(rig.camera->currentDistance(), rig.camera->distance);

    rig.camera->obstacleMask = 0;
    engine.runFor(3.0f);
    EXPECT_NEAR(rig.camera->currentDistance(), rig.camera->distance, 0.01f) << "eases back out once clear";
}

TEST(FollowCameraTest, AHeldPointAndTheFloorKeepTheAimUpWhileTheTargetDrops) {
    Engine engine;
    Rig rig;
    rig.camera->floorHeight = 0.0f;
    engine.runFor(0.5f);
    rig.target->setPosition(Vec3(0, -20, 0));
    engine.runFor(1.0f);
    // The target is at -20, but the floor counts it as being at 0, so the aim stays at 0 plus the
    // camera's height.
    EXPECT_NEAR(rig.camera->currentAim().y, rig.camera->height, 1e-3f) << "below the floor";

    rig.camera->holdAt(Vec3(3, 1, 2));
    rig.target->setPosition(Vec3(8, -30, 9));
    engine.runFor(1.0f);
    // A held point is the aim itself: the camera's height is not added, and the target's further
    // drop has no effect.
    EXPECT_LT(glm::distance(rig.camera->currentAim(), Vec3(3, 1, 2)), 1e-3f);
    rig.camera->releaseHold();
    // The floor has to go as well, or it would still keep the aim up after the release. The aim
    // then returns to the target's -30 plus a height of 1, hence -29.
    rig.camera->floorHeight = -std::numeric_limits<float>::infinity();
    engine.runFor(1.5f);
    EXPECT_LT(glm::distance(rig.camera->currentAim(), Vec3(8, -29, 9)), 1e-2f);
}

} // namespace
