/*
 * Finds where a segment enters a box, sphere, capsule or convex hull by solving for the point
 * directly. castRayAtPrimitive turns away what castsInClosedForm refuses, moves the segment into
 * the shape's frame and hands it to the solver for its type. There the ray is p + t d with d the
 * whole segment, not a unit vector, so t is already the fraction handed back. Outputs are written
 * only on a hit.
 */
#include "platform/physics/RayShapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A direction component, closing rate or squared length below this counts as zero, so that nothing
// is divided by it.
constexpr btScalar kParallel = 1e-12f;

// Slabs of a box of half extents `half` round the origin; the ray is p + t d in the box's frame.
RayShapeResult castAtBox(const btVector3& half, const btVector3& p, const btVector3& d, float maxFraction,
                         float& fraction, btVector3& normal) {
    if (std::abs(p.x()) <= half.x() && std::abs(p.y()) <= half.y() && std::abs(p.z()) <= half.z()) {
        return RayShapeResult::Miss;
    }
    btScalar enter = 0.0f;
    btScalar leave = maxFraction;
    int enterAxis = -1;
    btScalar enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < kParallel) {
            if (std::abs(p[axis]) > half[axis]) {
                return RayShapeResult::Miss;
            }
            continue;
        }
        // Fractions at which the ray meets the slab's first and second plane, whichever way it
        // runs. With half 1, p -3 and d 4 on this axis, near is (-1 + 3) / 4 = 0.5 and far is (1 +
        // 3) / 4 = 1.
        const btScalar near = (-std::copysign(half[axis], d[axis]) - p[axis]) / d[axis];
        const btScalar far = (std::copysign(half[axis], d[axis]) - p[axis]) / d[axis];
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSign = d[axis] > 0.0f ? -1.0f : 1.0f;
        }
        leave = std::min(leave, far);
        // The ray is in the box only while it is in all three slabs, from the latest entry to the
        // earliest exit. As leave starts at maxFraction, a box beyond that ends here too.
        if (enter > leave) {
            return RayShapeResult::Miss;
        }
    }
    if (enterAxis < 0) {
        return RayShapeResult::Miss;
    }
    fraction = enter;
    normal.setZero();
    normal[enterAxis] = enterSign;
    return RayShapeResult::Hit;
}

// The smaller root t >= 0 of |m + t d|^2 = r^2 (a sphere of radius r centred where m is measured
// from), if any before `best`.
bool castAtSphere(const btVector3& m, const btVector3& d, btScalar radius, btScalar& best) {
    // Terms of a t² + 2b t + c = 0. With m (-3, 0, 0), d (4, 0, 0) and radius 1, a is 16, b is
    // -12, c is 8 and the discriminant 16, so t = (12 - 4) / 16 = 0.5.
    const btScalar a = d.length2();
    const btScalar b = m.dot(d);
    const btScalar c = m.length2() - radius * radius;
    const btScalar discriminant = b * b - a * c;
    // a is near zero for an empty segment, and in the capsule's side test for a ray along the
    // axis.
    if (a < kParallel || discriminant < 0.0f) {
        return false;
    }
    const btScalar t = (-b - std::sqrt(discriminant)) / a;
    // A negative smaller root means the sphere lies behind the start or holds it. A false return
    // leaves best alone, which castAtCapsule relies on between its tests.
    if (t < 0.0f || t >= best) {
        return false;
    }
    best = t;
    return true;
}

// A capsule along `up` of `halfHeight` between its caps' centres and `radius`, round the origin.
RayShapeResult castAtCapsule(int up, btScalar halfHeight, btScalar radius, const btVector3& p,
                             const btVector3& d, float maxFraction, float& fraction, btVector3& normal) {
    btVector3 axis(0.0f, 0.0f, 0.0f);
    axis[up] = 1.0f;
    const btScalar along = std::clamp(p[up], -halfHeight, halfHeight);
    if ((p - axis * along).length2() <= radius * radius) {
        return RayShapeResult::Miss;
    }
    btScalar best = maxFraction;
    btVector3 hitNormal;
    bool hit = false;
    // The side: the infinite cylinder, kept where it lies between the caps.
    const btVector3 pSide = p - axis * p[up];
    const btVector3 dSide = d - axis * d[up];
    // Kept apart from best: a hit on the infinite cylinder beyond the caps must not shorten the
    // search for the caps.
    btScalar side = best;
    if (castAtSphere(pSide, dSide, radius, side)) {
        const btScalar height = p[up] + side * d[up];
        if (std::abs(height) <= halfHeight) {
            best = side;
            hitNormal = (pSide + dSide * side) / radius;
            hit = true;
        }
    }
    // Each cap is tested as a whole sphere. The half hidden in the side needs no special case,
    // because a ray from outside meets the capsule's real surface first and best keeps the nearest
    // hit.
    for (const btScalar cap : {-halfHeight, halfHeight}) {
        const btVector3 centre = axis * cap;
        if (castAtSphere(p - centre, d, radius, best)) {
            hitNormal = (p + d * best - centre) / radius;
            hit = true;
        }
    }
    if (!hit) {
        return RayShapeResult::Miss;
    }
    fraction = best;
    normal = hitNormal;
    return RayShapeResult::Hit;
}

