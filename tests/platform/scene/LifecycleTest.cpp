/*
 * Checks when components get their hooks and what becomes of objects as they are created, copied,
 * switched off and destroyed. The recording components append "label:hook" to the list that
 * g_calls points to, and the tests compare that list after each engine.tick. Adding a component
 * wakes it at once, while Start waits for the next tick and destruction for the end of a frame.
 * Most tests therefore clear the list between steps to look at one phase alone.
 */
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The list of the running test, set by the fixture. It is null outside a test, and the hooks check
// for that before they write.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
    KA_COMPONENT(Recorder)
public:
    std::string label = "r";
    Ref<Recorder> buddy;
    void Awake() override { log("Awake"); }
    void OnEnable() override { log("OnEnable"); }
    void Start() override { log("Start"); }
    void FixedUpdate() override { log("FixedUpdate"); }
    void Update() override { log("Update"); }
    void LateUpdate() override { log("LateUpdate"); }
    void OnDisable() override { log("OnDisable"); }
    void OnDestroy() override { log("OnDestroy"); }

private:
    // Entries look like "r:Awake". The label is read at the time of the call, so a label set after
    // addComponent does not show in the Awake and OnEnable entries.
    void log(const char* hook) {
        if (g_calls != nullptr) {
            g_calls->push_back(label + ":" + hook);
        }
    }
};

// Overrides only Update; the subclass inherits it and adds LateUpdate.
class UpdateOnly : public Component {
    KA_COMPONENT(UpdateOnly)
public:
    std::string label = "u";
    void Update() override {
        if (g_calls != nullptr) {
            g_calls->push_back(label + ":Update");
        }
    }
};

// Defines no Update, so its ":Update" entries come from the base class. This checks that inherited
// hooks are found as well as those a class overrides itself.
class InheritsUpdate final : public UpdateOnly {
    KA_COMPONENT(InheritsUpdate)
public:
    void LateUpdate() override {
        if (g_calls != nullptr) {
            g_calls->push_back(label + ":LateUpdate");
        }
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() { g_calls = &calls; }
    // This body runs before the members are destroyed, so hooks that run while the engine goes
    // down are not recorded. Declaring calls before engine also keeps the list alive longer than
    // the engine.
    ~LifecycleTest() override { g_calls = nullptr; }
    std::vector<std::string> calls;
    Engine engine;
};

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
    GameObject* object = GameObject::create("a");
    object->addComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    calls.clear();
    engine.tick(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
    calls.clear();
    GameObject::destroy(object);
    EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
    // A tick of zero time is enough to carry out the pending destruction.
    engine.tick(0.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}))
        << "an object waiting for destruction gets no more frame calls";
}

TEST_F(LifecycleTest, EachHookRunsOnItsComponentsInTheOrderTheyWereAdded) {
    GameObject* object = GameObject::create("a");
    object->addComponent<UpdateOnly>()->label = "first";
    object->addComponent<Recorder>()->label = "second";
    object->addComponent<InheritsUpdate>()->label = "third";
    GameObject* child = GameObject::create("b", &object->transform());
    child->addComponent<Recorder>()->label = "child";
    // Uses up the Start calls, so that the list of the next tick holds only the frame hooks.
    engine.tick(0.02f);
    calls.clear();
    engine.tick(0.02f);
    // Each hook goes through all components before the next hook begins. "first" and "third" do
    // not override FixedUpdate and so do not appear in that pass.
    EXPECT_EQ(calls, (std::vector<std::string>{"second:FixedUpdate", "child:FixedUpdate", "first:Update",
                                               "second:Update", "third:Update", "child:Update",
                                               "second:LateUpdate", "third:LateUpdate", "child:LateUpdate"}));
    calls.clear();
    // The parent waits for the end of the frame to go; its child stops with it at once.
    object->getComponent<UpdateOnly>()->setEnabled(false);
    GameObject::destroy(object);
    engine.tick(0.02f);
    for (const std::string& call : calls) {
        // The search for "Update" also matches FixedUpdate and LateUpdate, so one check rules out
        // all three; OnDisable and OnDestroy may still be in the list.
        EXPECT_EQ(call.find("Update"), std::string::npos) << call;
    }
}

