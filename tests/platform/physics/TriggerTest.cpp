#include "PhysicsTestScene.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace physics_test;

namespace {

class TriggerRecorder : public Component {
    KA_COMPONENT(TriggerRecorder)
public:
    std::vector<std::string> events;
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        events.push_back("enter:" + other.gameObject().name());
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerExit(Collider& other) override { events.push_back("exit:" + other.gameObject().name()); }
};

using Events = std::vector<std::string>;

class TriggerTest : public ::testing::Test {
protected:
    // A trigger box two metres wide around `center` with a recorder on its object.
    TriggerRecorder* makeTrigger(const Vec3& center, int layer = 0) {
        trigger = GameObject::create("Zone");
        trigger->setLayer(layer);
        trigger->transform().setPosition(center);
        trigger->addComponent<BoxCollider>(Vec3(2.0f))->setTrigger(true);
        return trigger->addComponent<TriggerRecorder>();
    }
    // A ball that floats where it is put.
    Rigidbody* makeFloatingBall(const Vec3& position, int layer = 0) {
        Rigidbody* ball = makeBall(position, 0.3f, 1.0f, layer);
        ball->setUseGravity(false);
        return ball;
    }

    Engine engine;
    GameObject* trigger = nullptr;
};

TEST_F(TriggerTest, ABodyPassingThroughReportsOneEnterAndOneExit) {
    TriggerRecorder* recorder = makeTrigger(Vec3(0.0f, 5.0f, 0.0f));
    Rigidbody* ball = makeBall(Vec3(0.0f, 9.0f, 0.0f), 0.3f);
    engine.runFor(0.2f);
    EXPECT_TRUE(recorder->events.empty());
    engine.runFor(2.0f);
    EXPECT_LT(ball->position().y, 2.0f) << "the ball fell through";
    EXPECT_EQ(recorder->events, (Events{"enter:Ball", "exit:Ball"}));
}

TEST_F(TriggerTest, LeavingByDisableOrDestructionReportsExit) {
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> leave;
    };
    const std::vector<Case> cases = {
        {"collider disabled",
         [](Rigidbody& ball) { ball.getComponent<SphereCollider>()->setEnabled(false); }},
        {"object deactivated", [](Rigidbody& ball) { ball.gameObject().setActive(false); }},
        {"object destroyed", [](Rigidbody& ball) { GameObject::destroy(ball.gameObject()); }},
        {"collider destroyed",
         [](Rigidbody& ball) { GameObject::destroy(ball.getComponent<SphereCollider>()); }},
    };
    for (const Case& leaving : cases) {
        SCOPED_TRACE(leaving.name);
        Engine scene;
        TriggerRecorder* recorder = makeTrigger(Vec3(0.0f));
        Rigidbody* ball = makeFloatingBall(Vec3(0.0f));
        scene.runFrames(3);
        ASSERT_EQ(recorder->events, (Events{"enter:Ball"}));
        leaving.leave(*ball);
        scene.runFrames(3);
        EXPECT_EQ(recorder->events, (Events{"enter:Ball", "exit:Ball"}));
    }
}

TEST_F(TriggerTest, ATriggerThatSwitchesItselfOffInsideItsEntryReportsTheExitOnce) {
    TriggerRecorder* recorder = makeTrigger(Vec3(0.0f));
    recorder->onEnter = [this](Collider&) { trigger->getComponent<BoxCollider>()->setEnabled(false); };
    makeFloatingBall(Vec3(0.5f, 0.0f, 0.0f));
    makeFloatingBall(Vec3(-0.5f, 0.0f, 0.0f))->gameObject().setName("Other");
    engine.runFrames(5);
    ASSERT_EQ(recorder->events.size(), 2u)
        << "entering the first ball ends the second one's entry before it starts";
    EXPECT_EQ(recorder->events[0].substr(0, 6), "enter:");
    EXPECT_EQ(recorder->events[1], "exit:" + recorder->events[0].substr(6));
}

TEST_F(TriggerTest, LayersThatDoNotCollideDoNotTrigger) {
    PhysicsWorld::current().setLayerCollision(8, 9, false);
    TriggerRecorder* recorder = makeTrigger(Vec3(0.0f), 8);
    makeFloatingBall(Vec3(0.0f), 9);
    makeFloatingBall(Vec3(0.3f, 0.0f, 0.0f), 10)->gameObject().setName("Seen");
    engine.runFrames(3);
    EXPECT_EQ(recorder->events, (Events{"enter:Seen"}));
}

TEST_F(TriggerTest, ATriggerOnABodyFollowsItAndIgnoresItsOwnBody) {
    // A weapon: a kinematic body with a solid handle and a trigger blade, swept past a static post.
    GameObject* post = GameObject::create("Post");
    post->transform().setPosition(Vec3(3.0f, 0.0f, 0.0f));
    post->addComponent<BoxCollider>(Vec3(0.2f, 2.0f, 0.2f));
    GameObject* weapon = GameObject::create("Weapon");
    weapon->addComponent<BoxCollider>(Vec3(0.1f));
    weapon->addComponent<Rigidbody>()->setKinematic(true);
    GameObject* blade = GameObject::create("Blade", &weapon->transform());
    blade->transform().setLocalPosition(Vec3(0.5f, 0.0f, 0.0f));
    blade->addComponent<BoxCollider>(Vec3(0.8f, 0.1f, 0.1f))->setTrigger(true);
    auto* recorder = blade->addComponent<TriggerRecorder>();
    engine.runFrames(3);
    EXPECT_TRUE(recorder->events.empty()) << "the blade does not report its own handle";
    for (int frame = 0; frame < 60; ++frame) {
        weapon->transform().setPosition(Vec3(0.1f * static_cast<float>(frame), 0.0f, 0.0f));
        engine.tick(0.02f);
    }
    EXPECT_EQ(recorder->events, (Events{"enter:Post", "exit:Post"}));
}

} // namespace
