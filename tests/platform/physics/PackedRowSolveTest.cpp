/*
 * Checks the packed constraint-row solver against Bullet's scalar one by handing both the same
 * random input. Each case is two solver bodies and a row, held by value; the solvers write their
 * results into it, so the test copies the case before either one runs. It then compares the
 * returned residual, the accumulated impulse and the velocity changes of both bodies. The fixed
 * seed gives the same sequence of cases each time on a given standard library.
 */
#include "platform/physics/PackedRowSolve.h"

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>
#include <random>

using namespace engine;

namespace {

struct RowCase {
    btSolverBody bodyA;
    btSolverBody bodyB;
    btSolverConstraint row;
};

btVector3 randomVector(std::mt19937& random, float scale) {
    std::uniform_real_distribution<float> value(-scale, scale);
    return btVector3(value(random), value(random), value(random));
}

void randomBody(std::mt19937& random, btSolverBody& body, btRigidBody* original) {
    std::uniform_real_distribution<float> positive(0.1f, 2.0f);
    body.m_deltaLinearVelocity = randomVector(random, 3.0f);
    body.m_deltaAngularVelocity = randomVector(random, 3.0f);
    body.m_linearFactor = btVector3(1.0f, 1.0f, 1.0f);
    // Locks rotation about y on a little under half of the bodies, so a solver that ignored the
    // angular factor would show a difference.
    body.m_angularFactor = btVector3(1.0f, positive(random) > 1.0f ? 1.0f : 0.0f, 1.0f);
    const float inverseMass = positive(random);
    body.m_invMass = btVector3(inverseMass, inverseMass, inverseMass);
    // Bullet applies impulses only to solver bodies that have an original body, so null stands for
    // the fixed world. Such a body still gets random velocities here, and a solver that wrongly
    // changed them would be caught.
    body.m_originalBody = original;
}

RowCase randomCase(std::mt19937& random, btRigidBody* dynamic) {
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    RowCase c;
    randomBody(random, c.bodyA, dynamic);
    // Every fourth row holds a body to the fixed world, whose velocity never changes.
    randomBody(random, c.bodyB, random() % 4 == 0 ? nullptr : dynamic);
    btSolverConstraint& row = c.row;
    row.m_contactNormal1 = randomVector(random, 1.0f);
    row.m_contactNormal2 = -row.m_contactNormal1;
    row.m_relpos1CrossNormal = randomVector(random, 0.5f);
    row.m_relpos2CrossNormal = randomVector(random, 0.5f);
    row.m_angularComponentA = randomVector(random, 2.0f);
    row.m_angularComponentB = randomVector(random, 2.0f);
    row.m_appliedImpulse = value(random);
    // Stays between 0.2 and 1.2, clear of zero and positive, as an inverse diagonal has to be.
    row.m_jacDiagABInv = 0.2f + std::abs(value(random));
    row.m_rhs = 2.0f * value(random);
    row.m_cfm = 0.1f * std::abs(value(random));
    // A third of the rows two-sided and unbounded, a third bounded on both sides, a third contacts.
    switch (random() % 3) {
    case 0:
        row.m_lowerLimit = -SIMD_INFINITY;
        row.m_upperLimit = SIMD_INFINITY;
        break;
    case 1:
        // The starting impulse is drawn from -1 to 1, so about half of these rows begin outside
        // the bounds and the clamp has to bring them back.
        row.m_lowerLimit = -0.5f;
        row.m_upperLimit = 0.5f;
        break;
    default:
        row.m_lowerLimit = 0.0f;
        row.m_upperLimit = SIMD_INFINITY;
        break;
    }
    return c;
}

// The tolerance is absolute near zero and grows with the value: a reference of 9 allows 0.001.
void expectSame(const btVector3& packed, const btVector3& reference, int index) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(packed[axis], reference[axis], 1e-4f * (1.0f + std::abs(reference[axis])))
            << "row " << index;
    }
}

// On a thousand random rows, of every kind the solver meets, the packed passes move the impulses
// and the bodies' velocity changes as Bullet's scalar reference does, to float rounding.
TEST(PackedRowSolveTest, SolvesRowsAsBulletsScalarReferenceDoes) {
    btSequentialImpulseConstraintSolver solver;
    const btSingleConstraintRowSolver generic = solver.getScalarConstraintRowSolverGeneric();
    const btSingleConstraintRowSolver lowerLimit = solver.getScalarConstraintRowSolverLowerLimit();
    btRigidBody dynamic(1.0f, nullptr, nullptr);
    std::mt19937 random(7);
    for (int index = 0; index < 1000; ++index) {
        // The solver is chosen by index and not by the row's limits, so the lower-limit pair also
        // meets rows with a finite upper bound and has to treat them alike.
        const bool contact = index % 2 == 1;
        RowCase packed = randomCase(random, &dynamic);
        RowCase reference = packed;
        const btScalar packedResidual = contact
                                            ? solvePackedRowLowerLimit(packed.bodyA, packed.bodyB, packed.row)
                                            : solvePackedRow(packed.bodyA, packed.bodyB, packed.row);
        const btScalar referenceResidual =
            (contact ? lowerLimit : generic)(reference.bodyA, reference.bodyB, reference.row);
        EXPECT_NEAR(packed.row.m_appliedImpulse, reference.row.m_appliedImpulse, 1e-4f) << "row " << index;
        EXPECT_NEAR(packedResidual, referenceResidual, 1e-3f * (1.0f + std::abs(referenceResidual)))
            << "row " << index;
        expectSame(packed.bodyA.m_deltaLinearVelocity, reference.bodyA.m_deltaLinearVelocity, index);
        expectSame(packed.bodyA.m_deltaAngularVelocity, reference.bodyA.m_deltaAngularVelocity, index);
        expectSame(packed.bodyB.m_deltaLinearVelocity, reference.bodyB.m_deltaLinearVelocity, index);
        expectSame(packed.bodyB.m_deltaAngularVelocity, reference.bodyB.m_deltaAngularVelocity, index);
    }
}

} // namespace
