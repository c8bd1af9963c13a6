/*
 * Turns a direction into the motion of one fighter. Update takes Direction from the joystick for
 * the player, or uses what was last written there for a bot, and passes it on as velocity, hip yaw
 * and walk flag. FixedUpdate tests the ground and, from the result, pauses or resumes a bot's AI.
 * CanMove gates both: Update zeroes Direction without it, and FixedUpdate leaves the AI alone.
 * Death ends both callbacks early.
 */
#include "fighter/Movement.h"

#include "fighter/EnemyHandle.h"
#include "fighter/RagdollController.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <cmath>

namespace ka {

namespace {

constexpr int kWalkParameter = engine::animatorHash("Walk");
// Below this length a direction stands the fighter still.
constexpr float kDeadZone = 0.1f;
const engine::Vec3 kGroundRayColour{1.0f, 0.0f, 0.0f};

} // namespace

void Movement::Start() {
    SetPlayer(m_IsPlayer);
    Init_UI();
}

void Movement::Update() {
    if (m_Controller && m_Controller->isDeath) {
        return;
    }
    if (m_IsPlayer && joystick) {
        const engine::Vec2 stick = joystick->Direction();
        Direction.x = stick.x;
        Direction.z = stick.y;
    }
    if (!CanMove) {
        Direction = engine::Vec3(0.0f);
    }
    // Standing still writes no velocity, so a body that is falling or being thrown keeps its
    // motion. A stick at (0.05, 0.05) has length 0.07 and counts as standing.
    if (glm::length(Direction) < kDeadZone) {
        curSpeed = 0.0f;
        if (m_Anim) {
            m_Anim->setBool(kWalkParameter, false);
        }
        return;
    }
    // The velocity below does not use this ramp; IsWalking reads it. With m_SpeedRaise at 1 it
    // reaches 1 after a second of walking.
    curSpeed = std::min(curSpeed + engine::Time::deltaTime() * m_SpeedRaise, 1.0f);
    // The player's fighter keeps facing its spin while the skill runs; a bot's skill stops it anyway.
    const bool spinning = m_IsPlayer && m_Controller && m_Controller->IsUsingSkill();
    if (!spinning) {
        FaceDirection(Direction);
    }
    if (playerPhysic) {
        // Direction is not normalised, so the tilt scales the speed: at m_Speed 5 a length of 0.5
        // gives 2.5 m/s.
        playerPhysic->setVelocity(m_Speed * Direction);
    }
    if (m_Anim) {
        m_Anim->setBool(kWalkParameter, true);
    }
}

void Movement::FixedUpdate() {
    if (m_Controller && m_Controller->isDeath) {
        return;
    }
    if (InGrounded()) {
        // A freeze clears CanMove and pauses the AI; without this test the next physics step would
        // resume it.
        if (CanMove) {
            SetAI(true, false);
        }
        IsInAir = false;
    } else {
        if (CanMove) {
            SetAI(false, false);
        }
        IsInAir = true;
        if (playerPhysic) {
            // The impulse is added on every airborne step and not scaled by the step length, so a
            // different physics rate changes the fall.
            playerPhysic->addForce(engine::Vec3(0.0f, -1.0f, 0.0f) * m_GravityForce,
                                   engine::ForceMode::Impulse);
        }
    }
    if (m_Navmesh && hip) {
        m_Navmesh->setNextPosition(hip->position());
    }
}

void Movement::SetPlayer(bool isPlayer) {
    // The physics body does the moving, so the agent must not write the transform as well.
    if (m_Navmesh) {
        m_Navmesh->updatePosition = false;
        m_Navmesh->updateRotation = false;
        m_Navmesh->updateUpAxis = false;
    }
    m_IsPlayer = isPlayer;
    if (m_EnemyHandle) {
        m_EnemyHandle->setEnabled(!isPlayer);
    }
    SetAIObjectsActive(!isPlayer);
}

void Movement::Init_UI() {
    joystick = engine::Engine::current().findObjectOfType<engine::Joystick>(true);
}

bool Movement::InGrounded() {
    const engine::Vec3 origin = transform().position() + m_RayOriginOffset;
    const engine::Vec3 down{0.0f, -1.0f, 0.0f};
    if (isDebug) {
        engine::PhysicsWorld::current().debugLines().add(origin, origin + down * m_RayDistance,
                                                         kGroundRayColour);
    }
    engine::RaycastHit hit;
    return engine::PhysicsWorld::current().raycast(origin, down, m_RayDistance, m_GroundLayer, hit);
}

void Movement::SetAI(bool isActive, bool /*disableAI*/) {
    // While DisableAI has the agent off this does nothing, so the ground test cannot wake a bot
    // switched off that way.
    if (m_IsPlayer || !m_Navmesh || !m_Navmesh->enabled()) {
        return;
    }
    m_Navmesh->isStopped = !isActive;
    if (m_EnemyHandle) {
        m_EnemyHandle->setEnabled(isActive);
    }
    SetAIObjectsActive(isActive);
}

// True switches the AI on and false switches it off, whatever the name suggests.
void Movement::DisableAI(bool isActive) {
    if (m_Navmesh) {
        m_Navmesh->setEnabled(isActive);
    }
    if (m_IsPlayer) {
        return;
    }
    if (m_EnemyHandle) {
        m_EnemyHandle->setEnabled(isActive);
    }
    SetAIObjectsActive(isActive);
}

void Movement::FaceDirection(const engine::Vec3& direction) {
    // atan2(0, 0) is 0, so without this test a direction with no ground length would turn the
    // fighter towards +z.
    if (!hipJoint || glm::length(engine::Vec2(direction.x, direction.z)) < 1e-5f) {
        return;
    }
    // The joint turns the hips by the inverse of its target: a facing of yaw y takes a target of -y.
    const float yaw = std::atan2(-direction.x, direction.z);
    // For direction (1, 0, 0) the yaw is atan2(-1, 0), or -90 degrees, for a facing of +90.
    hipJoint->targetRotation = glm::angleAxis(yaw, engine::kUp);
}

void Movement::SetAIObjectsActive(bool active) {
    for (const auto& object : m_AIObjects) {
        if (object) {
            object->setActive(active);
        }
    }
}

} // namespace ka
