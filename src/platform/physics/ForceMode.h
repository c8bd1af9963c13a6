#pragma once

namespace engine {

// How a force or torque handed to a Rigidbody is applied.
enum class ForceMode {
    Force,         // continuous, in newtons: acts over the next physics step, scaled by the step
    Acceleration,  // continuous, in m/s² regardless of mass
    Impulse,       // instantaneous change of momentum, in N·s: a heavier body moves less
    VelocityChange // instantaneous change of velocity regardless of mass
};

} // namespace engine
