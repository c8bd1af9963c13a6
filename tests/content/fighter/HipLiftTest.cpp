#include "content/fighter/HipLift.h"

#include "fighter/FighterRig.h"
#include "fighter/StunHandle.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// An 8 kg ball for hips, lying on the floor: the lift raises it toward its standing height while
// the fighter is up to it, never above the sag line, and leaves a limp fighter lying.
TEST(HipLiftTest, RaisesSaggingHipsOfAnActiveFighterOnly) {
    constexpr float kStanding = 0.95f;
    for (const bool stunned : {false, true}) {
        SCOPED_TRACE(stunned ? "stunned" : "active");
        testing_support::TempDataFolder folder;
        Engine engine;
        katest::makeGround();
        const katest::FighterRig rig = katest::makeFighter("Fighter", true, {5.0f, 0.5f, 5.0f});
        GameObject* hips = GameObject::create("Hips");
        hips->transform().setPosition({0.0f, 0.12f, 0.0f});
        auto* body = hips->addComponent<Rigidbody>();
        body->setMass(8.0f);
        hips->addComponent<SphereCollider>(0.12f);
        auto* lift = hips->addComponent<ka::content::HipLift>();
        lift->fighter = rig.fighter;
        lift->hips = body;
        lift->standingHeight = kStanding;
        lift->groundMask = 1 << katest::kGroundLayer;
        engine.runFrames(2);
        rig.stun->isStun = stunned;

        float highest = 0.0f;
        for (int step = 0; step < 150; ++step) {
            engine.tick(0.02f);
            highest = std::max(highest, body->position().y);
        }
        if (stunned) {
            EXPECT_LT(highest, 0.15f) << "a limp body stays down";
        } else {
            EXPECT_GT(body->position().y, 0.4f) << "lifted off the floor";
            EXPECT_LT(highest, lift->sagShare * kStanding) << "no push above the sag line";
        }
    }
}

} // namespace
