// The floor under the whole game's step: `N` passive ragdolls with the fighters' own bodies on Bullet
// alone, with Bullet's default solver settings and the game's 0.02 s step. Set beside BM_MatchStep/N,
// the ratio says what the game's engine layer, drives, queries and logic cost on top of simulating
// the same bodies at all.

#include "BenchIterations.h"
#include "content/fighter/FighterBody.h"
#include "content/fighter/FighterSkins.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <memory>
#include <vector>

using namespace engine;
using namespace ka::content;

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 100;
// Bullet's "no limit" on a 6-DoF axis (lower above upper).
constexpr float kFreeLower = 1.0f;
constexpr float kFreeUpper = -1.0f;

// One limb as the fighter prefab builds it, read off its components: the limb's shape at its
// centre in the standing pose, its mass, and its joint to the parent limb (none for the hips).
struct LimbLayout {
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
    Vec3 size{0.0f}; // box: edge lengths; sphere: radius in x; capsule: radius, full height, axis
    Vec3 centre{0.0f};
    float mass = 0.0f;
    int parent = -1;
    Vec3 anchor{0.0f};
    JointMotion angular[3] = {};
    float low[3] = {};
    float high[3] = {};
};

float radians(float degrees) {
    return degrees * 3.14159265f / 180.0f;
}

// Builds one fighter in a throwaway engine and reads its limbs back, standing at the origin.
std::vector<LimbLayout> fighterLayout() {
    Engine engine;
    FighterBodyOptions options;
    options.skins = buildFighterSkins();
    const FighterBody body = buildFighterBody(nullptr, options);
    std::vector<LimbLayout> layout;
    for (const FighterLimb& limb : body.limbs) {
        LimbLayout out;
        const Collider& collider = *limb.collider;
        out.centre = collider.transform().transformPoint(collider.center());
        if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
            out.kind = LimbLayout::Kind::Capsule;
            out.size = Vec3(capsule->radius(), capsule->height(), static_cast<float>(capsule->direction()));
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
            out.kind = LimbLayout::Kind::Sphere;
            out.size = Vec3(sphere->radius());
        } else {
            out.kind = LimbLayout::Kind::Box;
            out.size = dynamic_cast<const BoxCollider&>(collider).size();
        }
        out.mass = limb.body->mass();
        const ConfigurableJoint& joint = *limb.joint;
        if (const Rigidbody* connected = joint.connectedBody.get()) {
            for (std::size_t i = 0; i < body.limbs.size(); ++i) {
                if (body.limbs[i].body == connected) {
                    out.parent = static_cast<int>(i);
                }
            }
        }
        out.anchor = limb.object->transform().transformPoint(joint.anchor);
        const JointMotion angular[3] = {joint.angularXMotion, joint.angularYMotion, joint.angularZMotion};
        const float low[3] = {std::min(joint.lowAngularXLimit, joint.highAngularXLimit),
                              -std::abs(joint.angularYLimit), -std::abs(joint.angularZLimit)};
        const float high[3] = {std::max(joint.lowAngularXLimit, joint.highAngularXLimit),
                               std::abs(joint.angularYLimit), std::abs(joint.angularZLimit)};
        for (int i = 0; i < 3; ++i) {
            out.angular[i] = angular[i];
            out.low[i] = radians(low[i]);
            out.high[i] = radians(high[i]);
        }
        layout.push_back(out);
    }
    return layout;
}

const std::vector<LimbLayout>& layout() {
    static const std::vector<LimbLayout> limbs = fighterLayout();
    return limbs;
}

std::unique_ptr<btCollisionShape> makeShape(const LimbLayout& limb) {
    switch (limb.kind) {
    case LimbLayout::Kind::Sphere:
        return std::make_unique<btSphereShape>(limb.size.x);
    case LimbLayout::Kind::Capsule: {
        const float radius = limb.size.x;
        const float segment = std::max(limb.size.y - 2.0f * radius, 0.0f);
        switch (static_cast<int>(limb.size.z)) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, segment);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, segment);
        default:
            return std::make_unique<btCapsuleShape>(radius, segment);
        }
    }
    case LimbLayout::Kind::Box:
        break;
    }
    return std::make_unique<btBoxShape>(btVector3(limb.size.x, limb.size.y, limb.size.z) * 0.5f);
}

btVector3 toBullet(const Vec3& v) {
    return {v.x, v.y, v.z};
}

// Fighters standing on a grid 4 m apart on a floor (far enough not to fall on each other); with no
// drives they fold up and lie there. They are kept awake, as the game's jointed bodies are, so that
// every step simulates them.
class PassiveScene {
public:
    explicit PassiveScene(int ragdolls)
        : m_dispatcher(&m_configuration), m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration) {
        m_world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        addBody(std::make_unique<btBoxShape>(btVector3(30.0f, 0.5f, 30.0f)), 0.0f,
                btVector3(0.0f, -0.5f, 0.0f));
        for (int r = 0; r < ragdolls; ++r) {
            addRagdoll(Vec3(static_cast<float>(r % 4) * 4.0f, 0.0f, static_cast<float>(r / 4) * 4.0f));
        }
    }
    ~PassiveScene() {
        for (auto& constraint : m_constraints) {
            m_world.removeConstraint(constraint.get());
        }
        for (auto& body : m_bodies) {
            m_world.removeRigidBody(body.get());
        }
    }
    PassiveScene(const PassiveScene&) = delete;
    PassiveScene& operator=(const PassiveScene&) = delete;

    void step() { m_world.stepSimulation(kStep, 0, kStep); }

private:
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
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        m_world.addRigidBody(body);
        m_shapes.push_back(std::move(shape));
        return body;
    }

    void addRagdoll(const Vec3& origin) {
        std::vector<btRigidBody*> bodies;
        for (const LimbLayout& limb : layout()) {
            btRigidBody* body = addBody(makeShape(limb), limb.mass, toBullet(origin + limb.centre));
            bodies.push_back(body);
            if (limb.parent < 0) {
                continue;
            }
            btRigidBody* parent = bodies[static_cast<std::size_t>(limb.parent)];
            const btVector3 anchor = toBullet(origin + limb.anchor);
            const btTransform inLimb(btQuaternion::getIdentity(), anchor - body->getCenterOfMassPosition());
            const btTransform inParent(btQuaternion::getIdentity(),
                                       anchor - parent->getCenterOfMassPosition());
            auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*body, *parent, inLimb, inParent);
            for (int axis = 0; axis < 3; ++axis) {
                joint->setLimit(axis, 0.0f, 0.0f);
                switch (limb.angular[axis]) {
                case JointMotion::Locked:
                    joint->setLimit(axis + 3, 0.0f, 0.0f);
                    break;
                case JointMotion::Limited:
                    joint->setLimit(axis + 3, limb.low[axis], limb.high[axis]);
                    break;
                case JointMotion::Free:
                    joint->setLimit(axis + 3, kFreeLower, kFreeUpper);
                    break;
                }
            }
            m_world.addConstraint(joint.get(), true);
            m_constraints.push_back(std::move(joint));
        }
    }

    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world;
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> m_constraints;
};

void BM_PassiveRagdolls(benchmark::State& state) {
    PassiveScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpSteps; ++i) {
        scene.step();
    }
    for (auto _ : state) {
        scene.step();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PassiveRagdolls)
    ->RangeMultiplier(2)
    ->Range(2, 16)
    ->Apply(iterationsFromEnvironment)
    ->Unit(benchmark::kMicrosecond);

} // namespace
