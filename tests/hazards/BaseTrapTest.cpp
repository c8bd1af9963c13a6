/*
 * These tests drive a trap's arming rule with floating balls and compare the recorded calls, in
 * order, with what is expected. An armed trap that meets a body on its layers calls OnStart, then
 * switches itself and its collider off. A positive rest time re-arms it through OnReactive; with
 * zero or a negative one it stays off.
 */
#include "hazards/BaseTrap.h"

#include "HazardScene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace hazards_test;

namespace {

// A trap kind that records what the arming rule calls.
class RecordingTrap final : public ka::BaseTrap {
    KA_COMPONENT(RecordingTrap)
public:
    std::vector<std::string> calls;

    void OnStart(Collider& other) override { calls.push_back("start:" + other.gameObject().name()); }
    void OnReactive() override { calls.push_back("reactive"); }
};

using Calls = std::vector<std::string>;

class BaseTrapTest : public ::testing::Test {
protected:
    // The fields are filled in before the volume is activated, so the trap starts with its
    // collider, layers and rest time known.
    RecordingTrap* makeTrap(float deactiveDuration) {
        GameObject* volume = makeVolume(Vec3(0.0f));
        trap = volume->addComponent<RecordingTrap>();
        trap->m_Collider = volume->getComponent<BoxCollider>();
        trap->DetectLayer = kBodyMask;
        trap->DeactiveDuration = deactiveDuration;
        volume->setActive(true);
        return trap;
    }

    Engine engine;
    RecordingTrap* trap = nullptr;
};

TEST_F(BaseTrapTest, FiresOnABodyOfItsLayersThenRestsUntilItReArms) {
    makeTrap(2.0f);
    makeFloatingBall(Vec3(0.0f), kBodyLayer, "First");
    engine.runFrames(3, kFrame);
    EXPECT_EQ(trap->calls, (Calls{"start:First"}));
    EXPECT_FALSE(trap->IsActive);
    EXPECT_FALSE(trap->m_Collider->enabled());

    makeFloatingBall(Vec3(0.0f, 0.0f, 0.7f), kBodyLayer, "Second");
    // The trap went off within the first frames, so 1.9 s is still inside its 2 s rest and 2.1 s
    // is just after it.
    runUntil(engine, 1.9);
    EXPECT_EQ(trap->calls, (Calls{"start:First"})) << "a resting trap ignores bodies";

    // Re-armed with both balls inside: the switched-on collider reports them afresh, and the first
    // sets the trap off again.
    runUntil(engine, 2.1);
    EXPECT_EQ(trap->calls, (Calls{"start:First", "reactive", "start:First"}));
    EXPECT_FALSE(trap->IsActive);
}

TEST_F(BaseTrapTest, IgnoresBodiesOffItsLayersAndFiresOnlyOnceWithoutARest) {
    struct Case {
        const char* name;
        float deactiveDuration;
    };
    for (const Case c : {Case{"no rest", 0.0f}, Case{"negative rest", -1.0f}}) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so the trap and balls of the first cannot affect the second.
        Engine scene;
        makeTrap(c.deactiveDuration);
        makeFloatingBall(Vec3(0.0f), kOtherLayer, "Stranger");
        scene.runFrames(3, kFrame);
        EXPECT_TRUE(trap->calls.empty());
        EXPECT_TRUE(trap->IsActive);

        Rigidbody* ball = makeFloatingBall(Vec3(0.0f), kBodyLayer, "Ball");
        scene.runFrames(3, kFrame);
        // Out and in again, long after: the trap stays off for the rest of the scene.
        ball->transform().setPosition(Vec3(10.0f, 0.0f, 0.0f));
        scene.runFor(5.0f);
        ball->transform().setPosition(Vec3(0.0f));
        scene.runFrames(3, kFrame);
        EXPECT_EQ(trap->calls, (Calls{"start:Ball"}));
        EXPECT_FALSE(trap->IsActive);
        EXPECT_FALSE(trap->m_Collider->enabled());
    }
}

TEST_F(BaseTrapTest, TwoBodiesEnteringTogetherSetItOffOnce) {
    makeTrap(0.0f);
    makeFloatingBall(Vec3(-0.5f, 0.0f, 0.0f), kBodyLayer, "A");
    makeFloatingBall(Vec3(0.5f, 0.0f, 0.0f), kBodyLayer, "B");
    engine.runFrames(3, kFrame);
    // Both balls overlap the volume from the start. The first one reported disarms the trap, so
    // the second must find it inactive, and with no rest time it cannot fire later either.
    EXPECT_EQ(trap->calls, (Calls{"start:A"}));
}

} // namespace
