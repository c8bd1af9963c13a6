#include "platform/physics/WarmStartingSolver.h"

#include <algorithm>

namespace engine {
namespace {

// Marks the constraints whose user pointer is a JointImpulses: Bullet's own default for the
// pointer is not null but -1.
constexpr int kWarmStartedType = 0x5741524D;

JointImpulses* impulsesOf(const btSolverConstraint& row) {
    auto* constraint = static_cast<btTypedConstraint*>(row.m_originalContactPoint);
    return constraint->getUserConstraintType() == kWarmStartedType
               ? static_cast<JointImpulses*>(constraint->getUserConstraintPtr())
               : nullptr;
}

} // namespace

void WarmStartingSolver::warmStart(btTypedConstraint& constraint, JointImpulses& impulses) {
    constraint.setUserConstraintType(kWarmStartedType);
    constraint.setUserConstraintPtr(&impulses);
}

void WarmStartingSolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                       const btContactSolverInfo& infoGlobal) {
    btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, infoGlobal);
    // A constraint's rows are consecutive in the pool; m_tmpConstraintSizesPool says how many.
    int first = 0;
    for (int i = 0; i < numConstraints; ++i) {
        const int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
        if (rows > 0) {
            JointImpulses* last = impulsesOf(m_tmpSolverNonContactConstraintPool[first]);
            if (last != nullptr && last->rows == rows) {
                for (int j = 0; j < rows; ++j) {
                    btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[first + j];
                    const btScalar start = std::clamp(last->impulse[j] * infoGlobal.m_warmstartingFactor,
                                                      row.m_lowerLimit, row.m_upperLimit);
                    row.m_appliedImpulse = start;
                    btSolverBody& bodyA = m_tmpSolverBodyPool[row.m_solverBodyIdA];
                    btSolverBody& bodyB = m_tmpSolverBodyPool[row.m_solverBodyIdB];
                    bodyA.internalApplyImpulse(row.m_contactNormal1 * bodyA.internalGetInvMass(),
                                               row.m_angularComponentA, start);
                    bodyB.internalApplyImpulse(row.m_contactNormal2 * bodyB.internalGetInvMass(),
                                               row.m_angularComponentB, start);
                }
            }
        }
        first += rows;
    }
}

btScalar WarmStartingSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                           const btContactSolverInfo& infoGlobal) {
    const int count = m_tmpSolverNonContactConstraintPool.size();
    for (int first = 0; first < count;) {
        const btSolverConstraint& head = m_tmpSolverNonContactConstraintPool[first];
        const void* constraint = head.m_originalContactPoint;
        int rows = 1;
        while (first + rows < count &&
               m_tmpSolverNonContactConstraintPool[first + rows].m_originalContactPoint == constraint) {
            ++rows;
        }
        if (JointImpulses* impulses = impulsesOf(head)) {
            if (rows <= JointImpulses::kMaxRows) {
                impulses->rows = rows;
                for (int j = 0; j < rows; ++j) {
                    impulses->impulse[j] = m_tmpSolverNonContactConstraintPool[first + j].m_appliedImpulse;
                }
            } else {
                impulses->rows = 0;
            }
        }
        first += rows;
    }
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, infoGlobal);
}

} // namespace engine
