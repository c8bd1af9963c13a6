#include "platform/physics/RayShapes.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <utility>

using namespace engine;

namespace {

// What Bullet's own cast makes of the segment against the shape.
struct BulletCast {
    bool hit = false;
    float fraction = 1.0f;
    btVector3 normal{0.0f, 0.0f, 0.0f};
};

BulletCast castWithBullet(btCollisionShape& shape, const btTransform& placement, const btVector3& from,
                          const btVector3& to) {
    btCollisionObject object;
    object.setCollisionShape(&shape);
    object.setWorldTransform(placement);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    btTransform fromTransform(btQuaternion::getIdentity(), from);
    btTransform toTransform(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(fromTransform, toTransform, &object, &shape, placement, result);
    return {result.hasHit(), result.m_closestHitFraction, result.m_hitNormalWorld.normalized()};
}

struct ShapeCase {
    const char* name;
    std::shared_ptr<btConvexInternalShape> shape;
    float reach; // no point of the shape lies further from its centre
};

// Signed distance of a point in the shape's frame from its surface, and the outward normal there.
std::pair<float, btVector3> surfaceAt(const btCollisionShape& shape, const btVector3& local) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        int axis = 0;
        float most = -1e9f;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(local[i]) - half[i] > most) {
                most = std::abs(local[i]) - half[i];
                axis = i;
            }
        }
        btVector3 normal(0.0f, 0.0f, 0.0f);
        normal[axis] = local[axis] > 0.0f ? 1.0f : -1.0f;
        return {most, normal};
    }
    case SPHERE_SHAPE_PROXYTYPE:
        return {local.length() - static_cast<const btSphereShape&>(shape).getRadius(), local.normalized()};
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
        const auto& hull = static_cast<const btConvexHullShape&>(shape);
        float most = -1e9f;
        btVector3 normal;
        for (int face = 0; face < hull.getConvexPolyhedron()->m_faces.size(); ++face) {
            const btScalar* plane = hull.getConvexPolyhedron()->m_faces[face].m_plane;
            const btVector3 outward(plane[0], plane[1], plane[2]);
            const float height = outward.dot(local) + plane[3] - hull.getMargin();
            if (height > most) {
                most = height;
                normal = outward;
            }
        }
        return {most, normal};
    }
    default: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        btVector3 onAxis(0.0f, 0.0f, 0.0f);
        onAxis[capsule.getUpAxis()] =
            std::clamp(local[capsule.getUpAxis()], -capsule.getHalfHeight(), capsule.getHalfHeight());
        return {(local - onAxis).length() - capsule.getRadius(), (local - onAxis).normalized()};
    }
    }
}

// Segments at random placements of each primitive: aimed through a point near its centre, passing
// well clear of it, or starting inside it. The closed-form casts find the exact entry point and the
// surface's normal there, and agree with Bullet's own casts on what is hit, within Bullet's
// tolerance (its point casts stop a centimetre or so short, more near a box's edges).
// A prism over a polygon of `corners` corners round the origin (every other one pulled in when
// `uneven`), with its faces worked out as the static hulls of the arenas have them.
std::shared_ptr<btConvexHullShape> prism(int corners, float radius, float halfHeight, bool uneven) {
    auto hull = std::make_shared<btConvexHullShape>();
    for (int corner = 0; corner < corners; ++corner) {
        const float angle = 6.2831853f * static_cast<float>(corner) / static_cast<float>(corners);
        const float r = uneven && corner % 2 == 1 ? 0.7f * radius : radius;
        for (const float y : {-halfHeight, halfHeight}) {
            hull->addPoint(btVector3(r * std::cos(angle), y, r * std::sin(angle)), false);
        }
    }
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    hull->initializePolyhedralFeatures();
    return hull;
}

