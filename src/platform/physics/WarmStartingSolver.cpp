#include "platform/physics/WarmStartingSolver.h"

#include "platform/physics/PackedRowSolve.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

// Marks the constraints whose user pointer is a JointImpulses: Bullet's own default for the
// pointer is not null but -1.
constexpr int kWarmStartedType = 0x5741524D;

// How far (in rad/s, or m/s for a linear limit) a limit row must be from pushing, when the step
// begins, to be left out of the passes. A little above zero, so that rows right at the edge of
// pushing, which the first pass would usually bring in, go in from the start.
constexpr btScalar kSlackMargin = 0.5f;

JointImpulses* impulsesOf(const btSolverConstraint& row) {
    auto* constraint = static_cast<btTypedConstraint*>(row.m_originalContactPoint);
    return constraint->getUserConstraintType() == kWarmStartedType
               ? static_cast<JointImpulses*>(constraint->getUserConstraintPtr())
               : nullptr;
}

// +1 for a row that only pushes one way (a limit's [0, inf) impulse), -1 for one that only pushes
// the other way, 0 for a two-sided row.
int pushSign(const btSolverConstraint& row) {
    if (row.m_lowerLimit == 0.0f && row.m_upperLimit >= BT_LARGE_FLOAT) {
        return 1;
    }
    if (row.m_upperLimit == 0.0f && row.m_lowerLimit <= -BT_LARGE_FLOAT) {
        return -1;
    }
    return 0;
}

// The speed along `row` that it would correct with the bodies' velocities as the step began (its
// impulse for a pass, divided by its effective mass). Less how far the passes have since changed
// the bodies' speed along it, it is what the row's next pass would correct.
btScalar targetSpeed(const btSolverConstraint& row) {
    return (row.m_rhs - row.m_appliedImpulse * row.m_cfm) / row.m_jacDiagABInv;
}

} // namespace

btScalar WarmStartingSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                          btPersistentManifold** manifolds, int numManifolds,
                                                          btTypedConstraint** constraints, int numConstraints,
                                                          const btContactSolverInfo& infoGlobal,
                                                          btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, infoGlobal, debugDrawer);
    // Bullet's set-up picks its own row solvers whenever the solver mode changes.
    setConstraintRowSolverGeneric(&solvePackedRow);
    setConstraintRowSolverLowerLimit(&solvePackedRowLowerLimit);
    // The passes take the joint rows in this order; the slack ones wait outside it, in their places.
    auto& order = m_orderNonContactConstraintPool;
    order.resizeNoInitialize(0);
    int nextSlack = 0;
    for (int k = 0; k < m_tmpSolverNonContactConstraintPool.size(); ++k) {
        if (nextSlack < m_slackRows.size() && m_slackRows[nextSlack].index == k) {
            ++nextSlack;
        } else {
            order.push_back(k);
        }
    }
    return result;
}

void WarmStartingSolver::warmStart(btTypedConstraint& constraint, JointImpulses& impulses) {
    constraint.setUserConstraintType(kWarmStartedType);
    constraint.setUserConstraintPtr(&impulses);
}

