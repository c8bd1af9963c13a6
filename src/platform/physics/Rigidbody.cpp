/*
 * Keeps one Bullet body in step with a component's settings, transform and colliders. Setters
 * store their value and pass it on once the Bullet side is ready; rebuild makes the shape and
 * applies mass, damping and the like afresh. In a step, syncFromTransform picks up moves made
 * outside the simulation, prepareSubstep feeds in sweeps and gathered forces, and writeBack
 * carries the result to the transform. Bullet simulates the centre-of-mass frame, and m_principal
 * leads there from the object's own frame. m_syncedStamp shows whether the transform has moved
 * since the last sync.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>

namespace engine {
namespace {

// Bullet takes a mass of 0 for an immovable body, and applyMomentum divides by the mass.
constexpr float kMinimumMass = 1e-4f;
// Largest move of a kinematic body in one step that is swept (pushing what it meets); 50 m/s.
constexpr float kMaxSweepDistance = 1.0f;
constexpr float kMaxSweepDegrees = 45.0f;

Pose toPose(const btTransform& transform) {
    return {toGlm(transform.getOrigin()), toGlm(transform.getRotation())};
}

// The call needs engine:: because inside the unnamed namespace this function's name hides the
// overload it wants.
btTransform toBt(const Pose& pose) {
    return engine::toBt(pose.position, pose.rotation);
}

// Bullet damps by (1 - d)^dt; with d = 1 - exp(-drag) that is exp(-drag·dt) per step, which is close to
// the usual game-engine drag, 1/(1 + drag·dt), while drag·dt is small.
float bulletDamping(float drag) {
    // Drag 1 gives 0.632, which leaves 37% of the velocity after one second; drag 0 gives 0.
    return 1.0f - std::exp(-std::max(drag, 0.0f));
}

} // namespace

Rigidbody::Rigidbody() = default;

// Copies settings only. The Bullet body, world registration, gathered forces, pending move and
// joint count stay behind, since a Bullet body's user pointer can lead back to just one component.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), m_mass(other.m_mass), m_drag(other.m_drag), m_angularDrag(other.m_angularDrag),
      m_useGravity(other.m_useGravity), m_isKinematic(other.m_isKinematic),
      m_maxAngularVelocity(other.m_maxAngularVelocity), m_freeze{other.m_freeze[0], other.m_freeze[1],
                                                                 other.m_freeze[2]},
      m_continuous(other.m_continuous), m_sleepsWhileJointed(other.m_sleepsWhileJointed),
      m_sleepLinear(other.m_sleepLinear), m_sleepAngular(other.m_sleepAngular) {}

// Covers a body destroyed while still registered, so that the world keeps no pointer to it; after
// OnDisable m_world is null and nothing is left to do.
Rigidbody::~Rigidbody() {
    if (m_world != nullptr) {
        m_world->removeBody(*this);
    }
}

void Rigidbody::OnEnable() {
    // Remembered so that removal goes to the world that took the body, whichever is current by
    // then.
    m_world = &PhysicsWorld::current();
    m_world->addBody(*this);
}

void Rigidbody::OnDisable() {
    if (m_world != nullptr) {
        m_world->removeBody(*this);
        m_world = nullptr;
    }
}

btRigidBody& Rigidbody::body() {
    if (!m_body) {
        // There is no motion state, so poses are read from and written to the body itself. The
        // shape and the real inertia come with rebuild.
        btRigidBody::btRigidBodyConstructionInfo info(m_mass, nullptr, nullptr, btVector3(0.1f, 0.1f, 0.1f));
        m_body = std::make_unique<btRigidBody>(info);
        m_body->setUserPointer(this);
        m_body->setUserIndex(kBodyObject);
    }
    return *m_body;
}

void Rigidbody::setMass(float mass) {
    m_mass = std::max(mass, kMinimumMass);
    // Until the first rebuild the inertia per kilogram is unknown, and rebuild applies the stored
    // mass itself. After that a new mass only scales that inertia, without going back to the
    // shapes.
    if (m_built) {
        applyMassProperties();
    }
}

void Rigidbody::setDrag(float drag) {
    m_drag = std::max(drag, 0.0f);
    if (m_body) {
        applyDamping();
    }
}

void Rigidbody::setAngularDrag(float angularDrag) {
    m_angularDrag = std::max(angularDrag, 0.0f);
    if (m_body) {
        applyDamping();
    }
}

void Rigidbody::setUseGravity(bool useGravity) {
    m_useGravity = useGravity;
    if (m_built) {
        applyMassProperties();
    }
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == m_isKinematic) {
        return;
    }
    m_isKinematic = kinematic;
    // A sweep begun in the old mode must not go on in the new one.
    m_kinematicMoving = false;
    m_transformDriven = false;
    if (!kinematic && m_body) {
        // Bullet derives a velocity from a kinematic body's scripted motion; a body handed back to
        // the simulation starts at rest instead of carrying that motion on (a fighter ending its spin).
        const btVector3 rest(0.0f, 0.0f, 0.0f);
        m_body->setLinearVelocity(rest);
        m_body->setAngularVelocity(rest);
        m_body->setInterpolationLinearVelocity(rest);
        m_body->setInterpolationAngularVelocity(rest);
    }
    if (m_world != nullptr) {
        m_world->bodyChanged(*this);
    }
}

void Rigidbody::setMaxAngularVelocity(float maxAngularVelocity) {
    m_maxAngularVelocity = std::max(maxAngularVelocity, 0.0f);
}

void Rigidbody::setContinuousCollision(bool continuous) {
    m_continuous = continuous;
    if (m_built) {
        applyContinuousCollision();
    }
}

void Rigidbody::setSleepsWhileJointed(bool sleeps) {
    m_sleepsWhileJointed = sleeps;
    if (m_built) {
        applyActivation();
    }
}

void Rigidbody::setSleepThresholds(float linear, float angular) {
    m_sleepLinear = std::max(linear, 0.0f);
    m_sleepAngular = std::max(angular, 0.0f);
    if (m_built) {
        m_body->setSleepingThresholds(m_sleepLinear, m_sleepAngular);
    }
}

void Rigidbody::applyContinuousCollision() {
    btRigidBody& bullet = body();
    const btCollisionShape* shape = bullet.getCollisionShape();
    if (!m_continuous || shape == nullptr) {
        // A motion threshold of 0 switches Bullet's swept test off.
        bullet.setCcdMotionThreshold(0.0f);
        bullet.setCcdSweptSphereRadius(0.0f);
        return;
    }
    // A body that moves further in a step than its own thinnest half can pass into what it hits;
    // from there on the step is swept with a ball a little thinner than the body.
    btVector3 min;
    btVector3 max;
    shape->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 half = (max - min) * 0.5f;
    // A shape with a 0.6 × 1.8 × 0.6 m box gets a threshold of 0.3 m and a ball of radius 0.24 m.
    const float thinnest = std::min({half.x(), half.y(), half.z()});
    bullet.setCcdMotionThreshold(thinnest);
    bullet.setCcdSweptSphereRadius(thinnest * 0.8f);
}

void Rigidbody::setFreezeRotation(bool x, bool y, bool z) {
    m_freeze[0] = x;
    m_freeze[1] = y;
    m_freeze[2] = z;
    if (m_body) {
        m_body->setAngularFactor(btVector3(x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f));
    }
}

Vec3 Rigidbody::velocity() const {
    return m_body ? toGlm(m_body->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::setVelocity(const Vec3& velocity) {
    if (!m_isKinematic) {
        body().setLinearVelocity(engine::toBt(velocity));
        body().activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return m_body ? toGlm(m_body->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const Vec3& angularVelocity) {
    if (!m_isKinematic) {
        body().setAngularVelocity(engine::toBt(angularVelocity));
        body().activate(true);
    }
}

void Rigidbody::applyMomentum(const Vec3& linear, const Vec3& angular) {
    btRigidBody& bullet = body();
    // Divides by m_mass because Bullet's own inverse mass may lag behind setMass before the first
    // rebuild. Kinematic bodies are not filtered here; addForce turns them away before it calls.
    bullet.setLinearVelocity(bullet.getLinearVelocity() + engine::toBt(linear / m_mass));
    if (angular != Vec3(0.0f)) {
        bullet.applyTorqueImpulse(engine::toBt(angular));
    }
    bullet.activate(true);
}

// Force and Acceleration gather in m_force and act through the whole next step; Impulse and
// VelocityChange alter the velocity at once. For a 2 kg body and a value of 10, Force gives 5
// m/s², Acceleration stores 20 N for 10 m/s², Impulse adds 5 m/s and VelocityChange adds 10 m/s.
void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (m_isKinematic) {
        return;
    }
    switch (mode) {
    case ForceMode::Force:
        m_force += force;
        break;
    case ForceMode::Acceleration:
        m_force += force * m_mass;
        break;
    case ForceMode::Impulse:
        applyMomentum(force, Vec3(0.0f));
        break;
    case ForceMode::VelocityChange:
        applyMomentum(force * m_mass, Vec3(0.0f));
        break;
    }
    body().activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (m_isKinematic) {
        return;
    }
    btRigidBody& bullet = body();
    switch (mode) {
    case ForceMode::Force:
        m_torque += torque;
        break;
    case ForceMode::Acceleration: {
        // Torque that gives this angular acceleration: I·α with the world inertia R·I·Rᵀ.
        const btMatrix3x3& basis = bullet.getCenterOfMassTransform().getBasis();
        const btVector3 local = basis.transpose() * engine::toBt(torque);
        // In the centre-of-mass frame the inertia is diagonal, so I·α is a product per axis. At 2
        // kg with 0.2 per kilogram about y, 5 rad/s² about y takes 0.2 · 2 · 5 = 2 N·m.
        const btVector3 inertia = engine::toBt(m_unitInertia * m_mass);
        m_torque += toGlm(basis * (local * inertia));
        break;
    }
    case ForceMode::Impulse:
        bullet.applyTorqueImpulse(engine::toBt(torque));
        break;
    case ForceMode::VelocityChange:
        bullet.setAngularVelocity(bullet.getAngularVelocity() + engine::toBt(torque));
        break;
    }
    bullet.activate(true);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (m_isKinematic) {
        return;
    }
    // Mass-independent modes become their mass-scaled twins so that the turn follows from the
    // body's real inertia.
    Vec3 scaled = force;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        scaled *= m_mass;
        mode = mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse;
    }
    const Vec3 lever = position - worldCenterOfMass();
    addForce(scaled, mode);
    // A force of 10 N along x, applied 1 m above the centre of mass, gives a torque of (0, 0, -10)
    // N·m.
    addTorque(glm::cross(lever, scaled), mode);
}

// Pushes through the centre of mass, so it adds no spin. The push falls linearly from full at the
// centre to nothing at the radius: 1 m away with radius 4 it is 0.75 of the force. A radius of 0
// or less means no limit and no falloff.
void Rigidbody::addExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vec3 centerOfMass = worldCenterOfMass();
    const float distance = glm::length(centerOfMass - center);
    if (radius > 0.0f && distance >= radius) {
        return;
    }
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the centre lowered by upwardsModifier, which tilts the push upwards;
    // the falloff keeps the real distance. A body right at the lowered centre goes straight up, as
    // a zero vector cannot be normalised.
    Vec3 direction = centerOfMass - (center - kUp * upwardsModifier);
    direction = glm::length(direction) > 1e-6f ? glm::normalize(direction) : kUp;
    addForce(direction * (force * falloff), mode);
}

Pose Rigidbody::transformPose() const {
    return {transform().position(), transform().rotation()};
}

// Undoes the objectPose * m_principal with which rebuild and place set the body. The Bullet body
// must exist.
Pose Rigidbody::simulatedTransformPose() const {
    return toPose(m_body->getCenterOfMassTransform()) * m_principal.inverse();
}

// While the stamp still matches, the simulation's pose is the one that counts; once the transform
// has been moved, the transform is ahead until the next sync. rotation() and worldCenterOfMass()
// choose the same way.
Vec3 Rigidbody::position() const {
    return m_inWorld && transform().hierarchyStamp() == m_syncedStamp ? simulatedTransformPose().position
                                                                      : transform().position();
}

Quat Rigidbody::rotation() const {
    return m_inWorld && transform().hierarchyStamp() == m_syncedStamp ? simulatedTransformPose().rotation
                                                                      : transform().rotation();
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (m_inWorld && transform().hierarchyStamp() == m_syncedStamp) {
        return toGlm(m_body->getCenterOfMassPosition());
    }
    return (transformPose() * m_principal).position;
}

// Only notes a target, which syncFromTransform carries out. The first call of a step fills in the
// current rotation, so movePosition and moveRotation join into one move in either order, and using
// one alone leaves the other part as it is.
void Rigidbody::movePosition(const Vec3& position) {
    if (!m_hasMove) {
        m_moveTarget = {position, rotation()};
    }
    m_moveTarget.position = position;
    m_hasMove = true;
}

void Rigidbody::moveRotation(const Quat& rotation) {
    if (!m_hasMove) {
        m_moveTarget = {position(), rotation};
    }
    m_moveTarget.rotation = glm::normalize(rotation);
    m_hasMove = true;
}

void Rigidbody::wakeUp() {
    if (m_body) {
        m_body->activate(true);
    }
}

bool Rigidbody::isSleeping() const {
    return m_inWorld && m_body->getActivationState() == ISLAND_SLEEPING;
}

// Blends the last two recorded poses, so 0 is the earlier and 1 the latest: from x = 1 to x = 2,
// alpha 0.25 gives 1.25. Before the first rebuild there are no recorded poses to blend.
Vec3 Rigidbody::interpolatedPosition(float alpha) const {
    if (!m_built) {
        return transform().position();
    }
    return glm::mix(m_previousPose.position, m_currentPose.position, std::clamp(alpha, 0.0f, 1.0f));
}

Quat Rigidbody::interpolatedRotation(float alpha) const {
    if (!m_built) {
        return transform().rotation();
    }
    return glm::slerp(m_previousPose.rotation, m_currentPose.rotation, std::clamp(alpha, 0.0f, 1.0f));
}

// A lone collider is used without a compound, so its child index says nothing and is ignored.
// Otherwise the index follows the order in which rebuild added the children.
Collider* Rigidbody::colliderAt(int childIndex) const {
    if (m_shapeColliders.size() == 1) {
        return m_shapeColliders.front();
    }
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= m_shapeColliders.size()) {
        return nullptr;
    }
    return m_shapeColliders[static_cast<std::size_t>(childIndex)];
}

bool Rigidbody::scaleChanged() const {
    for (const Collider* collider : m_shapeColliders) {
        if (collider->worldScale() != collider->m_shapeScale) {
            return true;
        }
    }
    return false;
}

void Rigidbody::rebuild(const std::vector<Collider*>& colliders, const Vec3& gravity) {
    btRigidBody& bullet = body();
    // Where the object stands: the simulation's pose, unless game code moved the transform since.
    const bool moved = !m_built || transform().hierarchyStamp() != m_syncedStamp;
    const Pose objectPose = moved ? transformPose() : simulatedTransformPose();
    // framePose is in world space, and self.inverse() makes it relative to this object. That has
    // to be the transform's pose: objectPose may be the simulation's, and mixing the two would
    // shift the colliders on the body.
    const Pose self = transformPose();

    m_shapeColliders = colliders;
    btCollisionShape* shape = nullptr;
    if (colliders.empty()) {
        m_ownShape = std::make_unique<btEmptyShape>();
        shape = m_ownShape.get();
        m_principal = {};
        // An empty shape has no inertia to give, so a fixed amount per kilogram lets the body
        // still turn.
        m_unitInertia = Vec3(0.01f);
    } else if (colliders.size() == 1) {
        // A lone collider's shape is used as it is, placed at the body's centre of mass.
        Collider& only = *colliders.front();
        // Bullet still points at the old shape until setCollisionShape below, so nothing may use
        // the body's shape in between. The new one stays the collider's; m_ownShape holds only
        // shapes made here.
        m_ownShape.reset();
        shape = &only.shape();
        m_principal = self.inverse() * only.framePose();
        btVector3 inertia;
        shape->calculateLocalInertia(1.0f, inertia);
        m_unitInertia = toGlm(inertia);
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(colliders.size()));
        std::vector<btScalar> masses;
        float totalVolume = 0.0f;
        for (Collider* collider : colliders) {
            // The floor keeps a collider without volume from getting no mass and the total from
            // being zero. Volumes of 3 and 1 become shares of 0.75 and 0.25.
            masses.push_back(std::max(collider->volume(collider->worldScale()), 1e-6f));
            totalVolume += masses.back();
            compound->addChildShape(toBt(self.inverse() * collider->framePose()), &collider->shape());
        }
        for (btScalar& share : masses) {
            share /= totalVolume; // shares of one kilogram, so the inertia is per kilogram
        }
        btTransform principal;
        btVector3 inertia;
        compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        // Bullet takes a shape's origin as the centre of mass and its axes as the principal ones,
        // so the children are moved into that frame. The bounds are worked out once afterwards
        // instead of per child.
        const btTransform toPrincipal = principal.inverse();
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
        }
        compound->recalculateLocalAabb();
        m_principal = toPose(principal);
        m_unitInertia = toGlm(inertia);
        shape = compound.get();
        m_ownShape = std::move(compound);
    }
    bullet.setCollisionShape(shape);
    int flags = bullet.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (colliders.empty()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    } else {
        flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    bullet.setCollisionFlags(flags);
    applyContinuousCollision();

    const btTransform start = toBt(objectPose * m_principal);
    bullet.setCenterOfMassTransform(start);
    // For a kinematic body Bullet derives velocity from the gap between this transform and the
    // world transform, so a stale one would turn the placement into a sudden motion.
    bullet.setInterpolationWorldTransform(start);
    // Has to be stored before applyMassProperties, which reads it.
    m_gravity = gravity;
    applyMassProperties();
    applyDamping();
    setFreezeRotation(m_freeze[0], m_freeze[1], m_freeze[2]);
    bullet.setSleepingThresholds(m_sleepLinear, m_sleepAngular);
    if (!colliders.empty()) {
        bullet.setFriction(colliders.front()->friction());
        bullet.setRestitution(colliders.front()->restitution());
    }
    m_kinematicMoving = false;
    // After an outside move both poses become the new one, so that interpolation does not draw a
    // slide from the old place.
    recordPose(objectPose, moved);
    m_built = true;
    m_dirty = false;
}

void Rigidbody::applyMassProperties() {
    btRigidBody& bullet = *m_body;
    const int flags = bullet.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (m_isKinematic) {
        bullet.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        bullet.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        bullet.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        bullet.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    } else {
        // The flags go in before setMassProps, which itself sets Bullet's static flag for mass 0
        // and clears it otherwise. Written afterwards, this older copy could make a body that was
        // kinematic static again.
        bullet.setCollisionFlags(flags);
        bullet.setMassProps(m_mass, engine::toBt(m_unitInertia * m_mass));
    }
    bullet.updateInertiaTensor();
    if (m_useGravity && !m_isKinematic) {
        // With world gravity disabled, Bullet does not put its own gravity on the body when it
        // joins the world. setGravity turns the acceleration into a force with the current mass,
        // so it must follow setMassProps.
        bullet.setFlags(bullet.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        bullet.setGravity(engine::toBt(m_gravity));
    } else {
        bullet.setFlags(bullet.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        bullet.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    applyActivation();
}

void Rigidbody::applyActivation() {
    btRigidBody& bullet = *m_body;
    // Kinematic bodies, and jointed ones unless told otherwise, must not fall asleep. Bullet's
    // ordinary state setter will not leave DISABLE_DEACTIVATION, hence the forced change both
    // ways; for the same reason activate below does not undo it.
    if (m_isKinematic || (m_jointCount > 0 && !m_sleepsWhileJointed)) {
        bullet.forceActivationState(DISABLE_DEACTIVATION);
    } else if (bullet.getActivationState() == DISABLE_DEACTIVATION) {
        bullet.forceActivationState(ACTIVE_TAG);
    }
    bullet.activate(true);
}

void Rigidbody::applyDamping() {
    m_body->setDamping(bulletDamping(m_drag), bulletDamping(m_angularDrag));
}

// Teleports the body with no motion in between: a sweep under way is dropped and both recorded
// poses become the new one. Its velocity is left as it is.
void Rigidbody::place(const Pose& pose) {
    const btTransform placed = toBt(pose * m_principal);
    m_body->setCenterOfMassTransform(placed);
    m_body->setInterpolationWorldTransform(placed);
    m_body->activate(true);
    m_kinematicMoving = false;
    recordPose(pose, true);
}

// Only records the two ends; prepareSubstep does the moving. A 0.4 m move is swept, while one of
// 1.5 m or a turn of 60 degrees becomes a placement.
void Rigidbody::sweepTo(const Pose& pose) {
    m_kinematicFrom = toPose(m_body->getCenterOfMassTransform());
    m_kinematicTo = pose * m_principal;
    // A jump (a reset, a respawn) is a placement: sweeping it would fling whatever lies at its end.
    if (glm::length(m_kinematicTo.position - m_kinematicFrom.position) > kMaxSweepDistance ||
        angleBetween(m_kinematicTo.rotation, m_kinematicFrom.rotation) > kMaxSweepDegrees) {
        place(pose);
        return;
    }
    m_kinematicMoving = true;
}

// Takes the transform's move first and a requested move second, so the request wins when both come
// in one step. For a kinematic body the second sweep simply replaces the first, because sweeping
// has not moved it yet.
void Rigidbody::syncFromTransform() {
    const std::uint64_t stamp = transform().hierarchyStamp();
    if (stamp != m_syncedStamp) {
        m_syncedStamp = stamp;
        if (m_isKinematic) {
            m_transformDriven = true;
            sweepTo(transformPose());
        } else {
            place(transformPose());
        }
    }
    if (m_hasMove) {
        m_hasMove = false;
        if (m_isKinematic) {
            // The target is not in the transform yet, so writeBack has to write it there.
            m_transformDriven = false;
            sweepTo(m_moveTarget);
        } else {
            place(m_moveTarget);
        }
    }
}

void Rigidbody::prepareSubstep(float fraction) {
    if (m_kinematicMoving) {
        const Pose at{glm::mix(m_kinematicFrom.position, m_kinematicTo.position, fraction),
                      glm::slerp(m_kinematicFrom.rotation, m_kinematicTo.rotation, fraction)};
        // Only the world transform moves; Bullet derives the sweep velocity from the previous one.
        m_body->setWorldTransform(toBt(at));
    }
    // Applied anew in each substep because Bullet clears its force totals after a step.
    // finishSubstep empties ours only after the last one, so a force acts over the whole fixed
    // step however it is split.
    if (!m_isKinematic && (m_force != Vec3(0.0f) || m_torque != Vec3(0.0f))) {
        m_body->applyCentralForce(engine::toBt(m_force));
        m_body->applyTorque(engine::toBt(m_torque));
    }
}

void Rigidbody::finishSubstep(bool lastOfStep) {
    if (lastOfStep) {
        m_kinematicMoving = false;
        m_force = Vec3(0.0f);
        m_torque = Vec3(0.0f);
    }
}

void Rigidbody::writeBack() {
    const Pose pose = simulatedTransformPose();
    const bool movedByParent = transform().hierarchyStamp() != m_syncedStamp;
    // A kinematic body that follows its transform already has its pose there, so nothing is
    // written over it.
    const bool sourceIsTransform = m_isKinematic && m_transformDriven;
    // A sleeping body is skipped unless its transform has changed, as when a parent written
    // earlier carried it along; then the simulated pose is put back.
    if (!sourceIsTransform && (m_body->isActive() || movedByParent)) {
        transform().setPositionAndRotation(pose.position, pose.rotation);
    }
    // Recorded for sleeping bodies too, so that the previous pose catches up and interpolation
    // comes to rest.
    recordPose(pose, false);
}

void Rigidbody::recordPose(const Pose& pose, bool teleported) {
    m_previousPose = teleported ? pose : m_currentPose;
    m_currentPose = pose;
}

// Counts all ancestor transforms, with or without a body; a root has 0. A child is thus deeper
// than its parent, and sorting by depth puts parents first.
int Rigidbody::depth() const {
    int depth = 0;
    for (const Transform* at = transform().parent(); at != nullptr; at = at->parent()) {
        ++depth;
    }
    return depth;
}

} // namespace engine
