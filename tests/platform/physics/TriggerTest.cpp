#include "PhysicsTestScene.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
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

// Listeners by inheritance and by one hook alone, and a component that hears nothing.
class InheritedRecorder : public TriggerRecorder {
    KA_COMPONENT(InheritedRecorder)
};
class ExitListener : public Component {
    KA_COMPONENT(ExitListener)
public:
    void OnTriggerExit(Collider& /*other*/) override {}
};
class Deaf : public Component {
    KA_COMPONENT(Deaf)
public:
    void Update() override {}
};

using Events = std::vector<std::string>;

// Writes what its trigger reports into one log shared with other triggers, named after its object.
// The log outlives the test's scene, whose teardown still reports exits.
class SharedLog : public Component {
    KA_COMPONENT(SharedLog)
public:
    std::shared_ptr<Events> log;

    void OnTriggerEnter(Collider& other) override {
        log->push_back(gameObject().name() + " enter:" + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        log->push_back(gameObject().name() + " exit:" + other.gameObject().name());
    }
};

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

// Whatever the order the overlaps are found in, a step reports every exit before any entry, each in
// order of the trigger's and then the other collider's instance id.
TEST_F(TriggerTest, AStepReportsItsExitsThenItsEntriesInOrderOfInstanceIds) {
    auto log = std::make_shared<Events>();
    for (const auto& [name, x] : {std::pair{"A", 0.0f}, std::pair{"B", 10.0f}}) {
        makeTrigger(Vec3(x, 0.0f, 0.0f));
        trigger->setName(name);
        trigger->addComponent<SharedLog>()->log = log;
    }
    std::vector<Rigidbody*> balls;
    for (const char* name : {"One", "Two", "Three"}) {
        balls.push_back(makeFloatingBall(Vec3(0.0f, 20.0f, 0.0f)));
        balls.back()->gameObject().setName(name);
    }
    auto step = [&](float one, float two, float three) {
        const float x[3] = {one, two, three};
        const float z[3] = {0.6f, 0.0f, -0.6f};
        for (std::size_t i = 0; i < balls.size(); ++i) {
            balls[i]->transform().setPosition(Vec3(x[i], 0.0f, z[i]));
        }
        log->clear();
        engine.tick(0.02f);
        return *log;
    };
    EXPECT_EQ(step(0.0f, 10.0f, 0.0f), (Events{"A enter:One", "A enter:Three", "B enter:Two"}));
    EXPECT_EQ(step(10.0f, 0.0f, 10.0f), (Events{"A exit:One", "A exit:Three", "B exit:Two", "A enter:Two",
                                                "B enter:One", "B enter:Three"}));
    EXPECT_TRUE(step(10.0f, 0.0f, 10.0f).empty());
}

// Only a trigger that went unheard takes what it finds as already inside: one that was solid in the
// meantime announces it as it would any new trigger.
TEST_F(TriggerTest, ATriggerMadeAnewAnnouncesWhatItFindsEvenIfItOnceWentUnheard) {
    GameObject* zone = GameObject::create("Zone");
    auto* box = zone->addComponent<BoxCollider>(Vec3(2.0f));
    box->setTrigger(true);
    makeFloatingBall(Vec3(0.0f))->setKinematic(true);
    engine.runFrames(3);
    box->setTrigger(false);
    engine.runFrames(3);
    auto* recorder = zone->addComponent<TriggerRecorder>();
    box->setTrigger(true);
    engine.runFrames(3);
    EXPECT_EQ(recorder->events, (Events{"enter:Ball"}));
}

TEST_F(TriggerTest, AComponentListensForTriggersWhenItsClassOrABaseOverridesAHook) {
    EXPECT_TRUE(TriggerRecorder().listensForTriggers());
    EXPECT_TRUE(InheritedRecorder().listensForTriggers());
    EXPECT_TRUE(ExitListener().listensForTriggers());
    EXPECT_FALSE(Deaf().listensForTriggers());
    EXPECT_FALSE(SphereCollider().listensForTriggers());
}

// A hurtbox: a trigger on a body with nothing on its object listening. It does not look for what is
// inside it, yet other triggers and queries find it; a listener that arrives later hears of what
// comes and goes from then on, not of what was already inside.
TEST_F(TriggerTest, ATriggerNobodyListensToIsStillFoundAndALateListenerHearsOnlyWhatFollows) {
    GameObject* body = GameObject::create("Body");
    body->addComponent<SphereCollider>(0.3f);
    body->addComponent<Rigidbody>()->setUseGravity(false);
    body->addComponent<Deaf>();
    auto* hurtbox = body->addComponent<BoxCollider>(Vec3(2.0f));
    hurtbox->setTrigger(true);
    TriggerRecorder* watcher = makeTrigger(Vec3(1.5f, 0.0f, 0.0f));
    Rigidbody* early = makeFloatingBall(Vec3(-0.8f, 0.0f, 0.0f));
    early->gameObject().setName("Early");
    engine.runFrames(3);
    EXPECT_EQ(watcher->events, (Events{"enter:Body"})) << "another trigger finds it";
    const std::vector<Collider*> found =
        PhysicsWorld::current().overlapSphere(Vec3(0.9f, 0.0f, 0.0f), 0.05f, kAllLayers, true);
    EXPECT_EQ(found, (std::vector<Collider*>{hurtbox, watcher->getComponent<BoxCollider>()}));

    auto* listener = body->addComponent<TriggerRecorder>();
    engine.runFrames(3);
    EXPECT_TRUE(listener->events.empty()) << "what was inside already does not enter again";
    early->transform().setPosition(Vec3(-5.0f, 0.0f, 0.0f));
    makeFloatingBall(Vec3(-0.8f, 0.0f, 0.0f))->gameObject().setName("Late");
    engine.runFrames(3);
    EXPECT_EQ(listener->events, (Events{"exit:Early", "enter:Late"}));
}

} // namespace
