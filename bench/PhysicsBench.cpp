// The cost of one physics step for a scene of free ragdolls (eleven bodies, ten driven joints each,
// lying on a ground box), through the engine and made directly with Bullet, to keep the engine's
// own work (teleport checks, drives, pose write-back, triggers) small next to Bullet's.

#include "BenchIterations.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WarmStartingSolver.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

using namespace engine;

namespace {

enum class Shape { Box, Sphere, Capsule };

// One limb: its parent limb (-1 for the hips), where its object sits in the parent's object, its
// shape (box size, or radius and length) and where the shape's centre lies in its object.
struct Part {
    // Index into the same list. A parent has to come before its children, because both scene
    // builders look it up among the limbs made so far.
    int parent;
    Vec3 at;
    Shape shape;
    // A capsule's length in y is its full height with both caps, so Bullet's own shape needs two
    // radii taken off.
    Vec3 size;
    Vec3 center;
    float mass;
};

// Built on the first call and then shared by both scenes, so a change here alters them alike. The
// order is hips 0, trunk 1, head 2, then two arm parts and two leg parts for one side (3 to 6) and
// for the other (7 to 10).
const std::vector<Part>& ragdollParts() {
    static const std::vector<Part> parts = [] {
        std::vector<Part> list = {
            {-1, Vec3(0.0f, 0.91f, 0.0f), Shape::Box, Vec3(0.3f, 0.2f, 0.2f), Vec3(0.0f), 8.0f},
            {0, Vec3(0.0f, 0.1f, 0.0f), Shape::Box, Vec3(0.32f, 0.35f, 0.2f), Vec3(0.0f, 0.175f, 0.0f),
             10.0f},
            {1, Vec3(0.0f, 0.37f, 0.0f), Shape::Sphere, Vec3(0.12f), Vec3(0.0f, 0.12f, 0.0f), 4.0f},
        };
        for (float side : {-1.0f, 1.0f}) {
            // Taken before the push, so it is the index the upper arm is about to get: 3 on the
            // first pass, which the forearm then names as its parent.
            const int upperArm = static_cast<int>(list.size());
            // The shape's centre hangs half its length below the object (0.3 long, centre at
            // -0.15), which leaves the object's origin, where the joint sits, at the capsule's top
            // end.
            list.push_back({1, Vec3(side * 0.22f, 0.32f, 0.0f), Shape::Capsule, Vec3(0.05f, 0.3f, 0.0f),
                            Vec3(0.0f, -0.15f, 0.0f), 2.0f});
            list.push_back({upperArm, Vec3(0.0f, -0.3f, 0.0f), Shape::Capsule, Vec3(0.045f, 0.28f, 0.0f),
                            Vec3(0.0f, -0.14f, 0.0f), 1.5f});
            const int upperLeg = static_cast<int>(list.size());
            list.push_back({0, Vec3(side * 0.1f, -0.1f, 0.0f), Shape::Capsule, Vec3(0.07f, 0.4f, 0.0f),
                            Vec3(0.0f, -0.2f, 0.0f), 6.0f});
            list.push_back({upperLeg, Vec3(0.0f, -0.4f, 0.0f), Shape::Capsule, Vec3(0.06f, 0.41f, 0.0f),
                            Vec3(0.0f, -0.205f, 0.0f), 4.0f});
        }
        return list;
    }();
    return parts;
}

const JointDrive kLimbDrive{1500.0f, 60.0f, 800.0f};
// Two seconds of simulation at 0.02 s a step, run before timing in both benchmarks so that neither
// measures the initial drop.
constexpr int kWarmUpSteps = 100;

// Rows of four, 2 m apart: ragdoll 5 stands at x = 2, z = 2. The leg offsets add up to the hips'
// 0.91 m, so the 0.05 m here is the gap between the feet and the ground at the start.
Vec3 ragdollOrigin(int index) {
    return Vec3(static_cast<float>(index % 4) * 2.0f, 0.05f, static_cast<float>(index / 4) * 2.0f);
}

// Nothing here names an engine, so the caller constructs one first and the objects go into it.
void buildEngineScene(int ragdolls) {
    GameObject* ground = GameObject::create("Ground");
    // The box is 1 m thick, so its top face lies at y = 0.
    ground->transform().setPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground->addComponent<BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
    for (int r = 0; r < ragdolls; ++r) {
        std::vector<GameObject*> objects;
        for (const Part& part : ragdollParts()) {
            Transform* parent =
                part.parent < 0 ? nullptr : &objects[static_cast<std::size_t>(part.parent)]->transform();
            GameObject* object = GameObject::create("Limb", parent);
            // The hips have no parent, so their local position is a world position and takes the
            // ragdoll's origin. The other limbs get it through the transform chain.
            object->transform().setLocalPosition(part.parent < 0 ? ragdollOrigin(r) + part.at : part.at);
            Collider* collider = nullptr;
            switch (part.shape) {
            case Shape::Box:
                collider = object->addComponent<BoxCollider>(part.size);
                break;
            case Shape::Sphere:
                collider = object->addComponent<SphereCollider>(part.size.x);
                break;
            case Shape::Capsule:
                // Direction 1 is the y axis, the one btCapsuleShape uses in the bare scene.
                collider = object->addComponent<CapsuleCollider>(part.size.x, part.size.y, 1);
                break;
            }
            collider->setCenter(part.center);
            object->addComponent<Rigidbody>()->setMass(part.mass);
            if (parent != nullptr) {
                auto* joint = object->addComponent<ConfigurableJoint>();
                // The parent was finished in an earlier pass of this loop, so its body already
                // exists.
                joint->connectedBody = parent->gameObject().getComponent<Rigidbody>();
                joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
                joint->angularXDrive = kLimbDrive;
                joint->angularYZDrive = kLimbDrive;
            }
            objects.push_back(object);
        }
    }
}

// Times the whole engine tick, not the physics step by itself; that is what makes the difference
// from BM_PhysicsStep_Bare the engine's own cost.
void BM_PhysicsStep_Engine(benchmark::State& state) {
    Engine engine;
    buildEngineScene(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpSteps; ++i) {
        engine.tick(0.02f);
    }
    for (auto _ : state) {
        engine.tick(0.02f);
    }
    state.counters["steps"] = static_cast<double>(PhysicsWorld::current().stepCount());
}
// Runs with 2, 4, 8 and 16 ragdolls, the same sizes as the bare benchmark, so the results pair up.
BENCHMARK(BM_PhysicsStep_Engine)
    ->RangeMultiplier(2)
    ->Range(2, 16)
    ->Apply(iterationsFromEnvironment)
    ->Unit(benchmark::kMicrosecond);

// The same scene made with Bullet alone: the same shapes at the same centres of mass, the same
// constraints, the same solver (joint rows warm-started) and passes, and the same drive law (an
// implicit spring-damper on the angular motors, holding each joint's starting pose) computed right
// on Bullet's objects.
class BareScene {
public:
    explicit BareScene(int ragdolls)
        : m_dispatcher(&m_configuration), m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration) {
        m_world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        m_world.getSolverInfo().m_numIterations = PhysicsWorld::kDefaultSolverIterations;
        // Bullet takes half extents, so this is the engine scene's 40 x 1 x 40 ground. Zero mass
        // makes it static.
        addBody(std::make_unique<btBoxShape>(btVector3(20.0f, 0.5f, 20.0f)), 0.0f,
                btVector3(0.0f, -0.5f, 0.0f));
        for (int r = 0; r < ragdolls; ++r) {
            addRagdoll(ragdollOrigin(r));
        }
    }
    // The world keeps raw pointers and is declared before the containers, so it outlives their
    // contents. Everything is taken out of it here, joints before the bodies they refer to, or its
    // destructor would reach freed objects.
    ~BareScene() {
        for (auto& constraint : m_constraints) {
            m_world.removeConstraint(constraint.get());
        }
        for (auto& body : m_bodies) {
            m_world.removeRigidBody(body.get());
        }
    }
    // The world points at this object's own dispatcher, broadphase and solver, which a copy would
    // go on sharing.
    BareScene(const BareScene&) = delete;
    BareScene& operator=(const BareScene&) = delete;