void WarmStartingSolver::convertJoints(btTypedConstraint** constraints, int numConstraints,
                                       const btContactSolverInfo& infoGlobal) {
    layOutJointRows(constraints, numConstraints, infoGlobal);
    // A constraint's rows are consecutive in the pool; m_tmpConstraintSizesPool says how many.
    // Each row keeps its place in its constraint's layout in m_frictionIndex, which Bullet reads
    // only for contact rows, so that the impulses find their rows again once slack rows are out.
    auto& pool = m_tmpSolverNonContactConstraintPool;
    int first = 0;
    for (int i = 0; i < numConstraints; ++i) {
        const int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
        for (int j = 0; j < rows; ++j) {
            pool[first + j].m_frictionIndex = j;
        }
        JointImpulses* last = rows > 0 ? impulsesOf(pool[first]) : nullptr;
        if (last != nullptr) {
            if (last->rows == rows) {
                for (int j = 0; j < rows; ++j) {
                    startFrom(pool[first + j], last->impulse[j] * infoGlobal.m_warmstartingFactor);
                }
            }
            // The finish writes back what the solved rows end with; rows left out end at zero.
            last->rows = rows <= JointImpulses::kMaxRows ? rows : 0;
            last->impulse.fill(0.0f);
        }
        first += rows;
    }

    // Bullet lays out each limited axis as two one-sided rows, near its limits or not, so most of a
    // fighter's limit rows never push. They wait aside; wakePushingRows brings in the ones the
    // passes swing a limb towards. Bullet's shuffled and interleaved passes take every row.
    m_slackRows.resizeNoInitialize(0);
    if ((infoGlobal.m_solverMode &
         (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) != 0) {
        return;
    }
    for (int k = 0; k < pool.size(); ++k) {
        SlackRow slack;
        if (isSlack(pool[k], slack)) {
            slack.index = k;
            m_slackRows.push_back(slack);
        }
    }
}

void WarmStartingSolver::layOutJointRows(btTypedConstraint** constraints, int numConstraints,
                                         const btContactSolverInfo& infoGlobal) {
    for (int i = 0; i < numConstraints; ++i) {
        constraints[i]->buildJacobian();
        constraints[i]->internalSetAppliedImpulse(0.0f);
    }
    int totalRows = 0;
    m_tmpConstraintSizesPool.resizeNoInitialize(numConstraints);
    for (int i = 0; i < numConstraints; ++i) {
        btTypedConstraint::btConstraintInfo1& info1 = m_tmpConstraintSizesPool[i];
        if (btJointFeedback* feedback = constraints[i]->getJointFeedback()) {
            feedback->m_appliedForceBodyA.setZero();
            feedback->m_appliedTorqueBodyA.setZero();
            feedback->m_appliedForceBodyB.setZero();
            feedback->m_appliedTorqueBodyB.setZero();
        }
        if (constraints[i]->isEnabled()) {
            constraints[i]->getInfo1(&info1);
        } else {
            info1.m_numConstraintRows = 0;
            info1.nub = 0;
        }
        totalRows += info1.m_numConstraintRows;
    }
    m_tmpSolverNonContactConstraintPool.resizeNoInitialize(totalRows);
    int first = 0;
    for (int i = 0; i < numConstraints; ++i) {
        const int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
        if (rows > 0) {
            btTypedConstraint& constraint = *constraints[i];
            const int bodyA = getOrInitSolverBody(constraint.getRigidBodyA(), infoGlobal.m_timeStep);
            const int bodyB = getOrInitSolverBody(constraint.getRigidBodyB(), infoGlobal.m_timeStep);
            setUpJointRows(&m_tmpSolverNonContactConstraintPool[first], rows, constraint, bodyA, bodyB,
                           infoGlobal);
        }
        first += rows;
    }
}

void WarmStartingSolver::setUpJointRows(btSolverConstraint* rows, int count, btTypedConstraint& constraint,
                                        int solverBodyA, int solverBodyB,
                                        const btContactSolverInfo& infoGlobal) {
    const int iterations = constraint.getOverrideNumSolverIterations() > 0
                               ? constraint.getOverrideNumSolverIterations()
                               : infoGlobal.m_numIterations;
    m_maxOverrideNumSolverIterations = std::max(m_maxOverrideNumSolverIterations, iterations);
    for (int j = 0; j < count; ++j) {
        btSolverConstraint& row = rows[j];
        std::memset(static_cast<void*>(&row), 0, sizeof(btSolverConstraint));
        row.m_lowerLimit = -SIMD_INFINITY;
        row.m_upperLimit = SIMD_INFINITY;
        row.m_solverBodyIdA = solverBodyA;
        row.m_solverBodyIdB = solverBodyB;
        row.m_overrideNumSolverIterations = iterations;
    }

    btTypedConstraint::btConstraintInfo2 info2;
    info2.fps = 1.0f / infoGlobal.m_timeStep;
    info2.erp = infoGlobal.m_erp;
    info2.m_J1linearAxis = rows->m_contactNormal1;
    info2.m_J1angularAxis = rows->m_relpos1CrossNormal;
    info2.m_J2linearAxis = rows->m_contactNormal2;
    info2.m_J2angularAxis = rows->m_relpos2CrossNormal;
    info2.rowskip = sizeof(btSolverConstraint) / sizeof(btScalar);
    info2.m_constraintError = &rows->m_rhs;
    rows->m_cfm = infoGlobal.m_globalCfm;
    info2.m_damping = infoGlobal.m_damping;
    info2.cfm = &rows->m_cfm;
    info2.m_lowerLimit = &rows->m_lowerLimit;
    info2.m_upperLimit = &rows->m_upperLimit;
    info2.m_numIterations = infoGlobal.m_numIterations;
    constraint.getInfo2(&info2);

    // What is the same for every row of the joint, read once.
    const btRigidBody& rigidA = constraint.getRigidBodyA();
    const btRigidBody& rigidB = constraint.getRigidBodyB();
    const btSolverBody& bodyA = m_tmpSolverBodyPool[solverBodyA];
    const btSolverBody& bodyB = m_tmpSolverBodyPool[solverBodyB];
    const btScalar breaking = constraint.getBreakingImpulseThreshold();
    const btMatrix3x3 inertiaA = rigidA.getInvInertiaTensorWorld();
    const btMatrix3x3 inertiaB = rigidB.getInvInertiaTensorWorld();
    const btVector3 angularFactorA = rigidA.getAngularFactor();
    const btVector3 angularFactorB = rigidB.getAngularFactor();
    const btScalar inverseMassA = rigidA.getInvMass();
    const btScalar inverseMassB = rigidB.getInvMass();
    const btVector3 none(0.0f, 0.0f, 0.0f);
    const btVector3 velocityA =
        rigidA.getLinearVelocity() + (bodyA.m_originalBody != nullptr ? bodyA.m_externalForceImpulse : none);
    const btVector3 spinA = rigidA.getAngularVelocity() +
                            (bodyA.m_originalBody != nullptr ? bodyA.m_externalTorqueImpulse : none);
    const btVector3 velocityB =
        rigidB.getLinearVelocity() + (bodyB.m_originalBody != nullptr ? bodyB.m_externalForceImpulse : none);
    const btVector3 spinB = rigidB.getAngularVelocity() +
                            (bodyB.m_originalBody != nullptr ? bodyB.m_externalTorqueImpulse : none);

    for (int j = 0; j < count; ++j) {
        btSolverConstraint& row = rows[j];
        if (row.m_upperLimit >= breaking) {
            row.m_upperLimit = breaking;
        }
        if (row.m_lowerLimit <= -breaking) {
            row.m_lowerLimit = -breaking;
        }
        row.m_originalContactPoint = &constraint;
        // Bullet works each of these out twice a row, once for the impulse it applies and once for
        // the row's effective mass.
        const btVector3 turnA = inertiaA * row.m_relpos1CrossNormal;
        const btVector3 turnB = inertiaB * row.m_relpos2CrossNormal;
        row.m_angularComponentA = turnA * angularFactorA;
        row.m_angularComponentB = turnB * angularFactorB;

        btScalar sum = (row.m_contactNormal1 * inverseMassA).dot(row.m_contactNormal1);
        sum += turnA.dot(row.m_relpos1CrossNormal);
        sum += (row.m_contactNormal2 * inverseMassB).dot(row.m_contactNormal2);
        sum += turnB.dot(row.m_relpos2CrossNormal);
        row.m_jacDiagABInv = btFabs(sum) > SIMD_EPSILON ? 1.0f / sum : 0.0f;

        const btScalar speedA = row.m_contactNormal1.dot(velocityA) + row.m_relpos1CrossNormal.dot(spinA);
        const btScalar speedB = row.m_contactNormal2.dot(velocityB) + row.m_relpos2CrossNormal.dot(spinB);
        const btScalar velocityError = 0.0f - (speedA + speedB) * info2.m_damping;
        // The position error getInfo2 left in m_rhs, and the speed error, as impulses.
        row.m_rhs = row.m_rhs * row.m_jacDiagABInv + velocityError * row.m_jacDiagABInv;
        row.m_appliedImpulse = 0.0f;
    }
}

void WarmStartingSolver::startFrom(btSolverConstraint& row, btScalar impulse) {
    const btScalar start = std::clamp(impulse, row.m_lowerLimit, row.m_upperLimit);
    row.m_appliedImpulse = start;
    // A row that starts from no impulse has nothing to apply.
    if (start == 0.0f) {
        return;
    }
    btSolverBody& bodyA = m_tmpSolverBodyPool[row.m_solverBodyIdA];
    btSolverBody& bodyB = m_tmpSolverBodyPool[row.m_solverBodyIdB];
    bodyA.internalApplyImpulse(row.m_contactNormal1 * bodyA.internalGetInvMass(), row.m_angularComponentA,
                               start);
    bodyB.internalApplyImpulse(row.m_contactNormal2 * bodyB.internalGetInvMass(), row.m_angularComponentB,
                               start);
}

bool WarmStartingSolver::isSlack(const btSolverConstraint& row, SlackRow& slack) const {
    slack.sign = pushSign(row);
    if (slack.sign == 0 || row.m_appliedImpulse != 0.0f || !(row.m_jacDiagABInv > 0.0f)) {
        return false;
    }
    // The part of the speed to correct that the passes do not change while the row waits aside.
    slack.target = targetSpeed(row);
    return pushingSpeed(slack, row) < -kSlackMargin;
}

btScalar WarmStartingSolver::pushingSpeed(const SlackRow& slack, const btSolverConstraint& row) const {
    return slack.sign *
           (slack.target - packed_rows::rowSpeedChange(m_tmpSolverBodyPool[row.m_solverBodyIdA],
                                                       m_tmpSolverBodyPool[row.m_solverBodyIdB], row));
}

int WarmStartingSolver::wakePushingRows() {
    const auto& pool = m_tmpSolverNonContactConstraintPool;
    int woken = 0;
    for (int k = 0; k < m_slackRows.size();) {
        const SlackRow& slack = m_slackRows[k];
        if (pushingSpeed(slack, pool[slack.index]) <= 0.0f) {
            ++k;
            continue;
        }
        m_orderNonContactConstraintPool.push_back(slack.index);
        m_slackRows.swap(k, m_slackRows.size() - 1);
        m_slackRows.pop_back();
        ++woken;
    }
    return woken;
}

btScalar WarmStartingSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                                  btPersistentManifold** manifolds, int numManifolds,
                                                  btTypedConstraint** constraints, int numConstraints,
                                                  const btContactSolverInfo& infoGlobal,
                                                  btIDebugDraw* debugDrawer) {
    // Bullet's pass, with the rows solved by the packed solvers directly. Bullet reaches them
    // through two calls a row; the shuffled and interleaved orders are left to Bullet.
    const btScalar residual =
        (infoGlobal.m_solverMode &
         (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) != 0
            ? btSequentialImpulseConstraintSolver::solveSingleIteration(
                  iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints,
                  infoGlobal, debugDrawer)
            : solvePass(iteration, constraints, numConstraints, infoGlobal);
    // The first pass changes the velocities most: the limits it swung limbs into join the rest.
    if (iteration == 0) {
        wakePushingRows();
    }
    return residual;
}

btScalar WarmStartingSolver::solvePass(int iteration, btTypedConstraint** constraints, int numConstraints,
                                       const btContactSolverInfo& infoGlobal) {
    // Bullet reads a pass's residual (the largest squared speed change of a row) only to end the
    // passes once it is within the threshold. Once past it, it stays past it, so from then on the
    // rows' changes are not squared (nor divided by their effective masses).
    const btScalar threshold = infoGlobal.m_leastSquaresResidualThreshold;
    btScalar residual = 0.0f;
    const auto solve = [&](auto solveRow, const btSolverConstraint& row) {
        const btScalar deltaImpulse =
            solveRow(m_tmpSolverBodyPool[row.m_solverBodyIdA], m_tmpSolverBodyPool[row.m_solverBodyIdB], row);
        if (residual <= threshold) {
            const btScalar change = packed_rows::speedChangeOf(row, deltaImpulse);
            residual = std::max(residual, change * change);
        }
    };
    const auto solveGeneric = [](btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row) {
        return packed_rows::solveRowImpulse<true>(bodyA, bodyB, row);
    };
    const auto solveLowerLimit = [](btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row) {
        return packed_rows::solveRowImpulse<false>(bodyA, bodyB, row);
    };
    for (int j = 0; j < m_orderNonContactConstraintPool.size(); ++j) {
        const btSolverConstraint& row =
            m_tmpSolverNonContactConstraintPool[m_orderNonContactConstraintPool[j]];
        if (iteration < row.m_overrideNumSolverIterations) {
            solve(solveGeneric, row);
        }
    }
    if (iteration >= infoGlobal.m_numIterations) {
        return residual;
    }
    // Only Bullet's cone-twist joint still solves itself outside the rows.
    for (int j = 0; j < numConstraints; ++j) {
        btTypedConstraint& constraint = *constraints[j];
        if (constraint.getConstraintType() == CONETWIST_CONSTRAINT_TYPE && constraint.isEnabled()) {
            btSolverBody& bodyA =
                m_tmpSolverBodyPool[getOrInitSolverBody(constraint.getRigidBodyA(), infoGlobal.m_timeStep)];
            btSolverBody& bodyB =
                m_tmpSolverBodyPool[getOrInitSolverBody(constraint.getRigidBodyB(), infoGlobal.m_timeStep)];
            constraint.solveConstraintObsolete(bodyA, bodyB, infoGlobal.m_timeStep);
        }
    }
    for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j) {
        solve(solveLowerLimit, m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]]);
    }
    // Friction, then rolling friction, bounded by what the contact's normal row pushes.
    for (int j = 0; j < m_tmpSolverContactFrictionConstraintPool.size(); ++j) {
        btSolverConstraint& row = m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
        const btScalar pushed = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (pushed > 0.0f) {
            row.m_lowerLimit = -(row.m_friction * pushed);
            row.m_upperLimit = row.m_friction * pushed;
            solve(solveGeneric, row);
        }
    }
    for (int j = 0; j < m_tmpSolverContactRollingFrictionConstraintPool.size(); ++j) {
        btSolverConstraint& row = m_tmpSolverContactRollingFrictionConstraintPool[j];
        const btScalar pushed = m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
        if (pushed > 0.0f) {
            const btScalar magnitude = std::min(row.m_friction * pushed, row.m_friction);
            row.m_lowerLimit = -magnitude;
            row.m_upperLimit = magnitude;
            solve(solveGeneric, row);
        }
    }
    return residual;
}

btScalar WarmStartingSolver::solveGroupCacheFriendlyIterations(
    btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
    btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& infoGlobal,
    btIDebugDraw* debugDrawer) {
    btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, infoGlobal, debugDrawer);
    // A limit that the later passes swung a limb into: the group is solved again, from where it
    // got to, with that limit's rows in. It happens in a few groups in a hundred.
    if (wakePushingRows() > 0) {
        btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, infoGlobal, debugDrawer);
    }
    m_slackRows.resizeNoInitialize(0);
    return 0.0f;
}

btScalar WarmStartingSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                           const btContactSolverInfo& infoGlobal) {
    for (int k = 0; k < m_tmpSolverNonContactConstraintPool.size(); ++k) {
        const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[k];
        JointImpulses* impulses = impulsesOf(row);
        if (impulses != nullptr && row.m_frictionIndex < impulses->rows) {
            impulses->impulse[row.m_frictionIndex] = row.m_appliedImpulse;
        }
    }
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, infoGlobal);
}

} // namespace engine
