#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <vector>

namespace engine {
class Animator;
class ConfigurableJoint;
class GameObject;
class Joystick;
class NavMeshAgent;
class Rigidbody;
} // namespace engine

namespace ka {

class EnemyHandle;
class RagdollController;

// Walks one fighter. The player's fighter takes its direction from the on-screen joystick, a bot's
// from its brain (EnemyHandle). Every frame the direction becomes the driving body's velocity and a
// yaw target of the hip joint; every physics step a short ray tests the ground, an airborne body is
// pushed down, and the path agent's simulated position is put back on the hips (the agent never moves
// the body; only its velocity is read). Also holds whether the fighter is the player's and whether it
// may move at all.
class Movement final : public engine::Component {
    KA_COMPONENT(Movement)
public:
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::ConfigurableJoint> hipJoint;
    engine::Ref<engine::Rigidbody> hip;
    engine::Ref<engine::Animator> m_Anim;
    engine::Ref<engine::Rigidbody> playerPhysic;
    engine::Ref<RagdollController> m_Controller;
    float m_Speed = 5.0f;
    float m_SpeedRaise = 1.0f;
    bool CanMove = true;
    engine::Vec3 m_RayOriginOffset{0.0f};
    float m_RayDistance = 1.0f;
    float m_GravityForce = 1.0f;
    int m_GroundLayer = 0;
    bool isDebug = false;
    bool m_IsPlayer = false;
    float m_MoveDuration = 5.0f;
    engine::Ref<engine::NavMeshAgent> m_Navmesh;
    engine::Ref<EnemyHandle> m_EnemyHandle;
    std::vector<engine::Ref<engine::GameObject>> m_AIObjects;
    engine::Vec3 Direction{0.0f};
    float currentTime = 0.0f;
    float curSpeed = 0.0f;
    bool IsInAir = false;

    // Walking speed in metres per second.
    float Speed() const { return m_Speed; }
    // Sets the walking speed.
    void SetSpeed(float value) { m_Speed = value; }
    // This is the player's fighter.
    bool IsPlayer() const { return m_IsPlayer; }
    // Stores the player flag only (SetPlayer also switches the brain).
    void SetIsPlayer(bool value) { m_IsPlayer = value; }

    // SetPlayer(m_IsPlayer), then Init_UI().
    void Start() override;
    // Turns the direction into velocity, hip yaw and the "Walk" animation.
    void Update() override;
    // Ground test, AI pause in the air, airborne push, agent position fed from the hips.
    void FixedUpdate() override;

    // Configures the fighter as the player's or a bot: agent updates off, brain and AI objects on
    // exactly for a bot.
    void SetPlayer(bool isPlayer);
    // Finds the scene's joystick, inactive ones included.
    void Init_UI();
    // A downward ray of m_RayDistance from this object's position + m_RayOriginOffset hits the ground.
    bool InGrounded();
    // Pauses (false) or resumes (true) a bot's AI; nothing for the player or while the agent is off.
    void SetAI(bool isActive, bool disableAI);
    // Switches the path agent (and, on a bot, the brain and AI objects) on or off.
    void DisableAI(bool isActive);
    // Aims the hips' yaw along `direction` on the ground plane (its height is ignored); nothing for a
    // direction with no length on the ground or without a hip joint.
    void FaceDirection(const engine::Vec3& direction);
    // The fighter walked in its last frame: its direction was past the dead zone and it could move.
    bool IsWalking() const { return curSpeed > 0.0f; }

private:
    void SetAIObjectsActive(bool active);
};

} // namespace ka
