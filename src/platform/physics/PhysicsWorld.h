#pragma once

#include "platform/physics/LayerMatrix.h"
#include "platform/physics/PhysicsDebugLines.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerTracker.h"
#include "platform/scene/Engine.h"

#include <cstdint>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionWorld;
class btDiscreteDynamicsWorld;
class btVector3;

namespace engine {

class CollisionConfiguration;
class Collider;
class ConfigurableJoint;
class ConstantForce;
class PhysicsQueries;
class Rigidbody;
class WarmStartingSolver;

// The engine's physics: one Bullet world (its triggers in a collision space beside it, which only
// queries search), stepped once per fixed step with the fixed step length
// (slow motion gives fewer steps, never longer ones). Each step it picks up transforms that game
// code moved, applies constant forces and joint drives, simulates, writes the bodies' poses back to
// their transforms (parents before children) and then reports trigger entries and exits.
//
// The world is made on first use through PhysicsWorld::current(); components register themselves
// when enabled. Queries see the colliders as they were at the last step, plus any added since.
class PhysicsWorld final : public EngineSystem {
public:
    // Solver passes per substep and substeps per fixed step. The solver warm-starts joint rows as
    // Bullet does contacts (see WarmStartingSolver), so a chain of driven limbs holds with few
    // passes: with 10 a walking fighter's hips dip to 0.95 of their standing height, and a fighter
    // that spins while walking stands at 0.96 after the turn, where the cold-started solver needed 20
    // passes for 0.94 and let that spinner sink to 0.79 at 15. With 6 a drive's feel starts to depend
    // on the step length. Two substeps hold as well but cost twice the collision work.
    static constexpr int kDefaultSolverIterations = 10;
    static constexpr int kDefaultSubsteps = 1;

    // An empty world with the default gravity, solver passes and substeps; the engine makes it
    // through current().
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's world, made on first use.
    static PhysicsWorld& current();

    // Steps before the navigation and render systems (higher orders), so they see this step's poses.
    int order() const override { return 0; }
    // One physics step of `dt` seconds as described above; a `dt` that is not positive is ignored.
    void fixedStep(float dt) override;
    // Lets go of a destroyed collider, body, joint or constant force that is still registered.
    void componentGone(Component& component) override;

    Vec3 gravity() const { return m_gravity; }
    // Sets the gravity in m/s² of every body that uses gravity (default (0, -9.81, 0)).
    void setGravity(const Vec3& gravity);
    // Solver passes per substep, clamped to 1..100.
    int solverIterations() const { return m_solverIterations; }
    void setSolverIterations(int iterations);
    int substeps() const { return m_substeps; }
    // Splits each fixed step into this many equal Bullet steps (clamped to 1..8).
    void setSubsteps(int substeps);
    // Number of physics steps taken so far.
    std::int64_t stepCount() const { return m_stepCount; }
    // Bodies, static colliders and triggers in the Bullet world.
    int collisionObjectCount() const;
    // Pairs of objects touching after the last step (contact manifolds holding at least one point).
    int contactCount() const;

    // Sets whether bodies and triggers on layers `a` and `b` meet (default: every pair does), from the
    // next step; layers outside 0..31 are logged and ignored.
    void setLayerCollision(int a, int b, bool collides);
    // Whether layers `a` and `b` meet; false for layers outside 0..31.
    bool layersCollide(int a, int b) const { return m_layers.collides(a, b); }

