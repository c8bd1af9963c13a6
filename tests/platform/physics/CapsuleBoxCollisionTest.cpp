/*
 * Tests the closed-form collision between a capsule and a box at three levels. The nearest points
 * of a segment and a box are compared with dense sampling, the resulting contacts with those of
 * Bullet's default configuration, and the whole is then run in the engine with capsules dropped on
 * a turned box. The random trials use fixed seeds and report their trial number, so a failure can
 * be run again.
 */
#include "platform/physics/CapsuleBoxCollision.h"

#include "PhysicsTestScene.h"
#include "platform/physics/CollisionConfiguration.h"
#include "platform/scene/Engine.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <gtest/gtest.h>
#include <memory>
#include <random>

using namespace physics_test;

namespace {

// The distribution is made anew for each call and keeps no state, so the numbers depend only on
// the generator and the order of the calls.
float between(std::mt19937& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

// Braces evaluate their elements from left to right, so x, y and z are drawn in a fixed order.
btVector3 inCube(std::mt19937& random, float reach) {
    return {between(random, -reach, reach), between(random, -reach, reach), between(random, -reach, reach)};
}

// Four random components scaled to unit length. A quaternion shorter than 0.01 is too small to
// normalize reliably and becomes the identity.
btQuaternion anyTurn(std::mt19937& random) {
    btQuaternion turn(between(random, -1.0f, 1.0f), between(random, -1.0f, 1.0f),
                      between(random, -1.0f, 1.0f), between(random, -1.0f, 1.0f));
    return turn.length2() < 1e-4f ? btQuaternion::getIdentity() : turn.normalized();
}

TEST(CapsuleBoxCollisionTest, TheClosestPointsOfASegmentAndABoxAreTheNearestPairOnThem) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 2000; ++trial) {
        const btVector3 half(between(random, 0.05f, 2.0f), between(random, 0.05f, 2.0f),
                             between(random, 0.05f, 2.0f));
        const btVector3 a = inCube(random, 3.0f);
        // Every fifth segment parallel to an axis, where the distance is level along it.
        btVector3 b = trial % 5 == 0 ? a : inCube(random, 3.0f);
        if (trial % 5 == 0) {
            // Trials 0, 5 and 10 change axes 0, 2 and 1, so the parallel segments go through all
            // three directions. The offset may also come out close to zero, which gives a segment
            // that is almost a point.
            b[trial % 3] += between(random, -2.0f, 2.0f);
        }
        const engine::SegmentBoxClosest closest = engine::closestSegmentBox(a, b, half);

        // By brute force: the box's nearest point to many points along the segment.
        btScalar least = BT_LARGE_FLOAT;
        for (int i = 0; i <= 4000; ++i) {
            const btVector3 p = a + (b - a) * (static_cast<float>(i) / 4000.0f);
            // Clamping each coordinate to the half extents gives the nearest point of a box
            // centred on the origin; a point inside stays where it is, at distance zero.
            const btVector3 q(std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
                              std::clamp(p.z(), -half.z(), half.z()));
            least = std::min(least, (p - q).length());
        }
        const btScalar distance = btSqrt(closest.distanceSquared);
        // No sample may be nearer than the closed-form answer, apart from rounding.
        ASSERT_LE(distance, least + 1e-5f) << "trial " << trial;
        // The samples can miss the true nearest point by half their spacing, 1/8000 of the length,
        // so they read too far by at most that much. The factor 2e-3 is well above it.
        ASSERT_GE(distance, least - 2e-3f * (b - a).length() - 1e-5f) << "trial " << trial;
        // The distance and the two points are returned separately, so they have to agree with each
        // other.
        ASSERT_NEAR((closest.onSegment - closest.onBox).length(), distance, 1e-5f);
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_LE(std::abs(closest.onBox[axis]), half[axis] + 1e-6f);
        }
        // On the segment: as far from both ends as they are apart.
        ASSERT_NEAR((closest.onSegment - a).length() + (closest.onSegment - b).length(), (b - a).length(),
                    1e-4f);
    }
}

// A capsule and a box on their own, for one collision configuration.
struct Pair {
    // The parameter hides the member of the same name and is empty after the move, hence
    // this->configuration for the dispatcher and the world.
    explicit Pair(std::unique_ptr<btDefaultCollisionConfiguration> configuration)
        : configuration(std::move(configuration)), dispatcher(this->configuration.get()),
          world(&dispatcher, &broadphase, this->configuration.get()) {}

