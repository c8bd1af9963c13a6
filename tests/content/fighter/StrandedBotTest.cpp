#include "content/Layers.h"
#include "content/arena/TestArena.h"
#include "content/fighter/FighterPrefab.h"
#include "content/fighter/FighterSkins.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace ka::content;
using engine::Vec3;

namespace {

// The test arena's 30 m floor with the player standing on it, one more solid box on the ground layer,
// the navigation mesh rebuilt over both (the box's top is an island of its own: no path leads from
// it to the floor) and a bot standing on the box. The match runs; nobody touches the player.
class StrandedBotTest : public ::testing::Test {
protected:
    engine::Engine engine;
    TestArenaObjects arena;
    FighterPrefab bot;

    void build(const Vec3& boxCentre, const Vec3& boxSize) {
        TestArenaOptions options;
        options.botCount = 0;
        arena = TestArena::build(options);
        engine::GameObject* box = engine::GameObject::create("Box");
        box->setLayer(Layers::Ground);
        box->transform().setPosition(boxCentre);
        box->addComponent<engine::BoxCollider>(boxSize);
        engine.runFrames(1);
        ASSERT_TRUE(engine.findObjectOfType<engine::NavMeshSurface>()->buildNow());

        FighterPrefabOptions fighter;
        fighter.effects = &arena.effects;
        fighter.body.name = "Bot1";
        fighter.body.position = Vec3(boxCentre.x, boxCentre.y + 0.5f * boxSize.y, boxCentre.z);
        fighter.body.skins = buildFighterSkins();
        bot = buildFighterPrefab(nullptr, fighter);
        engine.runFrames(30);
        arena.match->StartGame();
    }

    Vec3 hips() const { return bot.body.hips->position(); }
    float groundDistanceToPlayer() const {
        const Vec3 between = arena.player.body.hips->position() - hips();
        return glm::length(engine::Vec2(between.x, between.z));
    }
};

TEST_F(StrandedBotTest, ABotOnAPropWithNoPathDownStepsOffItTowardItsTarget) {
    // A crate 1.2 m high, its near side 4.5 m from the player.
    build(Vec3(0.0f, 0.6f, -1.0f), Vec3(3.0f, 1.2f, 3.0f));
    float closest = groundDistanceToPlayer();
    for (float t = 0.0f; t < 12.0f && closest > 2.0f; t += 0.02f) {
        engine.tick(0.02f);
        closest = std::min(closest, groundDistanceToPlayer());
    }
    EXPECT_LT(closest, 2.0f) << "came down to the player";
    engine.runFor(1.0f);
    EXPECT_LT(hips().y, 1.2f + 0.75f * standingHipHeight()) << "on the floor, not on the crate";
    EXPECT_FALSE(bot.controller->IsDeath());
}

TEST_F(StrandedBotTest, ABotOnAnIslandAcrossAVoidWaitsAtItsEdge) {
    // A platform level with the floor, beyond a 4 m gap with nothing below.
    build(Vec3(0.0f, -0.5f, -21.0f), Vec3(4.0f, 1.0f, 4.0f));
    float lowest = hips().y;
    float farthest = hips().z;
    for (float t = 0.0f; t < 10.0f; t += 0.02f) {
        engine.tick(0.02f);
        lowest = std::min(lowest, hips().y);
        farthest = std::max(farthest, hips().z);
    }
    EXPECT_GT(lowest, 0.5f) << "never stepped off";
    EXPECT_LT(farthest, -18.5f) << "stayed on the platform";
    EXPECT_FALSE(bot.controller->IsDeath());
}

} // namespace
