#include "platform/physics/PackedRowSolve.h"

#include <cstring>

namespace engine {
namespace {

// Four floats in one register with the compilers' vector extension: SSE on x86, NEON on ARM,
// and plain scalar code where neither is there.
using Float4 = float __attribute__((vector_size(16)));

Float4 load(const btVector3& v) {
    Float4 lanes;
    std::memcpy(&lanes, static_cast<const btScalar*>(v), sizeof lanes);
    return lanes;
}

void store(btVector3& v, Float4 lanes) {
    std::memcpy(static_cast<btScalar*>(v), &lanes, sizeof lanes);
}

// How fast the row's bodies now move along it, from their velocity changes so far.
btScalar rowSpeedChange(const btSolverBody& bodyA, const btSolverBody& bodyB, const btSolverConstraint& row) {
    const Float4 sum = load(row.m_contactNormal1) * load(bodyA.m_deltaLinearVelocity) +
                       load(row.m_relpos1CrossNormal) * load(bodyA.m_deltaAngularVelocity) +
                       load(row.m_contactNormal2) * load(bodyB.m_deltaLinearVelocity) +
                       load(row.m_relpos2CrossNormal) * load(bodyB.m_deltaAngularVelocity);
    // The fourth lane is padding and left out.
    return sum[0] + sum[1] + sum[2];
}

void applyImpulse(btSolverBody& body, const btVector3& normal, const btVector3& angularComponent,
                  btScalar impulse) {
    if (body.m_originalBody == nullptr) {
        return; // a fixed body: its velocity never changes
    }
    const Float4 amount = {impulse, impulse, impulse, 0.0f};
    store(body.m_deltaLinearVelocity, load(body.m_deltaLinearVelocity) + load(normal) * load(body.m_invMass) *
                                                                             load(body.m_linearFactor) *
                                                                             amount);
    store(body.m_deltaAngularVelocity,
          load(body.m_deltaAngularVelocity) + load(angularComponent) * load(body.m_angularFactor) * amount);
}

template <bool kUpperLimit>
btScalar solveRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row) {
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
    return deltaImpulse * (1.0f / row.m_jacDiagABInv);
}

} // namespace

btScalar solvePackedRow(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row) {
    return solveRow<true>(bodyA, bodyB, row);
}

btScalar solvePackedRowLowerLimit(btSolverBody& bodyA, btSolverBody& bodyB, const btSolverConstraint& row) {
    return solveRow<false>(bodyA, bodyB, row);
}

} // namespace engine
