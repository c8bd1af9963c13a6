#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace engine {

class PhysicsWorld;

// Pushes the Rigidbody on its own object with a steady force and torque (world axes) every
// physics step, as if addForce/addTorque were called in each step; without an enabled body on the
// object it does nothing.
class ConstantForce final : public Component {
    KA_COMPONENT(ConstantForce)
public:
    ConstantForce() = default;
    ConstantForce(const ConstantForce& other);
    ~ConstantForce() override;

    Vec3 force{0.0f};  // newtons
    Vec3 torque{0.0f}; // newton metres

    // Starts pushing from the next physics step.
    void OnEnable() override;
    // Stops pushing from the next physics step.
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
};

} // namespace engine
