#pragma once

#include "FighterRig.h"
#include "fighter/EnemyHandle.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"

#include <string>

namespace katest {

// The layer of the simple fighters' bodies.
inline constexpr int kBodyLayer = 9;

// A stand-in for the real ragdoll prefab: the fighter's own object is one upright capsule body (60 kg,
// 1.8 m, rotation frozen so it cannot tip over) that is both the root body that receives hits and the
// body locomotion drives. A bot gets a path agent and its brain. It stands on makeGround()'s floor
// with its centre at `position` (y = 0.9 puts its feet on the floor).
template <typename Author>
FighterRig makePhysicalFighter(const std::string& name, bool isPlayer, const engine::Vec3& position,
                               Author&& author) {
    return makeFighter(name, isPlayer, position, [&](FighterRig& rig) {
        rig.object->setLayer(kBodyLayer);
        rig.object->setTag("Fighter");
        auto* body = rig.object->addComponent<engine::Rigidbody>();
        body->setMass(60.0f);
        body->setFreezeRotation(true, true, true);
        rig.object->addComponent<engine::CapsuleCollider>(0.3f, 1.8f, 1);
        rig.fighter->m_root = body;
        rig.movement->playerPhysic = body;
        rig.movement->hip = body;
        rig.movement->m_Anim = rig.animator;
        rig.movement->m_Navmesh = rig.object->addComponent<engine::NavMeshAgent>();
        if (!isPlayer) {
            auto* brain = rig.object->addComponent<ka::EnemyHandle>();
            brain->m_Movement = rig.movement;
            brain->m_Controller = rig.fighter;
            brain->m_Navmesh = rig.movement->m_Navmesh;
            rig.movement->m_EnemyHandle = brain;
        }
        author(rig);
    });
}

inline FighterRig makePhysicalFighter(const std::string& name, bool isPlayer, const engine::Vec3& position) {
    return makePhysicalFighter(name, isPlayer, position, [](FighterRig&) {});
}

} // namespace katest
