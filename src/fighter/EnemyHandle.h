#pragma once

#include "platform/math/Math.h"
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
// moment by shortening the agent's stopping distance. A bot stranded where its path agent cannot lead
// it to the target (knocked onto a prop whose top is a mesh island of its own, where no path leads
// down) walks straight at the target instead, but only when solid ground lies that way; facing a
// void it stops short of the edge and waits. Enabled only on bots, and only while the AI runs.
class EnemyHandle final : public engine::Component {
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
    // Farther than this from its target (metres, on the ground), a bot whose agent asks for almost
    // no speed, or whose path ends within m_StrandedProbe, counts as stranded: a path to the target
    // itself ends well inside this distance.
    float m_StrandedDistance = 2.5f;
    // A stranded bot probes the ground straight toward its target every half metre up to this far
    // ahead of its hips, with rays straight down as long as m_StrandedDrop; only ground under every
    // probe lets it walk that way (a step off a prop finds the roof below; a gap finds nothing, and
    // it waits). The reach is longer than the slide of a bot that stops at full speed.
    float m_StrandedProbe = 2.5f;
    float m_StrandedDrop = 4.0f;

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

    // The way this bot walks toward `target` now: along the agent's path, or straight at the target
    // when stranded with ground that way (see the class comment); zero when it is to stand.
    engine::Vec3 SteerDirection() const;

private:
    bool IsChangingStopDistance() const;
};

} // namespace ka
