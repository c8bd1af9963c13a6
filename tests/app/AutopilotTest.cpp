/*
 * Drives Autopilot::steer by hand against a small match: one player, two opponents and a joystick.
 * It checks three stages in order: no steering before StartGame, a push toward the closer opponent
 * once the match runs, and one skill press when mana is full.
 */
#include "app/Autopilot.h"

#include "core/EventDispatcherExtension.h"
#include "fighter/FighterRig.h"
#include "match/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/Joystick.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(AutopilotTest, SteersTowardTheNearestOpponentAndSpinsOnAFullBar) {
    testing_support::TempDataFolder folder;
    Engine engine;
    katest::makeGround();
    auto* match = GameObject::create("GameManager")->addComponent<ka::GameManager>();
    auto* joystick = GameObject::create("Joystick")->addComponent<Joystick>();
    const katest::FighterRig player = katest::makeFighter("Player", true, {0.0f, 0.5f, 0.0f});
    katest::makeFighter("Near", false, {3.0f, 0.5f, 4.0f});
    katest::makeFighter("Far", false, {-30.0f, 0.5f, 0.0f});
    int spins = 0;
    ka::EventDispatcherExtension::RegisterListener(
        nullptr, ka::EventID::SkillClick,
        ka::EventListener([&](Component*, const ka::EventPayload&) { ++spins; }));
    engine.runFrames(2);
    ASSERT_EQ(match->Player(), player.fighter);

    app::Autopilot pilot;
    pilot.steer();
    EXPECT_FALSE(joystick->hasOverride()) << "hands off until the match runs";

    match->StartGame();
    pilot.steer();
    const Vec2 direction = joystick->Direction();
    // Near lies 3 along x and 4 along z from the player, a distance of 5, so the unit direction is
    // 3/5 and 4/5; world z becomes the stick's y. Far, 30 away, would give x = -1.
    EXPECT_NEAR(direction.x, 0.6f, 1e-3f);
    EXPECT_NEAR(direction.y, 0.8f, 1e-3f);
    EXPECT_EQ(spins, 0);

    player.fighter->SetMana(player.fighter->MaxMana());
    pilot.steer();
    EXPECT_EQ(spins, 1) << "no HUD on this map: the press goes straight to the skill";
    EXPECT_EQ(pilot.skillPresses(), 1);
}

} // namespace
