#include "fighter/EnemyHandle.h"

#include "fighter/MatchReferee.h"
#include "fighter/Movement.h"
#include "fighter/RagdollController.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <glm/glm.hpp>

namespace ka {

namespace {
// An agent velocity this short counts as standing still.
constexpr float kStandingSpeed = 0.00001f;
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
    const engine::Vec3 steer = m_Navmesh->velocity();
    const float length = glm::length(steer);
    if (m_Movement) {
        m_Movement->Direction = length > kStandingSpeed ? steer / length : engine::Vec3(0.0f);
    }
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