// A convex polyhedron given by its faces' outward planes, grown by `margin` as Bullet grows it for
// collisions and casts (sharp-edged where Bullet rounds the edges off, by less than the margin).
RayShapeResult castAtPolyhedron(const btConvexPolyhedron& polyhedron, btScalar margin, const btVector3& p,
                                const btVector3& d, float maxFraction, float& fraction, btVector3& normal) {
    btScalar enter = 0.0f;
    btScalar leave = maxFraction;
    int enterFace = -1;
    bool inside = true;
    for (int face = 0; face < polyhedron.m_faces.size(); ++face) {
        const btScalar* plane = polyhedron.m_faces[face].m_plane;
        const btVector3 outward(plane[0], plane[1], plane[2]);
        // Signed distance of the start from the face moved out by the margin; closing is how much
        // it changes over the whole segment. A height of 2 with closing -4 meets the plane at t =
        // 0.5.
        const btScalar height = outward.dot(p) + plane[3] - margin;
        const btScalar closing = outward.dot(d);
        inside = inside && height <= 0.0f;
        if (std::abs(closing) < kParallel) {
            if (height > 0.0f) {
                return RayShapeResult::Miss;
            }
            continue;
        }
        const btScalar t = -height / closing;
        // A face the ray runs against can only let it in, any other only let it out, so the last
        // entry has to come before the first exit.
        if (closing < 0.0f) {
            if (t > enter) {
                enter = t;
                enterFace = face;
            }
        } else {
            leave = std::min(leave, t);
        }
        if (enter > leave) {
            return RayShapeResult::Miss;
        }
    }
    if (inside || enterFace < 0) {
        return RayShapeResult::Miss;
    }
    const btScalar* plane = polyhedron.m_faces[enterFace].m_plane;
    fraction = enter;
    normal = btVector3(plane[0], plane[1], plane[2]);
    return RayShapeResult::Hit;
}

} // namespace

bool castsInClosedForm(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    // The type test has to come first, since it is what makes the cast to btConvexHullShape valid.
    const bool hullWithFaces = type == CONVEX_HULL_SHAPE_PROXYTYPE &&
                               static_cast<const btConvexHullShape&>(shape).getConvexPolyhedron() != nullptr;
    return (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
            type == CAPSULE_SHAPE_PROXYTYPE || hullWithFaces) &&
           shape.getLocalScaling() == btVector3(1.0f, 1.0f, 1.0f);
}

RayShapeResult castRayAtPrimitive(const btCollisionShape& shape, const btTransform& shapeToWorld,
                                  const btVector3& from, const btVector3& to, float maxFraction,
                                  RayShapeHit& hit) {
    if (!castsInClosedForm(shape)) {
        return RayShapeResult::Unsupported;
    }
    const btTransform toShape = shapeToWorld.inverse();
    // The transform is taken as rotation and offset only, so a fraction along the segment means
    // the same in both frames.
    const btVector3 p = toShape(from);
    const btVector3 d = toShape(to) - p;
    float fraction = 1.0f;
    btVector3 normal;
    RayShapeResult result = RayShapeResult::Unsupported;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        result = castAtBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), p, d,
                           maxFraction, fraction, normal);
        break;
    case SPHERE_SHAPE_PROXYTYPE: {
        btScalar best = maxFraction;
        const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
        // The sphere's inside test sits here because castAtSphere also serves the capsule, which
        // has a test of its own.
        if (p.length2() <= radius * radius || !castAtSphere(p, d, radius, best)) {
            return RayShapeResult::Miss;
        }
        fraction = best;
        normal = (p + d * best) / radius;
        result = RayShapeResult::Hit;
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        result = castAtCapsule(capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius(), p, d,
                               maxFraction, fraction, normal);
        break;
    }
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
        const auto& hull = static_cast<const btConvexHullShape&>(shape);
        result = castAtPolyhedron(*hull.getConvexPolyhedron(), hull.getMargin(), p, d, maxFraction, fraction,
                                  normal);
        break;
    }
    default:
        return RayShapeResult::Unsupported;
    }
    if (result == RayShapeResult::Hit) {
        hit.fraction = fraction;
        hit.normal = (shapeToWorld.getBasis() * normal).normalized();
    }
    return result;
}

} // namespace engine
