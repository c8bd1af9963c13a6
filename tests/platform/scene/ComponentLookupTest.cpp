#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

class Limb : public Component {
    KA_COMPONENT(Limb)
};

// Final and declared with its own KA_COMPONENT: the lookups tell it by its class key.
class Hand final : public Limb {
    KA_COMPONENT(Hand)
};

// Final but without a KA_COMPONENT of its own, so it has its base's key: the lookups fall back on
// dynamic_cast for it.
class Foot final : public Limb {};

class Score final : public Component {
    KA_COMPONENT(Score)
};

// The lookups answer by class as dynamic_cast does, whichever way they tell the classes apart: a
// base finds every subclass, a final class only its own objects.
TEST(ComponentLookupTest, LookupsFindComponentsByTheirClassAndItsBases) {
    Engine engine;
    GameObject* arm = GameObject::create("arm");
    Limb* limb = arm->addComponent<Limb>();
    Hand* hand = arm->addComponent<Hand>();
    Foot* foot = arm->addComponent<Foot>();

    EXPECT_EQ(arm->getComponent<Limb>(), limb);
    EXPECT_EQ(arm->getComponents<Limb>(), (std::vector<Limb*>{limb, hand, foot}));
    EXPECT_EQ(arm->getComponent<Hand>(), hand);
    EXPECT_EQ(arm->getComponents<Hand>(), (std::vector<Hand*>{hand}));
    EXPECT_EQ(arm->getComponent<Foot>(), foot);
    EXPECT_EQ(arm->getComponent<Score>(), nullptr);

    GameObject* board = GameObject::create("board");
    Score* score = board->addComponent<Score>();
    EXPECT_EQ(board->getComponent<Hand>(), nullptr);
    EXPECT_EQ(engine.findObjectOfType<Score>(), score);
    EXPECT_EQ(engine.findObjectsOfType<Hand>(), (std::vector<Hand*>{hand}));
    EXPECT_EQ(engine.findObjectsOfType<Foot>(), (std::vector<Foot*>{foot}));
    EXPECT_EQ(engine.findObjectsOfType<Limb>().size(), 3u);
}

} // namespace
