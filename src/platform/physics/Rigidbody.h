#pragma once

#include "platform/physics/ForceMode.h"
#include "platform/physics/Pose.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

// A simulated body on its scene object. Its colliders are the enabled, non-trigger colliders on its
// object and on descendants that have no enabled Rigidbody nearer to them; together they give its
// shape, its centre of mass and its inertia. After every physics step the body's pose is written to
// the transform; moving the transform from game code teleports the body (a kinematic body moved by
// no more than a metre and 45° sweeps there over the next step instead, pushing what it meets).
//
// Jointed bodies never sleep unless let (setSleepsWhileJointed), so driven ragdolls do not freeze in
// place; other bodies sleep after resting for two seconds and wake on contact, on any force or
// velocity change, or on wakeUp().
class Rigidbody final : public Component {
    KA_COMPONENT(Rigidbody)
public:
    // Angular speed limit in rad/s that a new body starts with (the usual game-engine default).
    static constexpr float kDefaultMaxAngularVelocity = 7.0f;
    // Speed (m/s and rad/s) under which a new body counts as resting.
    static constexpr float kDefaultSleepThreshold = 0.15f;

    // A dynamic body of 1 kg with gravity, no drag, an angular drag of 0.05 and no frozen axes.
    Rigidbody();
    // Copies the settings only; the copy starts at rest where its own transform is.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    // Sets the mass in kilograms (values below 1e-4 are raised to it).
    void setMass(float mass);
    float drag() const { return m_drag; }
    // Linear damping per second: each step scales the velocity by exp(-drag·dt), about the usual
    // 1/(1 + drag·dt) while drag·dt is small; negative values count as 0.
    void setDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    // Angular damping per second, as setDrag.
    void setAngularDrag(float angularDrag);
    bool useGravity() const { return m_useGravity; }
    // Whether the world's gravity acts on the body.
    void setUseGravity(bool useGravity);
    bool isKinematic() const { return m_isKinematic; }
    // A kinematic body is moved only by game code (transform, movePosition) and pushes dynamic
    // bodies without being pushed back. Switching keeps the pose and clears the velocity.
    void setKinematic(bool kinematic);
    float maxAngularVelocity() const { return m_maxAngularVelocity; }
    // Caps the angular speed (rad/s) in every step, before the body turns; negative values count as 0.
    void setMaxAngularVelocity(float maxAngularVelocity);
    // Stops rotation about the world X, Y and/or Z axis (not the body's own axes).
    void setFreezeRotation(bool x, bool y, bool z);
    bool freezeRotationX() const { return m_freeze[0]; }
    bool freezeRotationY() const { return m_freeze[1]; }
    bool freezeRotationZ() const { return m_freeze[2]; }
    bool sleepsWhileJointed() const { return m_sleepsWhileJointed; }
    // Lets a jointed body sleep as unjointed ones do (a limp ragdoll come to rest). Jointed bodies
    // sleep together or not at all, so each body of the chain needs it.
    void setSleepsWhileJointed(bool sleeps);
    // The speeds (m/s, rad/s) under which the body counts as resting; two seconds under both and it
    // sleeps. Negative values count as 0.
    void setSleepThresholds(float linear, float angular);
    float sleepLinearThreshold() const { return m_sleepLinear; }
    float sleepAngularThreshold() const { return m_sleepAngular; }
    bool continuousCollision() const { return m_continuous; }
    // A continuous body sweeps its path every step instead of jumping along it, so a fast, thin body
    // (a flung limb) stops on the surface it meets rather than ending the step inside it.
    void setContinuousCollision(bool continuous);

    // Velocity of the centre of mass in m/s; zero before the body is first built.
    Vec3 velocity() const;
    // Sets the velocity and wakes the body; ignored on kinematic bodies.
    void setVelocity(const Vec3& velocity);
    // Angular velocity in rad/s (world axes).
    Vec3 angularVelocity() const;
    // Sets the angular velocity and wakes the body; ignored on kinematic bodies.
    void setAngularVelocity(const Vec3& angularVelocity);

