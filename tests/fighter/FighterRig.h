#pragma once

#include "audio/SoundHandle.h"
#include "fighter/Movement.h"
#include "fighter/PowerUpHandle.h"
#include "fighter/RagdollController.h"
#include "fighter/StunHandle.h"
#include "match/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/scene/GameObject.h"

#include <memory>
#include <string>

namespace katest {

// The layer the rule fixtures stand on.
inline constexpr int kGroundLayer = 8;

// The animator parameters the fighter's components set, on a controller with one still state.
inline std::shared_ptr<const engine::AnimatorController> fighterAnimatorController() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->addBool("Attack");
    controller->addFloat("SpeedFactor", 1.0f);
    controller->addBool("Walk");
    controller->addBool("Skill");
    controller->addInt("AttackType");
    controller->addState("Idle", nullptr);
    return controller;
}

// A static floor on the ground layer with its top at y = 0, so that off-map and ground rays find it.
inline engine::GameObject* makeGround() {
    engine::GameObject* ground = engine::GameObject::create("Ground");
    ground->setLayer(kGroundLayer);
    ground->transform().setPosition({0.0f, -0.5f, 0.0f});
    ground->addComponent<engine::BoxCollider>()->setSize({40.0f, 1.0f, 40.0f});
    return ground;
}

// A fighter reduced to the components the rules need: the fighter component with its locomotion
// (which holds the player flag), stun, sound set and power-ups, and an animator with the fighter's
// parameters; no limbs and no physics body. It stands half a metre above makeGround()'s floor.
struct FighterRig {
    engine::GameObject* object = nullptr;
    ka::RagdollController* fighter = nullptr;
    ka::Movement* movement = nullptr;
    ka::StunHandle* stun = nullptr;
    ka::SoundHandle* sound = nullptr;
    ka::PowerUpHandle* powerUp = nullptr;
    engine::Animator* animator = nullptr;
};

// Builds the fighter inactive, lets `author` set fields as a scene would, then activates it (which
// registers it with the scene's match manager, made first when there is none).
template <typename Author>
FighterRig makeFighter(const std::string& name, bool isPlayer, const engine::Vec3& position,
                       Author&& author) {
    FighterRig rig;
    rig.object = engine::GameObject::create(name);
    rig.object->setActive(false);
    rig.object->transform().setPosition(position);
    rig.animator = rig.object->addComponent<engine::Animator>(fighterAnimatorController());
    rig.movement = rig.object->addComponent<ka::Movement>();
    rig.stun = rig.object->addComponent<ka::StunHandle>();
    rig.sound = rig.object->addComponent<ka::SoundHandle>();
    rig.powerUp = rig.object->addComponent<ka::PowerUpHandle>();
    rig.fighter = rig.object->addComponent<ka::RagdollController>();

    rig.movement->m_IsPlayer = isPlayer;
    rig.movement->m_Controller = rig.fighter;
    rig.movement->m_GroundLayer = static_cast<int>(engine::layerBit(kGroundLayer));
    rig.powerUp->m_Controller = rig.fighter;
    rig.fighter->m_Movement = rig.movement;
    rig.fighter->m_Stun = rig.stun;
    rig.fighter->m_Sound = rig.sound;
    rig.fighter->m_PowerUp = rig.powerUp;
    rig.fighter->m_OutMapDetected = static_cast<int>(engine::layerBit(kGroundLayer));
    rig.fighter->m_Health = 100;
    author(rig);
    // Every map places its match manager before its fighters; a test that placed none gets one here.
    ka::GameManager::Instance();
    rig.object->setActive(true);
    return rig;
}

inline FighterRig makeFighter(const std::string& name, bool isPlayer,
                              const engine::Vec3& position = {0.0f, 0.5f, 0.0f}) {
    return makeFighter(name, isPlayer, position, [](FighterRig&) {});
}

} // namespace katest
