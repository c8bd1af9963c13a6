#pragma once

#include "platform/physics/JointImpulses.h"

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine {

// Bullet's sequential-impulse solver, warm-starting joint rows the way it already warm-starts
// contacts: each row starts from the impulse it ended the last step with (scaled by the solver
// info's warm-starting factor and kept within the row's bounds this step). A chain of driven limbs
// then converges in far fewer passes, because every pass no longer rebuilds the impulse that holds
// a standing fighter up from nothing.
//
// It also leaves out of the passes the joint limit rows that are too far from pushing to matter,
// most of a fighter's limit rows in most steps, and brings each back in as soon as a pass swings
// its limb towards the limit (re-solving the group if that happens only after the last pass).
class WarmStartingSolver final : public btSequentialImpulseConstraintSolver {
public:
    // Lets the solver start `constraint`'s rows from `impulses` (which must outlive it) and keep
    // them there. Other constraints start from zero, as with Bullet's own solver.
    static void warmStart(btTypedConstraint& constraint, JointImpulses& impulses);

protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& infoGlobal,
                                          btIDebugDraw* debugDrawer) override;
    void convertJoints(btTypedConstraint** constraints, int numConstraints,
                       const btContactSolverInfo& infoGlobal) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& infoGlobal, btIDebugDraw* debugDrawer) override;
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies,
                                               btPersistentManifold** manifolds, int numManifolds,
                                               btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& infoGlobal,
                                               btIDebugDraw* debugDrawer) override;
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& infoGlobal) override;

private:
    // Bullet's own lay-out of the joints' rows (buildJacobian, getInfo1, getInfo2 and each row's
    // effective mass and target), to the bit; what Bullet works out twice a row, or once a row for
    // what is the same for a whole joint, is worked out once.
    void layOutJointRows(btTypedConstraint** constraints, int numConstraints,
                         const btContactSolverInfo& infoGlobal);
    void setUpJointRows(btSolverConstraint* rows, int count, btTypedConstraint& constraint, int solverBodyA,
                        int solverBodyB, const btContactSolverInfo& infoGlobal);
    // Starts `row` from `impulse`, kept within the row's bounds, and applies it to its bodies.
    void startFrom(btSolverConstraint& row, btScalar impulse);
    // A limit row left out of the passes: its place in the pool, the way it pushes (+1, -1) and
    // the speed it would correct before the bodies' velocities change.
    struct SlackRow {
        int index = 0;
        int sign = 0;
        btScalar target = 0.0f;
    };
    // Whether `row` is a limit row that starts this step with no impulse and is too far from
    // pushing for any pass of the step to make it push; fills in `slack` but its index.
    bool isSlack(const btSolverConstraint& row, SlackRow& slack) const;
    // The speed at which the slack `row` would now push along its way (above zero: it pushes).
    btScalar pushingSpeed(const SlackRow& slack, const btSolverConstraint& row) const;

    // One pass over the group's rows in Bullet's order (its default, unshuffled one), with the packed
    // row solvers called directly; returns the largest squared change, as Bullet's pass does.
    btScalar solvePass(int iteration, btTypedConstraint** constraints, int numConstraints,
                       const btContactSolverInfo& infoGlobal);
    // Moves the slack rows that would now push into the solve; returns how many.
    int wakePushingRows();

    btAlignedObjectArray<SlackRow> m_slackRows; // this step's slack limit rows, by place
};

} // namespace engine
