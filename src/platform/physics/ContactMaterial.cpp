/*
 * Finds friction and bounciness per collider, so parts of one body can differ, and blends them for
 * a touching pair.
 */
#include "platform/physics/ContactMaterial.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsQueries.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

ContactMaterial contactMaterialOf(const btCollisionObject& object, int childIndex) {
    const Collider* collider =
        PhysicsQueries::colliderOf(&object, object.getUserIndex() == kBodyObject ? childIndex : -1);
    // Without a collider, the values set on the Bullet object itself count.
    return collider != nullptr ? ContactMaterial{collider->friction(), collider->restitution()}
                               : ContactMaterial{object.getFriction(), object.getRestitution()};
}

// Frictions of 0.2 and 0.6 give 0.4, in either order.
ContactMaterial combinedMaterial(const ContactMaterial& a, const ContactMaterial& b) {
    return {0.5f * (a.friction + b.friction), 0.5f * (a.restitution + b.restitution)};
}

} // namespace engine
