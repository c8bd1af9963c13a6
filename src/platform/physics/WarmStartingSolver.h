#pragma once

#include "platform/physics/JointImpulses.h"

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine {

// Bullet's sequential-impulse solver, warm-starting joint rows the way it already warm-starts
// contacts: each row starts from the impulse it ended the last step with (scaled by the solver
// info's warm-starting factor and kept within the row's bounds this step). A chain of driven limbs
// then converges in far fewer passes, because every pass no longer rebuilds the impulse that holds
// a standing fighter up from nothing.
class WarmStartingSolver final : public btSequentialImpulseConstraintSolver {
public:
    // Lets the solver start `constraint`'s rows from `impulses` (which must outlive it) and keep
    // them there. Other constraints start from zero, as with Bullet's own solver.
    static void warmStart(btTypedConstraint& constraint, JointImpulses& impulses);

protected:
    void convertJoints(btTypedConstraint** constraints, int numConstraints,
                       const btContactSolverInfo& infoGlobal) override;
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& infoGlobal) override;
};

} // namespace engine