TEST(RayShapesTest, PrimitivesCastInClosedFormAsBulletCastsThem) {
    const ShapeCase cases[] = {
        {"hexagonal prism", prism(6, 1.2f, 0.3f, false), 1.3f},
        {"uneven octagonal prism", prism(8, 0.8f, 0.5f, true), 1.0f},
        {"box", std::make_shared<btBoxShape>(btVector3(0.5f, 0.2f, 1.5f)), 1.6f},
        {"sphere", std::make_shared<btSphereShape>(0.4f), 0.4f},
        {"capsule X", std::make_shared<btCapsuleShapeX>(0.15f, 0.6f), 0.45f},
        {"capsule Y", std::make_shared<btCapsuleShape>(0.3f, 1.0f), 0.8f},
        {"capsule Z", std::make_shared<btCapsuleShapeZ>(0.1f, 0.3f), 0.25f},
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto randomVector = [&] { return btVector3(unit(random), unit(random), unit(random)); };
    for (const ShapeCase& shape : cases) {
        SCOPED_TRACE(shape.name);
        int hits = 0;
        for (int trial = 0; trial < 300; ++trial) {
            const btTransform placement(btQuaternion(randomVector().normalized(), 3.0f * unit(random)),
                                        3.0f * randomVector());
            const btVector3 centre = placement.getOrigin();
            const btVector3 outside = randomVector().normalized();
            const float away = shape.reach + 1.0f + unit(random) * unit(random);
            btVector3 start;
            btVector3 to;
            switch (trial % 3) {
            case 0: // through a point near the centre
                start = centre + outside * away;
                to = start + (centre + randomVector() * 0.05f - start) * 2.0f;
                break;
            case 1: { // along the same line, moved well to the side
                const btVector3 side = outside.cross(randomVector()).normalized() * (shape.reach + 0.3f);
                start = centre + outside * away + side;
                to = start - outside * (2.0f * away);
                break;
            }
            default: // from inside outwards
                start = centre + randomVector() * 0.02f;
                to = start + outside * (shape.reach + 2.0f);
                break;
            }
            const BulletCast bullet = castWithBullet(*shape.shape, placement, start, to);
            RayShapeHit hit;
            const RayShapeResult result = castRayAtPrimitive(*shape.shape, placement, start, to, 1.0f, hit);
            ASSERT_NE(result, RayShapeResult::Unsupported);
            ASSERT_EQ(result == RayShapeResult::Hit, bullet.hit) << "trial " << trial;
            ASSERT_EQ(bullet.hit, trial % 3 == 0) << "trial " << trial;
            if (!bullet.hit) {
                continue;
            }
            ++hits;
            const btVector3 ray = to - start;
            const btVector3 local = placement.inverse()(start + ray * hit.fraction);
            const auto [distance, normal] = surfaceAt(*shape.shape, local);
            EXPECT_NEAR(distance, 0.0f, 1e-4f) << "trial " << trial << ": the point lies on the surface";
            EXPECT_GT((placement.getBasis() * normal).dot(hit.normal), 0.999f) << "trial " << trial;
            EXPECT_GT(
                surfaceAt(*shape.shape, placement.inverse()(start + ray * (hit.fraction - 0.001f))).first,
                0.0f)
                << "trial " << trial << ": nothing of the shape comes before it";
            EXPECT_NEAR(hit.fraction * ray.length(), bullet.fraction * ray.length(), 0.05f)
                << "trial " << trial;
        }
        EXPECT_EQ(hits, 100) << "every aimed ray hits";
    }
}

TEST(RayShapesTest, AShapeBeyondTheFractionLeftOrScaledIsMissedOrLeftToBullet) {
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    const btTransform placement(btQuaternion::getIdentity(), btVector3(5.0f, 0.0f, 0.0f));
    RayShapeHit hit;
    // The box's face is 4.5 of the segment's 10 from the start.
    EXPECT_EQ(castRayAtPrimitive(box, placement, btVector3(0, 0, 0), btVector3(10, 0, 0), 1.0f, hit),
              RayShapeResult::Hit);
    EXPECT_NEAR(hit.fraction, 0.45f, 1e-5f);
    EXPECT_EQ(castRayAtPrimitive(box, placement, btVector3(0, 0, 0), btVector3(10, 0, 0), 0.4f, hit),
              RayShapeResult::Miss);
    box.setLocalScaling(btVector3(2.0f, 1.0f, 1.0f));
    EXPECT_EQ(castRayAtPrimitive(box, placement, btVector3(0, 0, 0), btVector3(10, 0, 0), 1.0f, hit),
              RayShapeResult::Unsupported);
}

} // namespace
