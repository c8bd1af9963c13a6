/*
 * Checks when scene loads and unloads take effect and which objects survive them. The fixture
 * registers two scenes whose builder makes one root object with a Marker, and Marker counts its
 * OnDestroy calls. Requests only return whether they were accepted; the change itself comes with
 * the next engine.tick, so each test ticks before it looks at scenes or counts.
 */
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Marker : public Component {
    KA_COMPONENT(Marker)
public:
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        // The counter is static and outlives a test, so each one starts it again from zero.
        Marker::destroyed = 0;
        auto builder = [](Scene& scene) {
            GameObject::create(scene.name() + "-root")->addComponent<Marker>();
        };
        engine.scenes().registerScene("Main", builder);
        engine.scenes().registerScene("Rooftop", builder);
    }
    Engine engine;
};

TEST_F(SceneManagerTest, LoadsTakeEffectNextFrame) {
    ASSERT_TRUE(engine.scenes().loadScene("Main"));
    // The request was accepted, yet the scene cannot be found before the tick.
    EXPECT_EQ(engine.scenes().sceneByName("Main"), nullptr);
    engine.tick(0.02f);
    ASSERT_NE(engine.scenes().sceneByName("Main"), nullptr);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Main");
}

TEST_F(SceneManagerTest, AdditiveKeepsActiveSceneAndUnloadHandsItOver) {
    engine.scenes().loadScene("Main");
    engine.tick(0.02f);
    engine.scenes().loadScene("Rooftop", LoadSceneMode::Additive);
    engine.tick(0.02f);
    EXPECT_EQ(engine.scenes().sceneCount(), 2);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Main");
    ASSERT_TRUE(engine.scenes().unloadSceneAsync("Main"));
    engine.tick(0.02f);
    // Each scene holds one Marker, so a count of 1 means that only Main's objects went.
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_EQ(engine.scenes().sceneCount(), 1);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Rooftop");
}

TEST_F(SceneManagerTest, SingleLoadReplacesAllButSurvivors) {
    engine.scenes().loadScene("Main");
    engine.tick(0.02f);
    GameObject* survivor = GameObject::create("survivor");
    survivor->addComponent<Marker>();
    survivor->dontDestroyOnLoad();
    engine.scenes().loadScene("Rooftop", LoadSceneMode::Additive);
    engine.tick(0.02f);
    engine.scenes().loadScene("Main", LoadSceneMode::Single);
    engine.tick(0.02f);
    // Three markers existed: those of the old Main, Rooftop and the survivor. The single load
    // destroys the first two and builds Main anew, which leaves two alive. The survivor adds
    // nothing to the scene count.
    EXPECT_EQ(Marker::destroyed, 2);
    EXPECT_EQ(engine.scenes().sceneCount(), 1);
    EXPECT_EQ(engine.findObjectsOfType<Marker>().size(), 2u) << "the new lobby's and the survivor's";
}

TEST_F(SceneManagerTest, UnknownSceneIsAnError) {
    EXPECT_FALSE(engine.scenes().loadScene("Nowhere"));
    // Main is registered but was not loaded, so there is nothing to unload.
    EXPECT_FALSE(engine.scenes().unloadSceneAsync("Main"));
}

} // namespace
