#pragma once

#include <BulletDynamics/ConstraintSolver/btSolverBody.h>
#include <BulletDynamics/ConstraintSolver/btSolverConstraint.h>
#include <cstring>

namespace engine {
// The parts of the row solvers below.
namespace packed_rows {

// Four floats in one register with the compilers' vector extension: SSE on x86, NEON on ARM,
// and plain scalar code where neither is there.
using Float4 = float __attribute__((vector_size(16)));

inline Float4 load(const btVector3& v) {
    Float4 lanes;
    std::memcpy(&lanes, static_cast<const btScalar*>(v), sizeof lanes);
    return lanes;
}

inline void store(btVector3& v, Float4 lanes) {
    std::memcpy(static_cast<btScalar*>(v), &lanes, sizeof lanes);
}

// How fast the row's bodies now move along it, from their velocity changes so far.
inline btScalar rowSpeedChange(const btSolverBody& bodyA, const btSolverBody& bodyB,
                               const btSolverConstraint& row) {
    const Float4 sum = load(row.m_contactNormal1) * load(bodyA.m_deltaLinearVelocity) +
                       load(row.m_relpos1CrossNormal) * load(bodyA.m_deltaAngularVelocity) +
                       load(row.m_contactNormal2) * load(bodyB.m_deltaLinearVelocity) +
                       load(row.m_relpos2CrossNormal) * load(bodyB.m_deltaAngularVelocity);
    // The fourth lane is padding and left out.
    return sum[0] + sum[1] + sum[2];
}

inline void applyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angularComponent,
                         btScalar impulse) {
    if (body.m_originalBody == nullptr) {
        return; // a fixed body: its velocity never changes
    }
    // The impulse in every lane: the factors' padding lanes are zero (Bullet's three-float vectors
    // zero their fourth), so the velocities' padding stays zero too, at one shuffle.
    const Float4 amount = {impulse, impulse, impulse, impulse};
    store(body.m_deltaLinearVelocity, load(body.m_deltaLinearVelocity) + load(normal) * load(body.m_invMass) *
                                                                             load(body.m_linearFactor) *
                                                                             amount);
    store(body.m_deltaAngularVelocity,
          load(body.m_deltaAngularVelocity) + load(angularComponent) * load(body.m_angularFactor) * amount);
}

// Solves the row once and returns the change of its impulse.
template <bool kUpperLimit>
inline btScalar solveRowImpulse(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row) {
    btScalar deltaImpulse =
        row.m_rhs - row.m_appliedImpulse * row.m_cfm - rowSpeedChange(bodyA, bodyB, row) * row.m_jacDiagABInv;
    const btScalar sum = row.m_appliedImpulse + deltaImpulse;
    if (sum < row.m_lowerLimit) {
        deltaImpulse = row.m_lowerLimit - row.m_appliedImpulse;
        row.m_appliedImpulse = row.m_lowerLimit;
    } else if (kUpperLimit && sum > row.m_upperLimit) {
        deltaImpulse = row.m_upperLimit - row.m_appliedImpulse;
        row.m_appliedImpulse = row.m_upperLimit;
    } else {
        row.m_appliedImpulse = sum;
    }
    applyImpulse(bodyA, row.m_contactNormal1, row.m_angularComponentA, deltaImpulse);
    applyImpulse(bodyB, row.m_contactNormal2, row.m_angularComponentB, deltaImpulse);
    return deltaImpulse;
}

// The change of a row's impulse as a change of speed along the row, which Bullet's passes square
// into their residual.
inline btScalar speedChangeOf(const btSolverConstraint& row, btScalar deltaImpulse) {
    return deltaImpulse * (1.0f / row.m_jacDiagABInv);
}

template <bool kUpperLimit>
inline btScalar solveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row) {
    return speedChangeOf(row, solveRowImpulse<kUpperLimit>(bodyA, bodyB, row));
}

} // namespace packed_rows

// One pass over one solver row, as Bullet's scalar reference does it, with each body's linear and
// angular parts handled four floats at a time. Bullet builds its own packed versions only on its
// SIMD path, which its btScalar.h takes on Apple's systems alone; these are its row solvers for
// Bullet's setConstraintRowSolverGeneric and setConstraintRowSolverLowerLimit, and inline here so
// that WarmStartingSolver's own pass solves its rows without a call.
inline btScalar solvePackedRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row) {
    return packed_rows::solveRow<true>(bodyA, bodyB, row);
}

// The same for a row bounded below only (a contact), whatever its upper limit says.
inline btScalar solvePackedRowLowerLimit(btSolverBody& bodyA, btSolverBody& bodyB,
                                         const btSolverConstraint& row) {
    return packed_rows::solveRow<false>(bodyA, bodyB, row);
}

} // namespace engine
