#pragma once

#include "hazards/BaseTrap.h"
#include "platform/math/Math.h"
#include "platform/scene/Transform.h"

namespace ka {

// A rubber bumper: a fighter that sets it off is stunned and pushed away from m_Source with the
// impulse `force`. A fighter exactly at the source is stunned but not pushed.
class RubberTrap final : public BaseTrap {
    KA_COMPONENT(RubberTrap)
public:
    engine::Ref<engine::Transform> m_Source;
    float force = 0.0f;

    // Takes the trap's own transform as the source when none was set.
    void Awake() override;
    // Stuns and pushes a fighter on `other`'s object; nothing for other bodies.
    void OnStart(engine::Collider& other) override;

    // The unit vector from m_Source to `target`; zero when they are no more than 0.00001 apart.
    engine::Vec3 CalcForceDirection(const engine::Transform& target) const;
};

} // namespace ka
