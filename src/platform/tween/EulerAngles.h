#pragma once

#include "platform/math/Math.h"

namespace engine {

// The Euler angles in degrees, each in [0, 360), that eulerDegrees() turns back into `rotation`
// (Z, then X, then Y). At the poles (X at ±90°) the whole turn about the vertical is put in Y.
// Rotation tweens to Euler angles start from these values, so a turn to a yaw of -360 from a yaw of
// 30 sweeps 390 degrees.
Vec3 eulerAnglesOf(const Quat& rotation);

} // namespace engine
