#pragma once

#include "hazards/ITrap.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/time/Coroutine.h"

namespace ka {

// The arming rule shared by every trap. An armed trap (IsActive, m_Collider on) fires on the first
// body on DetectLayer that enters its trigger: it runs the kind's OnStart, then rests with its
// collider off. After DeactiveDuration seconds it re-arms and calls OnReactive; with a
// DeactiveDuration of 0 or less it fires once for the whole scene.
//
// The component must sit on the object of the trigger collider, which is where the physics reports
// entries. Kinds override only OnStart and OnReactive, and Start for a start step of their own.
class BaseTrap : public engine::Component, public ITrap {
    KA_COMPONENT(BaseTrap)
public:
    bool IsActive = true;
    engine::Ref<engine::Collider> m_Collider;
    int DetectLayer = 0;
    float DeactiveDuration = 0.0f;

    // Runs when the trap re-arms; nothing in the base.
    virtual void OnReactive() {}
    // The kind's effect on the body that set the trap off; nothing in the base.
    void OnStart(engine::Collider& /*other*/) override {}

    // The arming rule: an armed trap fires on a body on DetectLayer and starts its rest.
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // Waits DeactiveDuration, then switches the collider back on and re-arms.
    engine::Coroutine c_Reactive();
};

} // namespace ka