TEST_F(LifecycleTest, AnObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    GameObject* object = GameObject::create("a");
    object->addComponent<Recorder>();
    GameObject::destroy(object);
    engine.tick(0.02f);
    // Awake and OnEnable ran inside addComponent, so their counterparts still have to run. Start
    // and the frame hooks are left out, although this tick has time for a fixed step.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(LifecycleTest, HandlesBecomeNoneAfterDestruction) {
    GameObject* object = GameObject::create("a");
    Ref<Recorder> ref = object->addComponent<Recorder>();
    Ref<GameObject> objectRef = object;
    GameObject::destroy(object);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    engine.tick(0.0f);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(objectRef == nullptr);
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivated) {
    GameObject* parent = GameObject::create("parent");
    parent->setActive(false);
    GameObject* child = GameObject::create("child", &parent->transform());
    child->addComponent<Recorder>();
    // The child itself is active, but its parent is not, and that is enough to hold back Awake and
    // OnEnable.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    calls.clear();
    parent->setActive(false);
    // Switching off gives OnDisable without OnDestroy: the component stays and can be enabled
    // again.
    EXPECT_EQ(calls, (std::vector<std::string>{"r:OnDisable"}));
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRewiresInnerHandles) {
    GameObject* original = GameObject::create("fighter");
    GameObject* arm = GameObject::create("arm", &original->transform());
    arm->transform().setLocalPosition({1, 2, 3});
    auto* outer = original->addComponent<Recorder>();
    auto* inner = arm->addComponent<Recorder>();
    outer->label = "outer";
    // One handle leads inside the copied tree and the other, below, leads out of it, because
    // instantiate has to treat them differently: the first is moved to the copy's arm, the second
    // still names the original target.
    outer->buddy = inner;
    GameObject* outside = GameObject::create("outside");
    inner->buddy = outside->addComponent<Recorder>();

    GameObject* copy = GameObject::instantiate(*original);
    auto* copiedOuter = copy->getComponent<Recorder>();
    auto* copiedInner = copy->transform().find("arm")->gameObject().getComponent<Recorder>();
    ASSERT_NE(copiedOuter, nullptr);
    ASSERT_NE(copiedInner, nullptr);
    EXPECT_NE(copiedOuter, outer);
    EXPECT_EQ(copiedOuter->label, "outer");
    EXPECT_TRUE(copiedOuter->buddy == copiedInner) << "a handle inside the copy points into the copy";
    EXPECT_TRUE(copiedInner->buddy == inner->buddy) << "a handle outside the copy is kept";
    EXPECT_EQ(copy->transform().find("arm")->localPosition(), Vec3(1, 2, 3));
    EXPECT_NE(copy->instanceId(), original->instanceId());
}

TEST_F(LifecycleTest, WorldPoseFollowsParentChain) {
    GameObject* parent = GameObject::create("parent");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setRotation(eulerDegrees(0, 90, 0));
    GameObject* child = GameObject::create("child", &parent->transform());
    child->transform().setLocalPosition({0, 0, 1});
    // A turn of 90 degrees about y takes the local (0, 0, 1) to (1, 0, 0); with the parent at x =
    // 10 that gives x = 11 and z = 0.
    const Vec3 world = child->transform().position();
    EXPECT_NEAR(world.x, 11.0f, 1e-5f);
    EXPECT_NEAR(world.z, 0.0f, 1e-5f);
    // Leaving the parent keeps the world position, so the local position has to be worked out
    // again from the old chain.
    child->transform().setParent(nullptr);
    EXPECT_NEAR(child->transform().position().x, 11.0f, 1e-5f);
}

TEST_F(LifecycleTest, FindsComponentsAcrossScenes) {
    GameObject* object = GameObject::create("a");
    auto* recorder = object->addComponent<Recorder>();
    EXPECT_EQ(engine.findObjectOfType<Recorder>(), recorder);
    object->setActive(false);
    // By default the search passes over inactive objects; the true in the next call includes them.
    EXPECT_EQ(engine.findObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(engine.findObjectOfType<Recorder>(true), recorder);
}

// Hooks that run while things go may ask for more of what is going to go: those requests are
// nothing, and no request is left behind for something already freed.

// Tidies a sibling away when it goes, as a component that added a helper component might.
class DropsSibling final : public Component {
    KA_COMPONENT(DropsSibling)
public:
    Ref<Recorder> sibling;
    // Runs while the object that holds both components is already going, so it asks for the
    // sibling's destruction a second time.
    void OnDisable() override { GameObject::destroy(sibling.get()); }
};

TEST_F(LifecycleTest, DestroyingASiblingFromOnDisableWhileTheObjectGoes) {
    GameObject* object = GameObject::create("a");
    auto* dropper = object->addComponent<DropsSibling>();
    dropper->sibling = object->addComponent<Recorder>();
    engine.tick(0.02f);
    GameObject::destroy(object);
    engine.tick(0.02f); // the sibling's request outlives the object it was on
    // Another tick, so that a request left over from the one before would be carried out now, when
    // its target is already freed.
    engine.tick(0.02f);
    EXPECT_EQ(engine.findObjectOfType<Recorder>(true), nullptr);
}

// Lets go of an object elsewhere when it goes, as a component that owns a marker under another root.
class DropsObject final : public Component {
    KA_COMPONENT(DropsObject)
public:
    Ref<GameObject> other;
    void OnDestroy() override { GameObject::destroy(other.get()); }
};

TEST_F(LifecycleTest, DestroyingAChildOfAnotherDyingRootFromOnDestroy) {
    GameObject* a = GameObject::create("a");
    GameObject* b = GameObject::create("b");
    GameObject* marker = GameObject::create("marker", &b->transform());
    // The marker goes with its parent b, and a's OnDestroy asks for it too, so two requests meet
    // on one object.
    a->addComponent<DropsObject>()->other = marker;
    engine.tick(0.02f);
    GameObject::destroy(a); // as a scene unload asks for every root at once
    GameObject::destroy(b);
    engine.tick(0.02f);
    // Zero roots shows that both trees went in that one tick and that the extra request kept
    // neither of them.
    EXPECT_EQ(engine.scenes().activeScene()->rootCount(), 0);
}

} // namespace