    // Casts a ray from `origin` along `direction` (any length but zero) up to maxDistance metres
    // (at most 10 km) against enabled colliders on the layers of `layerMask` (triggers only when
    // asked); fills `hit` with the closest hit and returns true. On a miss, a zero direction or a
    // maxDistance that is not positive it returns false and leaves `hit` as it was.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit,
                 bool hitTriggers = false);
    // The same ray against the world as the last step (or query) left it, without first applying
    // the colliders and bodies added, removed or switched since: for observers such as the camera,
    // whose queries must not change when those changes reach the physics engine, and with them the
    // order it solves in.
    bool raycastAsSettled(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                          RaycastHit& hit) const;
    // Every collider on the ray, nearest first (one hit per collider, equal distances by instance id),
    // with the filters of raycast; empty on bad input.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       int layerMask, bool hitTriggers = false);
    // Exactly the colliders whose shapes come within `radius` of `center`, ordered by instance id;
    // a radius below 0.1 mm counts as 0.1 mm.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, int layerMask,
                                         bool hitTriggers = false);
    // Appends the world-space triangles of every enabled, solid, static collider on the layers of
    // `layerMask` (a collider of a disabled body counts as static): boxes, coarsely tessellated spheres
    // and capsules, meshes as they are; wound counter-clockwise seen from outside. The navigation mesh
    // is built from these.
    void collectStaticTriangles(int layerMask, std::vector<Vec3>& vertices, std::vector<int>& indices);
    // Moves bodies and static colliders to where game code put their transforms, at once instead of
    // at the next step, so that queries see them there.
    void syncTransforms();

    // How far the game clock has run past the last physics step, as a fraction of a step (0..1): the
    // renderer draws bodies at their interpolated poses with it.
    float interpolationAlpha() const;
    // The rays and collider outlines of the last step, gathered only once setEnabled(true) is called.
    PhysicsDebugLines& debugLines() { return m_debugLines; }

private:
    friend class Rigidbody;
    friend class Collider;
    friend class ConfigurableJoint;
    friend class ConstantForce;

    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void bodyChanged(Rigidbody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void forgetCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addJoint(ConfigurableJoint& joint);
    void removeJoint(ConfigurableJoint& joint);
    void addConstantForce(ConstantForce& force);
    void removeConstantForce(ConstantForce& force);

    // Brings Bullet up to date with added, removed and changed components.
    void flush();
    void resolveOwnership();
    void detachBody(Rigidbody& body);
    void attachBody(Rigidbody& body);
    void detachObject(Collider& collider);
    void attachObject(Collider& collider);
    void dropCollider(Collider& collider, bool deliverExits);
    void destroyConstraint(ConfigurableJoint& joint);
    void prepareJoints();
    void applyFilter(btCollisionObject& object, int layer, bool solid);
    void refreshFilters();
    void checkBodyScales();
    void syncBodies();
    void syncColliderObjects();
    void writeBack();
    void updateTriggers();
    void collectOutlines();
    void wakeBodiesTouching(const btCollisionObject& object);
    // The world that holds (or will hold) a collider's object: the trigger space for a trigger's.
    btCollisionWorld& worldOf(const btCollisionObject& object);

    Vec3 m_gravity{0.0f, -9.81f, 0.0f};
    int m_solverIterations = kDefaultSolverIterations;
    int m_substeps = kDefaultSubsteps;
    std::int64_t m_stepCount = 0;

    std::unique_ptr<CollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<WarmStartingSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    // The triggers' objects, apart from the bodies and solid colliders: nothing pairs with them, so
    // they stay out of the tree that the step's pair search, swept tests and most rays walk, and
    // only the queries that ask for triggers look here.
    std::unique_ptr<btBroadphaseInterface> m_triggerBroadphase;
    std::unique_ptr<btCollisionWorld> m_triggerSpace;
    std::unique_ptr<PhysicsQueries> m_queries;

    LayerMatrix m_layers;
    TriggerTracker m_triggers;
    std::vector<TriggerPair> m_overlaps; // the step's trigger overlaps, kept for its storage
    PhysicsDebugLines m_debugLines;

    std::vector<Rigidbody*> m_bodies; // parents before children once sorted
    std::vector<Collider*> m_colliders;
    std::vector<ConfigurableJoint*> m_joints;
    std::vector<ConstantForce*> m_constantForces;
    bool m_structureDirty = false;
    bool m_ownershipDirty = false;
    bool m_bodyOrderDirty = false;
    bool m_filtersDirty = false;
};

} // namespace engine
