#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/time/Coroutine.h"

namespace engine {
class NavMeshAgent;
}

namespace ka {

class Movement;
class RagdollController;
class SkillHandle;

// The bot brain: chases the nearest other fighter with the path agent and writes the agent's
// direction into Movement. A bot that has stood still for a while closes in on its target for a
// moment by shortening the agent's stopping distance. Enabled only on bots, and only while the AI runs.
class EnemyHandle : public engine::Component {
    KA_COMPONENT(EnemyHandle)
public:
    engine::Ref<Movement> m_Movement;
    engine::Ref<RagdollController> m_Controller;
    engine::Ref<engine::NavMeshAgent> m_Navmesh;
    engine::Ref<SkillHandle> m_Skill;
    float m_MovementInterval = 0.1f;
    float m_FindPlayerInterval = 0.5f;
    float m_StandingInterval = 2.0f;
    float m_StopDistanceTarget = 1.0f;
    float m_ReduceStopDistanceTime = 1.0f;
    engine::Ref<RagdollController> target;
    float movementTime = 0.0f;
    float findingTime = 0.0f;
    float standTime = 0.0f;
    float preStopDistance = 0.0f;
    engine::CoroutineHandle c_changeStopDistance;

    // On a bot: agent speed 1 and the walking speed lowered by 1.
    void Start() override;
    // Standing timer, target search every m_FindPlayerInterval, destination and direction every
    // m_MovementInterval of physics time.
    void FixedUpdate() override;

    // target = the match's nearest other fighter (none before the match starts).
    void FindNearPlayer();
    // Shortens the stopping distance to m_StopDistanceTarget for m_ReduceStopDistanceTime seconds of
    // game time, then restores preStopDistance.
    engine::Coroutine C_ChangeStopDistance();

private:
    bool IsChangingStopDistance() const;
};

} // namespace ka