    // Declared first because the dispatcher and the world keep using it: it is built before them
    // and destroyed after them.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
};

struct Contact {
    int count = 0;
    // Points from the box toward the capsule, whichever of the two Bullet took as its first body.
    btVector3 normalOnBox{0.0f, 0.0f, 0.0f};
    // Negative when the shapes overlap.
    btScalar distance = 0.0f;
    // Whether the pair was handled by CapsuleBoxAlgorithm and not by one of Bullet's own
    // algorithms.
    bool closedForm = false;
};

// The contact a fresh pair's first test finds between a capsule and a box, in either order.
Contact contactOf(std::unique_ptr<btDefaultCollisionConfiguration> configuration,
                  btCapsuleShape& capsuleShape, const btTransform& capsulePose, btBoxShape& boxShape,
                  const btTransform& boxPose, bool boxFirst) {
    Pair pair(std::move(configuration));
    btCollisionObject capsule;
    capsule.setCollisionShape(&capsuleShape);
    capsule.setWorldTransform(capsulePose);
    btCollisionObject box;
    box.setCollisionShape(&boxShape);
    box.setWorldTransform(boxPose);
    // The order of adding sets the order of the bodies in the pair, so that both orders can be
    // tested.
    pair.world.addCollisionObject(boxFirst ? &box : &capsule);
    pair.world.addCollisionObject(boxFirst ? &capsule : &box);
    pair.world.performDiscreteCollisionDetection();

    Contact contact;
    // With no manifold, or an empty one, the contact keeps its defaults and a count of zero.
    if (pair.dispatcher.getNumManifolds() == 1) {
        const btPersistentManifold& manifold = *pair.dispatcher.getManifoldByIndexInternal(0);
        contact.count = manifold.getNumContacts();
        if (contact.count > 0) {
            const btManifoldPoint& point = manifold.getContactPoint(0);
            // The normal lies on the manifold's second body.
            contact.normalOnBox =
                manifold.getBody1() == &box ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            contact.distance = point.getDistance();
        }
    }
    // Has to be read before the objects are removed, since their removal also drops the pair and
    // its algorithm.
    btBroadphasePairArray& pairs = pair.world.getPairCache()->getOverlappingPairArray();
    contact.closedForm =
        pairs.size() == 1 && dynamic_cast<engine::CapsuleBoxAlgorithm*>(pairs[0].m_algorithm) != nullptr;
    // The two objects are destroyed before pair, so the world has to let go of them first or it
    // would be left with dangling pointers.
    pair.world.removeCollisionObject(&capsule);
    pair.world.removeCollisionObject(&box);
    return contact;
}