    // Sets the motors from the current rotations, then advances the world. The targets go stale as
    // soon as the bodies turn, so both halves belong to each step.
    void step() {
        constexpr float h = 0.02f;
        // For a spring of 1500 and a damper of 60 the denominator is 0.02 * 1500 + 60 = 90. The
        // approach rate is then about 16.7 per second, so an error of 0.1 rad asks for about 1.67
        // rad/s, and the compliance is about 0.56.
        const float denominator = h * kLimbDrive.positionSpring + kLimbDrive.positionDamper;
        const float approachRate = kLimbDrive.positionSpring / denominator;
        const float compliance = 1.0f / (h * denominator);
        for (auto& joint : m_constraints) {
            btRigidBody& limb = joint->getRigidBodyA();
            btRigidBody& parent = joint->getRigidBodyB();
            // Free rotation: the parent's frame follows the limb so Bullet's axes stay clean, and the
            // error toward the starting pose is measured as a rotation vector.
            const btQuaternion limbRotation = limb.getOrientation();
            joint->getFrameOffsetB().setRotation(parent.getOrientation().inverse() * limbRotation);
            // Has to follow the new frame rotation, since getAxis below reads the axes worked out
            // here.
            joint->calculateTransforms();
            btQuaternion error = parent.getOrientation() * limbRotation.inverse();
            // A quaternion and its negative are the same rotation; the one with positive w
            // describes the shorter way round.
            if (error.w() < 0.0f) {
                error = -error;
            }
            // Twice the vector part is 2 sin(angle / 2) along the axis, close to the angle itself
            // when small: 0.2 rad gives 0.1997.
            const btVector3 rotation = btVector3(error.x(), error.y(), error.z()) * 2.0f;
            for (int axis = 0; axis < 3; ++axis) {
                const btVector3 rowAxis = joint->getAxis(axis);
                // How readily the two bodies turn against each other about this axis: the sum of
                // their inverse inertias along it.
                const float inverseInertia = rowAxis.dot(limb.getInvInertiaTensorWorld() * rowAxis) +
                                             rowAxis.dot(parent.getInvInertiaTensorWorld() * rowAxis);
                joint->setTargetVelocity(axis + 3, approachRate * rowAxis.dot(rotation));
                // Bullet's solver applies this softness to the impulse gathered so far, not to a
                // velocity, so the compliance is divided by the inverse inertia to fit.
                joint->setParam(BT_CONSTRAINT_CFM, compliance / inverseInertia, axis + 3);
            }
        }
        // With zero substeps allowed, Bullet advances by exactly the time passed in, in one step,
        // without interpolation.
        m_world.stepSimulation(h, 0, h);
    }

private:
    // The body holds a raw pointer to its shape, so both are stored here for the scene's lifetime.
    // The returned pointer stays valid as m_bodies grows, because the vector moves the unique_ptrs
    // and not the bodies.
    btRigidBody* addBody(std::unique_ptr<btCollisionShape> shape, float mass, const btVector3& at) {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (mass > 0.0f) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(at);
        m_bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = m_bodies.back().get();
        if (mass > 0.0f) {
            // Without this, ragdolls that have come to rest would fall asleep and later steps
            // would cost less than the scene's size suggests.
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        m_world.addRigidBody(body);
        m_shapes.push_back(std::move(shape));
        return body;
    }

    void addRagdoll(const Vec3& origin) {
        // Both lists run parallel to ragdollParts(), so a part's parent index works in either.
        // They start empty for each ragdoll.
        std::vector<Vec3> objectPositions;
        std::vector<btRigidBody*> bodies;
        for (const Part& part : ragdollParts()) {
            const Vec3 object = part.parent < 0
                                    ? origin + part.at
                                    : objectPositions[static_cast<std::size_t>(part.parent)] + part.at;
            std::unique_ptr<btCollisionShape> shape;
            switch (part.shape) {
            case Shape::Box:
                shape = std::make_unique<btBoxShape>(btVector3(part.size.x, part.size.y, part.size.z) * 0.5f);
                break;
            case Shape::Sphere:
                shape = std::make_unique<btSphereShape>(part.size.x);
                break;
            case Shape::Capsule:
                // Bullet wants the distance between the cap centres: 0.3 long with radius 0.05
                // gives 0.2.
                shape = std::make_unique<btCapsuleShape>(part.size.x, part.size.y - 2.0f * part.size.x);
                break;
            }
            // A Bullet body's origin is its centre of mass, so the body goes at the shape's
            // centre, while the joint stays at the object's origin.
            const Vec3 center = object + part.center;
            btRigidBody* body = addBody(std::move(shape), part.mass, btVector3(center.x, center.y, center.z));
            if (part.parent >= 0) {
                btRigidBody* parent = bodies[static_cast<std::size_t>(part.parent)];
                const btVector3 anchor(object.x, object.y, object.z);
                // Bodies start unrotated, so plain subtraction gives the anchor in each body's own
                // frame: for an upper arm, 0.15 m above its centre.
                btTransform inLimb(btQuaternion::getIdentity(), anchor - body->getCenterOfMassPosition());
                btTransform inParent(btQuaternion::getIdentity(), anchor - parent->getCenterOfMassPosition());
                // The limb is body A and the parent body B; step() relies on this order when it
                // measures the error.
                auto joint =
                    std::make_unique<btGeneric6DofSpring2Constraint>(*body, *parent, inLimb, inParent);
                for (int axis = 0; axis < 3; ++axis) {
                    // Equal limits lock a linear axis; a lower limit above the upper one leaves
                    // the angular axis free, so just the motor holds it.
                    joint->setLimit(axis, 0.0f, 0.0f);
                    joint->setLimit(axis + 3, 1.0f, -1.0f);
                    joint->enableMotor(axis + 3, true);
                    joint->setMaxMotorForce(axis + 3, kLimbDrive.maximumForce);
                }
                // Allocated separately, so its address does not change while m_impulses grows.
                m_impulses.push_back(std::make_unique<JointImpulses>());
                WarmStartingSolver::warmStart(*joint, *m_impulses.back());
                // `true` turns off collisions between the two jointed bodies, whose shapes meet at
                // the joint.
                m_world.addConstraint(joint.get(), true);
                m_constraints.push_back(std::move(joint));
            }
            objectPositions.push_back(object);
            bodies.push_back(body);
        }
    }

    // Declaration order matters: the world is given pointers to the four members above it, so they
    // are constructed before it and destroyed after it.
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    WarmStartingSolver m_solver;
    btDiscreteDynamicsWorld m_world;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> m_constraints;
    std::vector<std::unique_ptr<JointImpulses>> m_impulses; // each joint's rows warm-start the next step
};

void BM_PhysicsStep_Bare(benchmark::State& state) {
    BareScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpSteps; ++i) {
        scene.step();
    }
    for (auto _ : state) {
        scene.step();
    }
}
BENCHMARK(BM_PhysicsStep_Bare)
    ->RangeMultiplier(2)
    ->Range(2, 16)
    ->Apply(iterationsFromEnvironment)
    ->Unit(benchmark::kMicrosecond);

} // namespace
