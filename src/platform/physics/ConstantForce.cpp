/*
 * Keeps the component registered with the physics world from enabling until it is disabled or
 * destroyed.
 */
#include "platform/physics/ConstantForce.h"

#include "platform/physics/PhysicsWorld.h"

namespace engine {

// m_world stays null, so a copy is registered only by its own OnEnable.
ConstantForce::ConstantForce(const ConstantForce& other)
    : Component(other), force(other.force), torque(other.torque) {}

ConstantForce::~ConstantForce() {
    if (m_world != nullptr) {
        m_world->removeConstantForce(*this);
    }
}

void ConstantForce::OnEnable() {
    m_world = &PhysicsWorld::current();
    m_world->addConstantForce(*this);
}

void ConstantForce::OnDisable() {
    if (m_world != nullptr) {
        m_world->removeConstantForce(*this);
        // Keeps the destructor from removing it again.
        m_world = nullptr;
    }
}

} // namespace engine