TEST(CapsuleBoxCollisionTest, ContactsMatchBulletsGjkInEitherOrderAndWhenTheCoresMeet) {
    std::mt19937 random(11);
    int compared = 0;
    int deep = 0;
    for (int trial = 0; trial < 600; ++trial) {
        const btVector3 half(between(random, 0.1f, 3.0f), between(random, 0.1f, 3.0f),
                             between(random, 0.1f, 3.0f));
        btBoxShape boxShape(half);
        // A margin of at most a quarter of the thinnest half extent keeps a solid core within the
        // box: a half extent of 0.1 gets 0.025 instead of 0.04.
        boxShape.setMargin(std::min(0.04f, 0.25f * half.minAxis()));
        const btScalar radius = between(random, 0.04f, 0.2f);
        btCapsuleShape capsuleShape(radius, between(random, 0.0f, 0.8f));
        const btTransform boxPose(anyTurn(random), inCube(random, 5.0f));

        // The capsule's centre near a point of the box's surface: a little off it, on it, or sunk
        // past its core (one trial in six).
        btVector3 onSurface = inCube(random, 1.0f) * half;
        const int face = trial % 3;
        // Moves the point, so far somewhere inside the box, onto one face. Trial modulo 3 picks
        // the axis and modulo 2 the side, so six trials in a row visit all six faces.
        onSurface[face] = (trial % 2 == 0 ? 1.0f : -1.0f) * half[face];
        btVector3 outward(0.0f, 0.0f, 0.0f);
        outward[face] = trial % 2 == 0 ? 1.0f : -1.0f;
        const bool sunk = trial % 6 == 5;
        // When sunk, radius + gap is -0.1, so the capsule's centre lies 0.1 m below the face,
        // deeper than the box's margin of at most 0.04 m.
        const btScalar gap = sunk ? -radius - 0.1f : between(random, -0.05f, 0.01f);
        const btTransform capsulePose(anyTurn(random), boxPose(onSurface + outward * (radius + gap)));

        // Sunk trials see both orders too: trial 5 adds the box first and trial 11 the capsule.
        const bool boxFirst = trial % 4 < 2;
        // Both calls get the same shapes and poses, so the collision configuration is the only
        // difference between the two contacts.
        const Contact gjk = contactOf(std::make_unique<btDefaultCollisionConfiguration>(), capsuleShape,
                                      capsulePose, boxShape, boxPose, boxFirst);
        const Contact closed = contactOf(std::make_unique<engine::CollisionConfiguration>(), capsuleShape,
                                         capsulePose, boxShape, boxPose, boxFirst);
        SCOPED_TRACE("trial " + std::to_string(trial));
        // Makes sure that two different algorithms ran; otherwise the comparison below could hold
        // one method against itself.
        ASSERT_TRUE(closed.closedForm);
        ASSERT_FALSE(gjk.closedForm);
        ASSERT_EQ(closed.count, gjk.count);
        if (gjk.count == 0) {
            continue;
        }
        EXPECT_NEAR(closed.distance, gjk.distance, 2e-3f);
        // Allows an angle of about 5.7 degrees between the two normals.
        EXPECT_GT(closed.normalOnBox.dot(gjk.normalOnBox), 0.995f)
            << "closed form " << closed.normalOnBox.x() << ", " << closed.normalOnBox.y() << ", "
            << closed.normalOnBox.z() << "; GJK " << gjk.normalOnBox.x() << ", " << gjk.normalOnBox.y()
            << ", " << gjk.normalOnBox.z();
        ++compared;
        deep += sunk ? 1 : 0;
    }
    // Keeps the test from passing on trials that hardly touch. Of the 600 trials 100 are sunk, and
    // more than half of those have to give a contact.
    EXPECT_GT(compared, 400);
    EXPECT_GT(deep, 50);
}

TEST(CapsuleBoxCollisionTest, CapsulesDroppedOnATurnedBoxComeToRestOnItsTop) {
    // Lying, upright and at a slant, on a box turned about the vertical.
    const Quat tilt = eulerDegrees(0.0f, 30.0f, 0.0f);
    const Vec3 slants[] = {Vec3(0.0f, 0.0f, 90.0f), Vec3(0.0f), Vec3(30.0f, 20.0f, 45.0f)};
    for (const Vec3& slant : slants) {
        // A new engine for each slant, so nothing left from one drop can affect the next.
        Engine engine;
        GameObject* ground = makeGround(0.0f, Vec3(6.0f, 1.0f, 6.0f));
        ground->transform().setRotation(tilt);
        GameObject* object = GameObject::create("Limb");
        object->transform().setPositionAndRotation(Vec3(0.0f, 1.0f, 0.0f),
                                                   eulerDegrees(slant.x, slant.y, slant.z));
        object->addComponent<CapsuleCollider>(0.08f, 0.5f, 1);
        Rigidbody* limb = object->addComponent<Rigidbody>();
        limb->setMass(2.0f);
        // Two seconds to fall and settle before the resting height is checked.
        engine.runFor(2.0f, 0.02f);

        // Then on the top face for a second, touching it along its side or on one end: neither
        // sunk into it nor lifted off.
        const Vec3 up = tilt * Vec3(0.0f, 1.0f, 0.0f);
        for (int step = 0; step < 50; ++step) {
            engine.runFor(0.02f, 0.02f);
            const Vec3 axis = object->transform().rotation() * Vec3(0.0f, 1.0f, 0.0f);
            const float reach = 0.08f + 0.17f * std::abs(glm::dot(axis, up));
            // The capsule is 0.5 m long with a radius of 0.08, so its core reaches 0.25 - 0.08 =
            // 0.17 m either way from the centre. Lying flat the centre rests at 0.08, and standing
            // upright at 0.08 + 0.17 = 0.25.
            ASSERT_NEAR(glm::dot(object->transform().position(), up), reach, 0.01f)
                << slant.x << ", " << slant.y << ", " << slant.z << " at step " << step;
        }
    }
}

} // namespace
