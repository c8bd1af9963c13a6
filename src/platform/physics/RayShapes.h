#pragma once

#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace engine {

// Ray casts at Bullet's boxes, spheres, capsules and convex hulls whose faces it has worked out,
// solved in closed form. Bullet casts a ray at
// any convex shape as a sweep of a point (a GJK search, some 25,000 instructions a test, good to
// about a centimetre), and nearly every ray the game casts (a fighter's ground check, a bot's look
// ahead) meets only such shapes.
enum class RayShapeResult {
    Unsupported, // not a primitive (or a scaled one): cast with Bullet instead
    Miss,
    Hit,
};

struct RayShapeHit {
    float fraction = 1.0f; // of the way from `from` to `to`
    btVector3 normal;      // in world space, unit length, facing the ray
};

// Whether castRayAtPrimitive solves rays at `shape`: an unscaled box, sphere, capsule, or convex hull
// with its polyhedral features initialised.
bool castsInClosedForm(const btCollisionShape& shape);

// The first point, before `maxFraction`, where the segment from `from` to `to` enters the shape placed
// at `shapeToWorld`. A segment that starts inside the shape misses it, as with Bullet's casts.
RayShapeResult castRayAtPrimitive(const btCollisionShape& shape, const btTransform& shapeToWorld,
                                  const btVector3& from, const btVector3& to, float maxFraction,
                                  RayShapeHit& hit);

} // namespace engine
