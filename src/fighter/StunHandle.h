#pragma once

#include "core/EffectInfo.h"
#include "core/PoolableObject.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <string_view>

namespace engine {
class Transform;
}

namespace ka {

class RagdollController;

// Counts the hit points a fighter takes within a window; when enough fall into one window (or a trap
// delivers one overwhelming hit) the fighter is stunned: limp and unable to move for m_StunDuration,
// with a burst, a stun effect and a sound. The stun effect is handed back to its pool when the stun
// ends. After a stun the fighter cannot be stunned again for m_NonStunTime. States: ready, stunned
// (isStun), grace (isNonStun).
class StunHandle final : public engine::Component {
    KA_COMPONENT(StunHandle)
public:
    // Must be positive: the freeze that ends a stun needs a real duration (see Stun).
    float m_StunDuration = 2.0f;
    float m_NonStunTime = 3.0f;
    Core::EffectInfo m_StunEffect;
    Core::EffectInfo m_StunExplsotionEffect;
    engine::Ref<engine::Transform> m_VfxParent;
    bool m_IsActive = true;
    int m_StunAmount = 3;
    float m_TimeHolding = 5.0f;
    int attackCount = 0;
    float nextTimeReset = 0.0f;
    engine::Ref<RagdollController> Controller;
    bool isStun = false;
    bool isNonStun = false;

    // Counts `amount` hit points in the current window (a window opens at the first counted hit and
    // lasts m_TimeHolding); reaching m_StunAmount tries a stun and restarts the count. Ignored while
    // stunned or when counting is off.
    void TakeHit(int amount);
    // Starts a stun unless one runs or the grace time runs.
    void Stun();
    // Shows the burst at the fighter and attaches the stun effect to m_VfxParent.
    void SpawnEffect();
    // Ends the stun, hands the stun effect back and starts the grace time, which ends by the delayed
    // call "ActiveStun".
    void StunFinish();
    // Ends the grace time.
    void ActiveStun();

    // "ActiveStun".
    bool invokeByName(std::string_view method) override;

private:
    // The stun effect shown for the running stun.
    engine::Ref<Core::PoolableObject> m_StunEffectCopy;
};

} // namespace ka
