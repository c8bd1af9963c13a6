#include "fighter/EnemyHandle.h"

#include "fighter/MatchReferee.h"
#include "fighter/Movement.h"
#include "fighter/RagdollController.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <glm/glm.hpp>

namespace ka {

namespace {
// An agent velocity this short counts as standing still.
constexpr float kStandingSpeed = 0.00001f;
// An agent asking for less than this share of its speed has nowhere further to take the bot.
constexpr float kStrandedShare = 0.1f;
// Spacing of a stranded bot's ground probes along its way.
constexpr float kProbeStep = 0.5f;
} // namespace

void EnemyHandle::Start() {
    if (!m_Movement || m_Movement->m_IsPlayer) {
        return;
    }
    if (m_Navmesh) {
        m_Navmesh->speed = 1.0f;
    }
    m_Movement->m_Speed -= 1.0f;
}

void EnemyHandle::FixedUpdate() {
    if (!m_Navmesh || m_Navmesh->isStopped || (m_Controller && m_Controller->isDeath)) {
        return;
    }
    const engine::Vec3 velocity = m_Navmesh->velocity();
    const bool standing = glm::length(velocity) <= kStandingSpeed;
    if (standing && !IsChangingStopDistance()) {
        standTime += engine::Time::fixedDeltaTime();
        if (standTime >= m_StandingInterval) {
            standTime = 0.0f;
            preStopDistance = m_Navmesh->stoppingDistance;
            c_changeStopDistance = startCoroutine(C_ChangeStopDistance());
        }
    } else {
        standTime = 0.0f;
    }

    const float now = engine::Time::fixedTime();
    if (now > findingTime) {
        findingTime = now + m_FindPlayerInterval;
        FindNearPlayer();
    }
    if (!target) {
        if (m_Movement) {
            m_Movement->Direction = engine::Vec3(0.0f);
        }
        return;
    }
    if (now < movementTime) {
        return;
    }
    movementTime = now + m_MovementInterval;
    m_Navmesh->setDestination(target->transform().position());
    if (m_Movement) {
        m_Movement->Direction = SteerDirection();
    }
}

engine::Vec3 EnemyHandle::SteerDirection() const {
    const engine::Vec3 steer = m_Navmesh ? m_Navmesh->velocity() : engine::Vec3(0.0f);
    const float length = glm::length(steer);
    const engine::Vec3 alongPath = length > kStandingSpeed ? steer / length : engine::Vec3(0.0f);
    if (!target || !m_Navmesh || !m_Movement) {
        return alongPath;
    }
    const engine::Vec3 at = transform().position();
    engine::Vec3 toTarget = target->transform().position() - at;
    toTarget.y = 0.0f;
    const float distance = glm::length(toTarget);
    // Near the end of a path that stops far short of the target, or with no path at all: the mesh
    // leads no further. Judged before the end is reached, because a bot walking at full speed slides
    // on for about two metres once it stops steering.
    const bool pathEndsShort = m_Navmesh->remainingDistance() <= m_StrandedProbe;
    const bool agentIdle = length <= kStrandedShare * m_Navmesh->speed;
    if (distance <= m_StrandedDistance || !(pathEndsShort || agentIdle)) {
        return alongPath;
    }
    const engine::Vec3 way = toTarget / distance;
    // Every half metre up to the probe's reach: a narrow gap on the way is as deadly as a wide one.
    for (float ahead = kProbeStep; ahead <= m_StrandedProbe + 1e-3f; ahead += kProbeStep) {
        engine::RaycastHit ground;
        if (!engine::PhysicsWorld::current().raycast(at + way * ahead, engine::Vec3(0.0f, -1.0f, 0.0f),
                                                     m_StrandedDrop, m_Movement->m_GroundLayer, ground)) {
            return engine::Vec3(0.0f);
        }
    }
    return way;
}

void EnemyHandle::FindNearPlayer() {
    const MatchReferee* match = MatchReferee::Current();
    target = match != nullptr ? match->FindNearsPlayer(transform().position(), m_Controller.get()) : nullptr;
}

engine::Coroutine EnemyHandle::C_ChangeStopDistance() {
    if (m_Navmesh) {
        m_Navmesh->stoppingDistance = m_StopDistanceTarget;
    }
    co_await engine::WaitForSeconds{m_ReduceStopDistanceTime};
    if (m_Navmesh) {
        m_Navmesh->stoppingDistance = preStopDistance;
    }
    c_changeStopDistance.reset();
}

bool EnemyHandle::IsChangingStopDistance() const {
    // A sequence cut short by deactivation never clears its handle, so ask the scheduler as well.
    return c_changeStopDistance && isRunning(c_changeStopDistance);
}

} // namespace ka
