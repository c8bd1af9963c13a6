#include "content/player/Autopilot.h"

#include "core/EventDispatcherExtension.h"
#include "fighter/FighterRig.h"
#include "hazards/JumpTrap.h"
#include "match/GameManager.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/Joystick.h"

#include <gtest/gtest.h>

using namespace engine;
using ka::content::Autopilot;

namespace {

struct PilotFixture : ::testing::Test {
    testing_support::TempDataFolder folder;
    Engine engine;
    ka::GameManager* match = nullptr;
    Joystick* joystick = nullptr;
    katest::FighterRig player;

    void SetUp() override {
        katest::makeGround();
        match = GameObject::create("GameManager")->addComponent<ka::GameManager>();
        joystick = GameObject::create("Joystick")->addComponent<Joystick>();
        player = katest::makeFighter("Player", true, {0.0f, 0.5f, 0.0f});
    }

    void buildNavMesh() {
        NavInputGeometry geometry;
        PhysicsWorld::current().collectStaticTriangles(1 << katest::kGroundLayer, geometry.vertices,
                                                       geometry.indices);
        ASSERT_TRUE(engine.system<NavigationWorld>().build(geometry));
    }
};

TEST_F(PilotFixture, SteersTowardTheNearestOpponentAndPressesTheSkillOnAFullBar) {
    katest::makeFighter("Near", false, {3.0f, 0.5f, 4.0f});
    katest::makeFighter("Far", false, {-30.0f, 0.5f, 0.0f});
    int spins = 0;
    ka::EventDispatcherExtension::RegisterListener(
        nullptr, ka::EventID::SkillClick,
        ka::EventListener([&](Component*, const ka::EventPayload&) { ++spins; }));
    engine.runFrames(2);
    ASSERT_EQ(match->Player(), player.fighter);

    Autopilot pilot;
    pilot.steer();
    EXPECT_FALSE(joystick->hasOverride()) << "hands off until the match runs";

    match->StartGame();
    pilot.steer();
    const Vec2 direction = joystick->Direction();
    EXPECT_NEAR(direction.x, 0.6f, 1e-3f);
    EXPECT_NEAR(direction.y, 0.8f, 1e-3f);
    EXPECT_EQ(spins, 0);

    player.fighter->SetMana(player.fighter->MaxMana());
    pilot.steer();
    EXPECT_EQ(spins, 1) << "no HUD on this map: the press goes straight to the skill";
    EXPECT_EQ(pilot.skillPresses(), 1);
}

TEST_F(PilotFixture, WalksRoundAWallAlongTheNavigationMeshAndLetsGoOnceDown) {
    // A wall straight between the player and its opponent, from the floor's -X edge to 2.5 m past
    // the player: the only way round is at its +X end.
    GameObject* wall = GameObject::create("Wall");
    wall->setLayer(katest::kGroundLayer);
    wall->transform().setPosition({-8.75f, 1.0f, 3.0f});
    wall->addComponent<BoxCollider>()->setSize({22.5f, 2.0f, 0.5f});
    katest::makeFighter("Opponent", false, {0.0f, 0.5f, 6.0f});
    engine.runFrames(2);
    buildNavMesh();

    match->StartGame();
    Autopilot pilot;
    pilot.steer();
    const Vec2 direction = joystick->Direction();
    EXPECT_GT(direction.x, 0.5f) << "heads for the wall's open end, not into it";

    player.fighter->SetDeath(true);
    pilot.steer();
    EXPECT_EQ(joystick->Direction(), Vec2(0.0f));
}

TEST_F(PilotFixture, StepsDownFromACrateToAnOpponentBelow) {
    // The player on a crate half a metre high, whose top is a walkable island of its own; the
    // opponent on the floor beside it. No path leads down, and the crate's edges would lean the
    // player back onto it: it steps straight off toward the opponent.
    GameObject* crate = GameObject::create("Crate");
    crate->setLayer(katest::kGroundLayer);
    crate->transform().setPosition({0.0f, 0.25f, 0.0f});
    crate->addComponent<BoxCollider>()->setSize({1.6f, 0.5f, 1.6f});
    player.object->transform().setPosition({0.0f, 1.0f, 0.0f});
    katest::makeFighter("Opponent", false, {2.2f, 0.5f, 0.0f});
    engine.runFrames(2);
    buildNavMesh();

    match->StartGame();
    Autopilot pilot;
    pilot.steer();
    EXPECT_GT(joystick->Direction().x, 0.9f);
}

TEST_F(PilotFixture, LeansAwayFromTheEdgeItWalksAlong) {
    // The floor ends at x = 20; the opponent stands further along that edge.
    player.object->transform().setPosition({19.2f, 0.5f, 0.0f});
    katest::makeFighter("Opponent", false, {19.2f, 0.5f, 8.0f});
    engine.runFrames(2);
    buildNavMesh();

    match->StartGame();
    Autopilot pilot;
    pilot.steer();
    const Vec2 direction = joystick->Direction();
    EXPECT_LT(direction.x, -0.3f) << "back toward the middle";
    EXPECT_GT(direction.y, 0.3f) << "still toward the opponent";
}

TEST_F(PilotFixture, StepsRoundAJumpPadOnItsWay) {
    // A pad just ahead and a little to the right of the straight way to the opponent.
    GameObject* pad = GameObject::create("JumpPad");
    pad->transform().setPosition({0.4f, 0.0f, 1.2f});
    pad->addComponent<ka::JumpTrap>();
    // And one just short of the opponent.
    GameObject* second = GameObject::create("JumpPad2");
    second->transform().setPosition({0.0f, 0.0f, 6.0f});
    second->addComponent<ka::JumpTrap>();
    katest::makeFighter("Opponent", false, {0.0f, 0.5f, 8.0f});
    engine.runFrames(2);

    match->StartGame();
    Autopilot pilot;
    pilot.steer();
    const Vec2 direction = joystick->Direction();
    EXPECT_LT(direction.x, -0.3f) << "to the left, away from the pad";
    EXPECT_GT(direction.y, 0.0f) << "still on toward the opponent";

    // Past the pad, it heads straight on again.
    player.object->transform().setPosition({0.0f, 0.5f, 4.0f});
    pilot.steer();
    EXPECT_NEAR(joystick->Direction().x, 0.0f, 1e-3f);

    // In reach of the opponent with the second pad just behind: it edges away from that pad.
    player.object->transform().setPosition({0.0f, 0.5f, 7.0f});
    pilot.steer();
    EXPECT_GT(joystick->Direction().y, 0.2f) << "away from the pad, toward the opponent it stands by";
}

} // namespace
