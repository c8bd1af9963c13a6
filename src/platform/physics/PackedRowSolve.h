#pragma once

#include <BulletDynamics/ConstraintSolver/btSolverBody.h>
#include <BulletDynamics/ConstraintSolver/btSolverConstraint.h>

namespace engine {

// One pass over one solver row, as Bullet's scalar reference does it, with each body's linear and
// angular parts handled four floats at a time. Debian's Bullet is built without SIMD, so its own
// packed versions are not there; these are its row solvers for Bullet's
// setConstraintRowSolverGeneric and setConstraintRowSolverLowerLimit.
btScalar solvePackedRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row);

// The same for a row bounded below only (a contact), whatever its upper limit says.
btScalar solvePackedRowLowerLimit(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row);

} // namespace engine
