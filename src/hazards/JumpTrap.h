#pragma once

#include "hazards/BaseTrap.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace ka {

// A jump pad. A body with a rigid body sets it off: a fighter is frozen, stopped, stunned and
// launched by the impulse m_Direction × m_Force (the direction is not normalised, so its length
// scales the launch); whatever set it off, the pad shows its Blocks and shakes m_Target. The Blocks
// stay on exactly while the pad rests.
class JumpTrap final : public BaseTrap {
    KA_COMPONENT(JumpTrap)
public:
    engine::Vec3 m_Direction{0.0f};
    float m_Force = 0.0f;
    float m_FreezeDuration = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> Blocks;
    engine::Ref<engine::GameObject> m_Target;
    float m_Duration = 1.0f;
    engine::Vec3 m_Strength{1.0f, 1.0f, 1.0f};
    int m_Vibrato = 10;
    float m_Randomness = 90.0f;

    // Makes sure the tween system exists before the pad can fire (see Awake in JumpTrap.cpp).
    void Awake() override;
    // Launches a fighter on `other`'s object, then shows the blocks and shakes; nothing at all when
    // `other` has no rigid body.
    void OnStart(engine::Collider& other) override;
    // Hides the blocks again.
    void OnReactive() override;

    // Switches every object of Blocks on or off, in list order.
    void ActiveBlock(bool isActive);
    // Shakes m_Target's position (harmonic, fading out) for m_Duration seconds.
    void Shake();
};

} // namespace ka
