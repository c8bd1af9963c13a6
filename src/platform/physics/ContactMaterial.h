#pragma once

class btCollisionObject;

namespace engine {

// What two touching colliders meet with: friction and bounciness.
struct ContactMaterial {
    float friction = 0.0f;
    float restitution = 0.0f;
};

// The material of the collider of `object` that a contact touches: for a body, its collider at
// `childIndex` (-1 for a body whose shape is that collider's); for anything else its own.
ContactMaterial contactMaterialOf(const btCollisionObject& object, int childIndex);

// Touching colliders meet with the average of their friction and of their bounciness, as the usual
// game engines' default combine does, rather than Bullet's product.
ContactMaterial combinedMaterial(const ContactMaterial& a, const ContactMaterial& b);

} // namespace engine