    // Applies a force at the centre of mass (see ForceMode); ignored on kinematic bodies.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Applies a torque (world axes, see ForceMode); ignored on kinematic bodies.
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Applies a force at a world point, which also turns the body; ignored on kinematic bodies.
    void addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `center`: the direction runs from a point `upwardsModifier` below the
    // centre to the body's centre of mass (so bodies are lifted), the strength falls linearly from
    // `force` at the centre to nothing at `radius` and beyond (radius 0 or less: no fall-off and no
    // limit). Ignored on kinematic bodies.
    void addExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // World position of the body's object (its pivot, not the centre of mass).
    Vec3 position() const;
    // World rotation of the body's object.
    Quat rotation() const;
    // World position of the centre of mass.
    Vec3 worldCenterOfMass() const;
    // Moves the body's pivot to world `position` during the next step: a kinematic body sweeps there
    // (pushing bodies on its way) unless the move is over a metre or 45°, which places it; a dynamic
    // one is placed there, keeping its velocity. It wins over a transform moved before the same step.
    void movePosition(const Vec3& position);
    // Turns the body to world `rotation` during the next step, as movePosition.
    void moveRotation(const Quat& rotation);

    // Wakes a sleeping body; does nothing before the body is first built.
    void wakeUp();
    // True while the body rests asleep; false while it is not in the physics world.
    bool isSleeping() const;

    // Pose between the last two physics steps, `alpha` (clamped to 0..1) of the way from the older to
    // the newer (see PhysicsWorld::interpolationAlpha); the renderer draws bodies there. A teleport
    // shows at once, with no slide; before the body's first step it is the transform's pose.
    Vec3 interpolatedPosition(float alpha) const;
    Quat interpolatedRotation(float alpha) const;

    // Joins the current physics world; the body is built from its colliders where its transform
    // stands at the next step (or query).
    void OnEnable() override;
    // Leaves the physics world at once: its joints let go, and its colliders stay behind as static
    // geometry until it is enabled again, when it goes on with the velocity it had.
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ConfigurableJoint;
    friend class PhysicsQueries;

    btRigidBody& body();
    bool inWorld() const { return m_inWorld; }
    // World pose of the object's transform (without scale).
    Pose transformPose() const;
    // Transform pose that corresponds to the body's current simulated pose.
    Pose simulatedTransformPose() const;
    // Rebuilds shape, centre of mass and mass properties from `colliders`; the body is out of the world.
    void rebuild(const std::vector<Collider*>& colliders, const Vec3& gravity);
    void applyMassProperties();
    void applyActivation();
    void applyDamping();
    void applyContinuousCollision();
    // Collider behind a child of the body's shape; null when unknown.
    Collider* colliderAt(int childIndex) const;
    // True when a collider's scale no longer matches the shape built for it.
    bool scaleChanged() const;
    // Picks up a transform moved by game code since the last step.
    void syncFromTransform();
    // Puts the body at the transform pose `pose` at once, keeping its velocity.
    void place(const Pose& pose);
    // Starts a kinematic sweep to the transform pose `pose` over the next step (a placement if far).
    void sweepTo(const Pose& pose);
    // Before a substep `fraction` of the way through the step: kinematic motion and queued forces.
    void prepareSubstep(float fraction);
    void finishSubstep(bool lastOfStep);
    // After the step: writes the simulated pose to the transform, or keeps the old one.
    void writeBack();
    void recordPose(const Pose& pose, bool teleported);
    void applyMomentum(const Vec3& linear, const Vec3& angular);
    int depth() const;

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    float m_maxAngularVelocity = kDefaultMaxAngularVelocity;
    bool m_freeze[3] = {false, false, false};
    bool m_continuous = false;
    bool m_sleepsWhileJointed = false;
    float m_sleepLinear = kDefaultSleepThreshold;
    float m_sleepAngular = kDefaultSleepThreshold;

    PhysicsWorld* m_world = nullptr;
    std::unique_ptr<btRigidBody> m_body;
    std::unique_ptr<btCollisionShape> m_ownShape; // compound or empty shape; single colliders lend theirs
    std::vector<Collider*> m_shapeColliders;      // by child index of the shape
    Pose m_principal;                             // centre-of-mass frame inside the transform frame
    Vec3 m_unitInertia{0.1f};                     // principal inertia for a mass of 1 kg
    Vec3 m_gravity{0.0f};
    bool m_inWorld = false;
    bool m_dirty = true;
    bool m_built = false;
    int m_jointCount = 0;
    int m_filterLayer = -1;
    std::uint64_t m_syncedStamp = 0;

    Vec3 m_force{0.0f};
    Vec3 m_torque{0.0f};
    bool m_hasMove = false;
    Pose m_moveTarget;
    bool m_kinematicMoving = false;
    Pose m_kinematicFrom; // centre-of-mass poses of the current kinematic sweep
    Pose m_kinematicTo;
    bool m_transformDriven = false; // a kinematic body whose last move came from its transform

    Pose m_previousPose; // transform poses after the last two steps
    Pose m_currentPose;
};

} // namespace engine
