#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine {

// Bullet's discrete world. A fast body's speculative contact is placed from the motion the step's
// prediction has already integrated, where Bullet integrates it a second time. And two changes to
// how bodies move once the step is solved:
// - each body's angular speed limit is applied between solving and moving, so that it bounds how
//   far the body turns in a step and not only the speed it keeps;
// - a fast body's swept test (continuous collision) stops it only at what it closes on: Bullet
//   measures the approach by the body's own motion alone, so a falling ragdoll's limbs, all
//   moving at the same speed, stopped each other every step and hung in the air while their
//   speed grew. The game never turns on Bullet's speculative contact restitution, which the
//   base step also applies here.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    // Bullet's speculative contact for a fast body: where its swept sphere would meet what it moves
    // towards, so that the solver slows it before it gets there.
    void addPredictiveContact(btRigidBody& body);
    // Moves `body` by `timeStep`, or as far as its swept sphere goes before it closes on something.
    void moveBody(btRigidBody& body, btScalar timeStep);
};

} // namespace engine
