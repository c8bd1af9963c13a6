#pragma once

#include <array>

namespace engine {

// The impulses a joint's solver rows ended the last step with. A joint owns one and hands it to
// its constraint (WarmStartingSolver::warmStart), so the solver can start the next step from them
// (see WarmStartingSolver); a joint without one starts every step from zero.
struct JointImpulses {
    static constexpr int kMaxRows = 18; // six axes, each with two limit rows and a motor row
    int rows = 0;                       // 0 until the first step, or after the rows changed
    std::array<float, kMaxRows> impulse{};
};

} // namespace engine
