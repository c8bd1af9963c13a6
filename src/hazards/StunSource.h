#pragma once

#include "core/EffectInfo.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <string_view>
#include <vector>

namespace ka {

// One source of a stun trap: an object waiting hidden and kinematic until its trap releases it; it
// then shows, falls under gravity after a starting push and stuns what it meets.
//
// A Normal source stuns one fighter on detectLayer per use, and only while live (IsActive, for
// m_AutoDeactiveTime seconds after each release). An Explosion source bursts on its first contact
// with anything, live or not: every fighter within m_Radius of the contact point (found on
// detectLayer) is stunned and blasted. Each use spends one of m_AmountUse; ReUse puts the source back
// in its waiting state with its uses refilled.
//
// The meshes must sit on objects of their own (children), since they are switched off while the
// source waits. The source needs a trigger collider on its own object to meet bodies.
class StunSource final : public engine::Component {
    KA_COMPONENT(StunSource)
public:
    enum class StunTrapType { Normal = 0, Explosion = 1 };

    engine::Ref<engine::Rigidbody> rb;
    std::vector<engine::Ref<engine::MeshRenderer>> meshs;
    // A Template of none means no hit effect.
    Core::EffectInfo m_HitEffect;
    StunTrapType m_TrapType = StunTrapType::Normal;
    int m_AmountUse = 1;
    int detectLayer = 0;
    float m_AutoDeactiveTime = 1.0f;
    engine::Vec3 m_StartForce{0.0f};
    engine::Vec3 m_Offset{0.0f};
    float m_Radius = 1.0f;
    float m_Force = 100.0f;
    bool IsActive = false;
    // The waiting state, captured when the source is created.
    engine::Vec3 defaultPosition{0.0f};
    engine::Vec3 defaulScale{1.0f};
    engine::Quat defaultRotate = engine::identityQuat();
    int defaultAmountUse = 0;

    // Captures the waiting state: world position, local scale, world rotation and m_AmountUse.
    void Awake() override;
    // Hides the meshes.
    void Start() override;

    // Shows the meshes, makes the body physical with gravity (kinematic without, when `isActive` is
    // false), gives it the m_StartForce impulse, stores `isActive` and schedules
    // "DeactivateStunEffect" after m_AutoDeactiveTime.
    void ActivePhysic(bool isActive);
    // Ends the live time of a normal source.
    void DeactivateStunEffect();
    // Back to the waiting state: kinematic without gravity, not live, hidden, uses refilled, and at
    // the captured position, rotation and scale.
    void ReUse();

    // A released source that has fallen kLostDepth below its waiting place has left the map (off an
    // island into the lava, say): it is put away where it is, hidden and kinematic, its uses as
    // they were, instead of falling on for ever. ReUse still brings it back.
    void FixedUpdate() override;

    // The hit rule of the source's kind.
    void OnTriggerEnter(engine::Collider& other) override;

    static constexpr float kLostDepth = 40.0f;

    // "DeactivateStunEffect".
    bool invokeByName(std::string_view method) override;

private:
    void ShowMeshes(bool visible);
    // The normal kind: stuns a fighter on detectLayer while live.
    void HitNormal(engine::Collider& other);
    // The explosive kind: bursts at the contact point.
    void HitExplosion(engine::Collider& other);
};

} // namespace ka
