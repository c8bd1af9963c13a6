/*
 * Checks four kinds of shared single instance, which differ in who makes the object and how long
 * it lives. One is found in the scene or made on demand and goes with its scene; one is made
 * hidden and outlives scene loads; one is only looked up; the last is a plain C++ object that
 * needs no engine and is shared between threads. The fixture registers an empty scene and one with
 * a component already placed, so a test can choose whether an instance exists before the first
 * access.
 */
#include "core/Singleton.h"

#include "core/CanvasSingleton.h"
#include "core/CoreSingleton.h"
#include "core/SceneSingleton.h"
#include "core/SingletonMono.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace engine;

namespace {

class Referee final : public ka::SingletonMono<Referee> {
    KA_COMPONENT(Referee)
};

class Registry final : public ka::Core::Singleton<Registry> {
    KA_COMPONENT(Registry)
};

class Sibling final : public Component {
    KA_COMPONENT(Sibling)
};

class Counter final : public ka::Singleton<Counter> {
public:
    // Counts constructor runs for the whole process. It is atomic so that the count would stay
    // right even if two threads constructed at once.
    static inline std::atomic<int> made{0};

private:
    // The base class makes the instance, so it needs access to the private constructor.
    friend class ka::Singleton<Counter>;
    Counter() { made++; }
};

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        engine.scenes().registerScene("Main", [](Scene&) {});
        engine.scenes().registerScene("Rooftop", [](Scene&) {
            GameObject* manager = GameObject::create("Manager");
            manager->addComponent<Referee>();
            manager->addComponent<Sibling>();
        });
    }
    void load(const char* name, LoadSceneMode mode = LoadSceneMode::Single) {
        engine.scenes().loadScene(name, mode);
        // Runs a frame after the load, so that the test sees the new scene with any duplicate
        // already destroyed.
        engine.tick(0.02f);
    }
    Engine engine;
};

TEST_F(SingletonTest, SingletonMonoIsMadeOnDemandNamedAfterItsType) {
    load("Main");
    EXPECT_TRUE(Referee::IsNull());
    // Asked a second time because a check that created the instance would answer true first and
    // false now.
    EXPECT_TRUE(Referee::IsNull()) << "IsNull never creates one";
    Referee* made = Referee::Instance();
    EXPECT_EQ(made->gameObject().name(), "Referee");
    EXPECT_EQ(made->gameObject().scene().name(), "Main");
    EXPECT_EQ(Referee::Instance(), made);
    EXPECT_FALSE(Referee::IsNull());
}

TEST_F(SingletonTest, SingletonMonoPrefersAPlacedComponent) {
    load("Rooftop");
    Referee* placed = engine.findObjectOfType<Referee>();
    EXPECT_EQ(Referee::Instance(), placed);
    EXPECT_EQ(engine.findObjectsOfType<Referee>().size(), 1u);
}

TEST_F(SingletonTest, LaterDuplicateDestroysItsWholeObject) {
    load("Rooftop");
    Referee* first = Referee::Instance();
    GameObject* duplicate = GameObject::create("Duplicate");
    duplicate->addComponent<Referee>();
    // A Ref compares equal to null once its component is destroyed, so it can still be checked
    // after the frame, when a plain pointer would dangle.
    Ref<Sibling> sibling = duplicate->addComponent<Sibling>();
    engine.tick(0.02f);
    EXPECT_EQ(sibling, nullptr) << "the duplicate's object went, with every component on it";
    EXPECT_EQ(Referee::Instance(), first);
}

TEST_F(SingletonTest, SingletonMonoGoesWithItsScene) {
    load("Main");
    // Loaded beside Main, so that a scene remains for the new instance once Rooftop is gone.
    load("Rooftop", LoadSceneMode::Additive);
    ASSERT_EQ(Referee::Instance()->gameObject().scene().name(), "Rooftop");
    engine.scenes().unloadSceneAsync("Rooftop");
    // The unload is asynchronous and needs frames to finish.
    engine.runFrames(2);
    EXPECT_TRUE(Referee::IsNull());
    Referee* second = Referee::Instance();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject().scene().name(), "Main");
}

TEST_F(SingletonTest, RegisteredInstanceOfAnEarlierEngineReadsAsNone) {
    {
        // The instance belongs to this inner engine and goes with it at the end of the block.
        // Reporting it afterwards would give callers a dangling pointer.
        Engine earlier;
        Referee::Instance();
        EXPECT_FALSE(Referee::IsNull());
    }
    EXPECT_TRUE(Referee::IsNull());
}

TEST_F(SingletonTest, SceneSingletonIsMadeHiddenAndSurvivesSceneLoads) {
    load("Main");
    ka::CanvasSingleton* canvas = ka::CanvasSingleton::Instance();
    EXPECT_EQ(canvas->gameObject().hideFlags(), ka::kHideAndDontSaveFlags);
    // Pins the number as well, so a change to the constant itself also fails the test.
    EXPECT_EQ(canvas->gameObject().hideFlags(), 61);
    load("Rooftop");
    EXPECT_EQ(ka::CanvasSingleton::Instance(), canvas);
    // The canvas sits in the scene that is kept across loads, which is why loading Rooftop left it
    // in place.
    EXPECT_EQ(&canvas->gameObject().scene(), &engine.scenes().dontDestroyOnLoadScene());
}

TEST_F(SingletonTest, SceneSingletonKeepsTheFirstCanvasAndDestroysLaterCopies) {
    engine.scenes().registerScene("Lobby", [](Scene&) {
        GameObject* canvas = GameObject::create("Canvas");
        canvas->addComponent<ka::CanvasSingleton>();
    });
    load("Lobby");
    ka::CanvasSingleton* first = engine.findObjectOfType<ka::CanvasSingleton>();
    ASSERT_NE(first, nullptr);
    // The second load makes another canvas while the first is still alive. The newcomer has to go,
    // because earlier callers may hold the first.
    load("Lobby");
    EXPECT_EQ(engine.findObjectsOfType<ka::CanvasSingleton>().size(), 1u);
    EXPECT_EQ(ka::CanvasSingleton::Instance(), first);
}

TEST_F(SingletonTest, CoreSingletonIsOnlyLookedUp) {
    load("Main");
    // Callers of this kind must be ready for null. The miss is not remembered either: once a
    // component is placed, the same call finds it.
    EXPECT_EQ(Registry::Instance(), nullptr);
    EXPECT_TRUE(engine.findObjectsOfType<Registry>().empty()) << "never created on demand";
    Registry* placed = GameObject::create("Pools")->addComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), placed);
}

TEST(PlainSingletonTest, OneInstanceForAllThreads) {
    // Sized before the threads start, and each thread writes only its own slot, so no lock is
    // needed.
    std::vector<Counter*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &Counter::Instance(); });
    }
    // Joining comes before the slots are read, since a thread still running might not have written
    // its own.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (Counter* each : seen) {
        EXPECT_EQ(each, &Counter::Instance());
    }
    EXPECT_EQ(Counter::made.load(), 1);
}

} // namespace
