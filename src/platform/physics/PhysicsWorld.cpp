/*
 * Mirrors the registered bodies, colliders, joints and constant forces into Bullet, steps the
 * simulation and writes the resulting poses back to the transforms. Changes to components mostly
 * just set dirty flags and take the affected object out of Bullet; flush() later rebuilds what is
 * marked, before a step or a query. Solid geometry and bodies live in the dynamics world, while
 * triggers sit in a second collision world that shares its dispatcher and is searched after each
 * step. A fixed step runs in a set order: rebuild, read transforms, prepare joints, simulate the
 * substeps, write poses back, then report trigger overlaps, which can run game code. The component
 * lists hold plain pointers, so a component has to be removed before it dies.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/log/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionConfiguration.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/ContactMaterial.h"
#include "platform/physics/DynamicsWorld.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WarmStartingSolver.h"
#include "platform/profile/ProfileScope.h"
#include "platform/scene/GameObject.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btIDebugDraw.h>
#include <algorithm>
#include <fmt/format.h>

namespace engine {
namespace {

// Upper limit for setSubsteps; each substep is a full Bullet step, so the cost of a fixed step
// grows with their number.
constexpr int kMaxSubsteps = 8;
// Margin around moved or removed static geometry within which sleeping bodies are woken.
constexpr float kWakeMargin = 0.05f;
const Vec3 kOutlineColour{0.2f, 1.0f, 0.4f};
const Vec3 kRayHitColour{1.0f, 0.9f, 0.2f};
const Vec3 kRayMissColour{0.6f, 0.6f, 0.6f};

// Each collider meets another with its own friction and bounciness (see combinedMaterial).
bool combineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* first, int /*part0*/,
                      int index0, const btCollisionObjectWrapper* second, int /*part1*/, int index1) {
    // The indices tell contactMaterialOf which child of a compound shape was touched, so two
    // colliders on the same body can answer with different materials.
    const ContactMaterial material =
        combinedMaterial(contactMaterialOf(*first->getCollisionObject(), index0),
                         contactMaterialOf(*second->getCollisionObject(), index1));
    // Overwrites the values Bullet computed from the two objects' own friction and restitution
    // before the solver reads them.
    point.m_combinedFriction = material.friction;
    point.m_combinedRestitution = material.restitution;
    return true;
}

// Hands Bullet's wireframes to the debug lines.
class OutlineCollector final : public btIDebugDraw {
public:
    // Keeps a reference to the lines, so the collector must not outlive them; collectOutlines
    // creates it on the stack for a single pass.
    explicit OutlineCollector(PhysicsDebugLines& lines) : m_lines(lines) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& /*color*/) override {
        m_lines.add(toGlm(from), toGlm(to), kOutlineColour);
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* warning) override { Log::error(fmt::format("Bullet: {}", warning)); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int /*mode*/) override {}
    // Wireframe alone makes Bullet draw the shapes but not contact points, bounding boxes or
    // constraints.
    int getDebugMode() const override { return DBG_DrawWireframe; }

private:
    PhysicsDebugLines& m_lines;
};

// Visits the broadphase proxies inside a box and wakes those that belong to a Rigidbody. Colliders
// with an object of their own are passed over, because they are static and are kept asleep on
// purpose.
class BodyWaker final : public btBroadphaseAabbCallback {
public:
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == kBodyObject) {
            // Forced activation also resets Bullet's idle timer, so the body gets its full time to
            // settle before it may sleep again.
            object->activate(true);
        }
        return true;
    }
};

} // namespace

// Each Bullet part takes raw pointers to parts built before it, and C++ initialises members in the
// order they are declared, so the class must declare them in this same order. Both worlds share
// one dispatcher and one configuration, but each has a broadphase of its own, which keeps triggers
// out of the simulation's pair search.
PhysicsWorld::PhysicsWorld()
    : m_configuration(std::make_unique<CollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()), m_solver(std::make_unique<WarmStartingSolver>()),
      m_world(std::make_unique<DynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                              m_configuration.get())),
      m_triggerBroadphase(std::make_unique<btDbvtBroadphase>()),
      m_triggerSpace(std::make_unique<btCollisionWorld>(m_dispatcher.get(), m_triggerBroadphase.get(),
                                                        m_configuration.get())),
      m_queries(std::make_unique<PhysicsQueries>(*m_world, *m_triggerSpace)) {
    // Moving a trigger only refreshes its box in the tree; the pair search it would otherwise start
    // could find nothing, as triggers pair with nothing.
    static_cast<btDbvtBroadphase&>(*m_triggerBroadphase).m_deferedcollide = true;
    m_world->setGravity(toBt(m_gravity));
    // Static geometry and triggers get their bounds refreshed when they move, not every step.
    m_world->setForceUpdateAllAabbs(false);
    m_world->getSolverInfo().m_numIterations = m_solverIterations;
    // This hook is a Bullet global, shared by all worlds in the process. Bullet calls it for
    // contacts in which at least one object carries CF_CUSTOM_MATERIAL_CALLBACK, a flag
    // attachObject sets on colliders.
    gContactAddedCallback = &combineMaterials;
}

// Takes everything out of Bullet while the worlds still exist, joints first because constraints
// refer to bodies. It uses the detach helpers and not removeBody or removeCollider, which would
// erase from the lists being iterated. The components themselves live on, so their back pointers
// are cleared to stop them from calling into a dead world.
PhysicsWorld::~PhysicsWorld() {
    for (ConfigurableJoint* joint : m_joints) {
        destroyConstraint(*joint);
        joint->m_world = nullptr;
    }
    for (Rigidbody* body : m_bodies) {
        detachBody(*body);
        body->m_world = nullptr;
    }
    for (Collider* collider : m_colliders) {
        detachObject(*collider);
        collider->m_world = nullptr;
        collider->m_owner = nullptr;
    }
    for (ConstantForce* force : m_constantForces) {
        force->m_world = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::current() {
    return Engine::current().system<PhysicsWorld>();
}

void PhysicsWorld::setGravity(const Vec3& gravity) {
    m_gravity = gravity;
    m_world->setGravity(toBt(gravity));
    for (Rigidbody* body : m_bodies) {
        // Each body keeps its own copy of gravity. One that is not built yet needs nothing more
        // here, since attachBody hands the current gravity to rebuild().
        body->m_gravity = gravity;
        if (body->m_built) {
            body->applyMassProperties();
        }
    }
}

void PhysicsWorld::setSolverIterations(int iterations) {
    // Out-of-range requests are clamped, not rejected: 0 becomes 1 and 250 becomes 100.
    m_solverIterations = std::clamp(iterations, 1, 100);
    m_world->getSolverInfo().m_numIterations = m_solverIterations;
}

void PhysicsWorld::setSubsteps(int substeps) {
    m_substeps = std::clamp(substeps, 1, kMaxSubsteps);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collides) {
    m_layers.set(a, b, collides);
    // The proxies already in Bullet keep their old masks until the next flush. Both flags are
    // needed, because flush returns early when m_structureDirty is not set.
    m_filtersDirty = true;
    m_structureDirty = true;
}

// How far the current time lies past the last fixed step, as a fraction of a step, for blending
// poses between steps. With time 1.03, fixedTime 1.02 and a step of 0.02 the result is 0.5.
// Without a valid step length it returns 1.
float PhysicsWorld::interpolationAlpha() const {
    const Clocks& clocks = Engine::current().clocks();
    if (clocks.fixedDeltaTime <= 0.0f) {
        return 1.0f;
    }
    const double ahead = (clocks.time - clocks.fixedTime) / clocks.fixedDeltaTime;
    return static_cast<float>(std::clamp(ahead, 0.0, 1.0));
}

// ---- registration -------------------------------------------------------------------------------

void PhysicsWorld::addBody(Rigidbody& body) {
    // Nothing enters Bullet yet; the next flush attaches the body. By then its m_world must point
    // here, because resolveOwnership skips bodies of which that is not true. The ownership flag is
    // set because the new body may take over colliders on its object or below, and the order flag
    // because it may be the parent of bodies already listed.
    m_bodies.push_back(&body);
    body.m_gravity = m_gravity;
    body.m_dirty = true;
    m_structureDirty = true;
    m_ownershipDirty = true;
    m_bodyOrderDirty = true;
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    // The body leaves Bullet first, while its shape and colliders are still intact.
    detachBody(body);
    std::erase(m_bodies, &body);
    for (Collider* collider : m_colliders) {
        if (collider->m_owner == &body) {
            // The orphaned colliders are marked dirty so that the next flush decides anew what
            // they are: resolveOwnership may find another body further up the hierarchy, and
            // otherwise they stand on their own.
            detachObject(*collider);
            collider->m_owner = nullptr;
            collider->m_dirty = true;
        }
    }
    body.m_shapeColliders.clear();
    body.m_world = nullptr;
    m_structureDirty = true;
    m_ownershipDirty = true;
}

// Takes the body out of Bullet at once and leaves rebuilding it to the next flush, so several
// changes in a row cost one rebuild. Its joints lose their constraints too, and prepareJoints
// makes them again in the next step. A body that is not registered here is ignored.
void PhysicsWorld::bodyChanged(Rigidbody& body) {
    if (body.m_world != this) {
        return;
    }
    detachBody(body);
    body.m_dirty = true;
    m_structureDirty = true;
}

void PhysicsWorld::addCollider(Collider& collider) {
    m_colliders.push_back(&collider);
    collider.m_dirty = true;
    collider.m_triggerUnheard = false;
    m_structureDirty = true;
    m_ownershipDirty = true;
}

void PhysicsWorld::removeCollider(Collider& collider) {
    dropCollider(collider, true);
}

// Same removal as removeCollider, but without delivering trigger exits, so no game code runs for
// them.
void PhysicsWorld::forgetCollider(Collider& collider) {
    dropCollider(collider, false);
}

void PhysicsWorld::dropCollider(Collider& collider, bool deliverExits) {
    // The collider's own object and its owner's body both leave Bullet before the collider is
    // forgotten, so nothing in the simulation goes on using its shape. The owner's list is cleared
    // as well, since it would otherwise keep a pointer to the departing collider until the
    // rebuild.
    detachObject(collider);
    if (collider.m_owner != nullptr) {
        bodyChanged(*collider.m_owner);
        collider.m_owner->m_shapeColliders.clear();
    }
    std::erase(m_colliders, &collider);
    collider.m_owner = nullptr;
    collider.m_world = nullptr;
    // Last, because the exits run game code, which may change anything.
    m_triggers.colliderGone(collider, deliverExits);
}

// Handles both roles a collider can have: its own object is removed, and if a body owns it, that
// body is taken out for a rebuild too. The next flush puts back whichever applies.
void PhysicsWorld::colliderChanged(Collider& collider) {
    if (collider.m_world != this) {
        return;
    }
    detachObject(collider);
    if (collider.m_owner != nullptr) {
        bodyChanged(*collider.m_owner);
    }
    collider.m_dirty = true;
    m_structureDirty = true;
}

void PhysicsWorld::addJoint(ConfigurableJoint& joint) {
    // The constraint is created by prepareJoints in the next fixed step, when the bodies it links
    // have been attached.
    m_joints.push_back(&joint);
}

void PhysicsWorld::removeJoint(ConfigurableJoint& joint) {
    destroyConstraint(joint);
    std::erase(m_joints, &joint);
    joint.m_world = nullptr;
}

void PhysicsWorld::addConstantForce(ConstantForce& force) {
    m_constantForces.push_back(&force);
}

void PhysicsWorld::removeConstantForce(ConstantForce& force) {
    std::erase(m_constantForces, &force);
    force.m_world = nullptr;
}

void PhysicsWorld::componentGone(Component& component) {
    // Components leave when disabled, which destruction does first; this catches the rest.
    if (auto* collider = dynamic_cast<Collider*>(&component);
        collider != nullptr && collider->m_world == this) {
        // The m_world tests make this do nothing for a component that has already left, because
        // each remove method clears that pointer.
        removeCollider(*collider);
    } else if (auto* body = dynamic_cast<Rigidbody*>(&component); body != nullptr && body->m_world == this) {
        removeBody(*body);
    } else if (auto* joint = dynamic_cast<ConfigurableJoint*>(&component);
               joint != nullptr && joint->m_world == this) {
        removeJoint(*joint);
    } else if (auto* force = dynamic_cast<ConstantForce*>(&component);
               force != nullptr && force->m_world == this) {
        removeConstantForce(*force);
    }
}

// ---- keeping Bullet in step with the components -------------------------------------------------

void PhysicsWorld::flush() {
    // Rebuilds whatever is marked dirty, and costs one test when nothing is. Ownership comes
    // first, as it can mark more colliders and bodies dirty; colliders and bodies are then
    // attached using the owners it found.
    if (!m_structureDirty) {
        return;
    }
    if (m_ownershipDirty) {
        resolveOwnership();
    }
    for (Collider* collider : m_colliders) {
        if (collider->m_dirty) {
            collider->m_dirty = false;
            if (collider->ownsObject()) {
                attachObject(*collider);
            } else {
                // This collider is represented through its body's shape, so an object left from an
                // earlier state must go, or it would exist twice in the simulation.
                detachObject(*collider);
            }
        }
    }
    for (Rigidbody* body : m_bodies) {
        if (body->m_dirty) {
            attachBody(*body);
        }
    }
    if (m_bodyOrderDirty) {
        // Parents first, so a child's written pose is not moved again by its parent's.
        std::stable_sort(m_bodies.begin(), m_bodies.end(),
                         [](const Rigidbody* a, const Rigidbody* b) { return a->depth() < b->depth(); });
        m_bodyOrderDirty = false;
    }
    if (m_filtersDirty) {
        refreshFilters();
    }
    // Cleared last because resolveOwnership calls bodyChanged, which sets the flag again for work
    // that this same flush has already done.
    m_structureDirty = false;
}

// Finds the owner of each collider by walking from its own object up through the parents to the
// nearest Rigidbody registered in this world. A collider on a child without a body therefore
// belongs to its parent's body, if there is one.
void PhysicsWorld::resolveOwnership() {
    m_ownershipDirty = false;
    for (Collider* collider : m_colliders) {
        Rigidbody* owner = nullptr;
        for (const Transform* at = &collider->transform(); at != nullptr && owner == nullptr;
             at = at->parent()) {
            for (Rigidbody* body : at->gameObject().getComponents<Rigidbody>()) {
                if (body->m_world == this) {
                    owner = body;
                    break;
                }
            }
        }
        if (owner == collider->m_owner) {
            continue;
        }
        // When the owner changes, the old body must lose the shape and the new one must gain it,
        // so both are taken out for a rebuild.
        if (collider->m_owner != nullptr) {
            bodyChanged(*collider->m_owner);
        }
        detachObject(*collider);
        collider->m_owner = owner;
        if (owner != nullptr) {
            bodyChanged(*owner);
        }
        collider->m_dirty = true;
    }
}

// Removes the body from the simulation but keeps its Bullet object for later. Constraints go first
// because they hold references to the body and must not be solved without it in the world.
void PhysicsWorld::detachBody(Rigidbody& body) {
    for (ConfigurableJoint* joint : m_joints) {
        if (joint->m_limb == &body || joint->m_connected == &body) {
            destroyConstraint(*joint);
        }
    }
    if (body.m_inWorld) {
        // Bodies asleep on top of this one would otherwise stay hanging in the air, as Bullet does
        // not wake them when their support is removed.
        wakeBodiesTouching(*body.m_body);
        m_world->removeRigidBody(body.m_body.get());
        body.m_inWorld = false;
    }
}

void PhysicsWorld::attachBody(Rigidbody& body) {
    std::vector<Collider*> shapeColliders;
    for (Collider* collider : m_colliders) {
        // Triggers are left out of the body's shape, because they have objects of their own in the
        // trigger world and must not cause contacts.
        if (collider->m_owner == &body && !collider->isTrigger()) {
            shapeColliders.push_back(collider);
        }
    }
    body.rebuild(shapeColliders, m_gravity);
    const int layer = body.gameObject().layer();
    const bool solid = !shapeColliders.empty();
    // A body without solid colliders gets an empty group and mask, so it still moves but pairs
    // with nothing.
    m_world->addRigidBody(body.m_body.get(), solid ? static_cast<int>(layerBit(layer)) : 0,
                          solid ? static_cast<int>(m_layers.mask(layer)) : 0);
    // Remembers the layer and the hierarchy stamp used here, so that later syncs can tell a real
    // change from a state already applied.
    body.m_filterLayer = layer;
    body.m_inWorld = true;
    body.m_syncedStamp = body.transform().hierarchyStamp();
}

// Does nothing for a collider whose object is not in a world, so callers need not check first. The
// object itself is kept and reused by the next attachObject.
void PhysicsWorld::detachObject(Collider& collider) {
    if (!collider.m_objectInWorld) {
        return;
    }
    if (!collider.isTrigger()) {
        wakeBodiesTouching(*collider.m_object);
    }
    worldOf(*collider.m_object).removeCollisionObject(collider.m_object.get());
    collider.m_objectInWorld = false;
}

void PhysicsWorld::attachObject(Collider& collider) {
    detachObject(collider);
    // Created once and then reused. The user index and pointer are what colliderOf and BodyWaker
    // rely on to tell this object from a body's.
    if (!collider.m_object) {
        collider.m_object = std::make_unique<btCollisionObject>();
        collider.m_object->setUserPointer(&collider);
        collider.m_object->setUserIndex(kColliderObject);
    }
    btCollisionObject& object = *collider.m_object;
    object.setCollisionShape(&collider.shape());
    const Pose pose = collider.framePose();
    object.setWorldTransform(toBt(pose.position, pose.rotation));
    const bool solid = !collider.isTrigger();
    // The flags must be set before worldOf is called below, since it picks the world from
    // CF_NO_CONTACT_RESPONSE.
    object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                             (solid ? 0 : btCollisionObject::CF_NO_CONTACT_RESPONSE));
    object.setFriction(collider.friction());
    object.setRestitution(collider.restitution());
    // Triggers never pair in the broadphase: their overlaps are asked for after each step.
    const int layer = collider.gameObject().layer();
    worldOf(object).addCollisionObject(&object, solid ? static_cast<int>(layerBit(layer)) : 0,
                                       solid ? static_cast<int>(m_layers.mask(layer)) : 0);
    // Bullet skips a pair when neither side is active, so keeping static objects asleep means that
    // bodies sleeping on them cost no collision work. It is also why nearby bodies have to be
    // woken by hand when static geometry changes.
    object.forceActivationState(ISLAND_SLEEPING);
    collider.m_objectInWorld = true;
    collider.m_filterLayer = layer;
    collider.m_syncedStamp = collider.transform().hierarchyStamp();
    if (solid) {
        wakeBodiesTouching(object);
    }
}

// Undoes what prepareJoints did when it added the constraint. It is taken out of the world before
// it is freed, because Bullet holds just a raw pointer to it.
void PhysicsWorld::destroyConstraint(ConfigurableJoint& joint) {
    if (!joint.m_constraint) {
        return;
    }
    m_world->removeConstraint(joint.m_constraint.get());
    joint.m_constraint.reset();
    for (Rigidbody* body : {joint.m_limb, joint.m_connected}) {
        if (body != nullptr) {
            // The count must drop on the same bodies that prepareJoints raised it on, so the
            // recorded m_limb and m_connected are used and not the joint's present connectedBody,
            // which may have changed. A body with two joints goes from 2 to 1 here.
            body->m_jointCount--;
            body->applyActivation();
        }
    }
    joint.m_limb = nullptr;
    joint.m_connected = nullptr;
}

void PhysicsWorld::prepareJoints() {
    for (ConfigurableJoint* joint : m_joints) {
        Rigidbody* limb = joint->ownBody();
        Rigidbody* connected = joint->connectedBody.get();
        // A null connected body is allowed and gives a joint with one body. A connected body that
        // is set but not in the world, or that is the limb itself, rules the constraint out for
        // this step.
        if (limb == nullptr || (connected != nullptr && !connected->inWorld()) || connected == limb) {
            destroyConstraint(*joint);
            // Logged once per joint, and just for setups that cannot work: no Rigidbody on the
            // object, or a body joined to itself. A body that is merely out of the world for now
            // passes silently, and the joint is tried again next step.
            if (!joint->m_reportedMissingBody &&
                (joint->getComponent<Rigidbody>() == nullptr || connected == limb)) {
                Log::error(
                    fmt::format("ConfigurableJoint on '{}' needs a Rigidbody on its object and a different "
                                "connected body",
                                joint->gameObject().name()));
                joint->m_reportedMissingBody = true;
            }
            continue;
        }
        // The constraint is built from the captured frames, so new frames require a new
        // constraint.
        if (!joint->m_framesCaptured || joint->frameSettingsChanged()) {
            destroyConstraint(*joint);
            joint->captureFrames(*limb, connected);
        } else if (joint->m_applied.enableCollision != joint->enableCollision) {
            // Bullet takes the collision setting when a constraint is added, so changing it means
            // removing the constraint and adding it again.
            destroyConstraint(*joint);
        }
        if (!joint->m_constraint) {
            joint->createConstraint(*limb, connected);
            // Bullet's parameter says whether to disable collisions between the linked bodies,
            // hence the negation.
            m_world->addConstraint(joint->m_constraint.get(), !joint->enableCollision);
            for (Rigidbody* body : {limb, connected}) {
                if (body != nullptr) {
                    body->m_jointCount++;
                    body->applyActivation();
                }
            }
        }
        // Runs every step, also for constraints that were kept, so motion settings can change
        // without a rebuild.
        joint->applyMotionSettings();
    }
}

void PhysicsWorld::applyFilter(btCollisionObject& object, int layer, bool solid) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    // Without a proxy the object is in no broadphase, and it will get its filter when it is
    // attached.
    if (proxy == nullptr) {
        return;
    }
    proxy->m_collisionFilterGroup = solid ? static_cast<int>(layerBit(layer)) : 0;
    proxy->m_collisionFilterMask = solid ? static_cast<int>(m_layers.mask(layer)) : 0;
    // Drop the pairs the new filter forbids, then let the broadphase look for the ones it now allows.
    btBroadphaseInterface& broadphase = *worldOf(object).getBroadphase();
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, m_dispatcher.get());
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    // The box has not moved, and a plain bounds update could skip the pair search for that reason;
    // the forced one searches regardless.
    static_cast<btDbvtBroadphase&>(broadphase).setAabbForceUpdate(proxy, min, max, m_dispatcher.get());
    // Wakes the object so that the new filter takes effect in the next step. Callers that pass a
    // static object put it back to sleep afterwards.
    object.activate(true);
}

void PhysicsWorld::refreshFilters() {
    m_filtersDirty = false;
    for (Rigidbody* body : m_bodies) {
        if (body->m_inWorld) {
            applyFilter(*body->m_body, body->m_filterLayer, !body->m_shapeColliders.empty());
        }
    }
    for (Collider* collider : m_colliders) {
        if (collider->m_objectInWorld) {
            applyFilter(*collider->m_object, collider->m_filterLayer, !collider->isTrigger());
            collider->m_object->forceActivationState(ISLAND_SLEEPING);
        }
    }
}

// Bodies whose scale changed need new shapes, so they are marked dirty. This has to run before
// flush so that the rebuild happens in the same pass. The stamp comparison comes first and spares
// bodies whose hierarchy has not changed the scale check.
void PhysicsWorld::checkBodyScales() {
    for (Rigidbody* body : m_bodies) {
        if (body->m_inWorld && body->transform().hierarchyStamp() != body->m_syncedStamp &&
            body->scaleChanged()) {
            bodyChanged(*body);
        }
    }
}

void PhysicsWorld::syncBodies() {
    for (Rigidbody* body : m_bodies) {
        if (!body->m_inWorld) {
            continue;
        }
        const int layer = body->gameObject().layer();
        // A layer change needs just a new filter, not a rebuild of the body.
        if (layer != body->m_filterLayer) {
            body->m_filterLayer = layer;
            applyFilter(*body->m_body, layer, !body->m_shapeColliders.empty());
        }
        body->syncFromTransform();
    }
}

void PhysicsWorld::syncColliderObjects() {
    for (Collider* collider : m_colliders) {
        if (!collider->m_objectInWorld) {
            continue;
        }
        btCollisionObject& object = *collider->m_object;
        const bool solid = !collider->isTrigger();
        const int layer = collider->gameObject().layer();
        if (layer != collider->m_filterLayer) {
            collider->m_filterLayer = layer;
            applyFilter(object, layer, solid);
            object.forceActivationState(ISLAND_SLEEPING);
        }
        const std::uint64_t stamp = collider->transform().hierarchyStamp();
        // An unchanged stamp means neither this transform nor a parent has moved, so static
        // geometry costs almost nothing per step.
        if (stamp == collider->m_syncedStamp) {
            continue;
        }
        collider->m_syncedStamp = stamp;
        // A new scale needs a new shape, so the object is attached afresh; that also sets the
        // pose, the filter and the stamp.
        if (collider->worldScale() != collider->m_shapeScale) {
            attachObject(*collider);
            continue;
        }
        if (solid) {
            // Woken at the old place for bodies that rested on the collider, and again below at
            // the new place for bodies it has moved into or against.
            wakeBodiesTouching(object);
        }
        const Pose pose = collider->framePose();
        object.setWorldTransform(toBt(pose.position, pose.rotation));
        // The constructor turned off Bullet's refresh of all bounds, so without this call the
        // broadphase would go on using the old box.
        worldOf(object).updateSingleAabb(&object);
        if (solid) {
            wakeBodiesTouching(object);
        }
    }
}

// Brings Bullet up to date with the components and transforms without advancing time, in the same
// order as the start of fixedStep.
void PhysicsWorld::syncTransforms() {
    checkBodyScales();
    flush();
    syncBodies();
    syncColliderObjects();
}

void PhysicsWorld::wakeBodiesTouching(const btCollisionObject& object) {
    btVector3 min;
    btVector3 max;
    // Grows the object's current bounds by kWakeMargin on all sides, so bodies that rest on it
    // with a small gap are found too. A floor whose box ends at y = 1.0 is tested up to 1.05,
    // which wakes a body whose box starts at 1.04.
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    BodyWaker waker;
    m_broadphase->aabbTest(min - margin, max + margin, waker);
}

btCollisionWorld& PhysicsWorld::worldOf(const btCollisionObject& object) {
    // A trigger's object is flagged as having no contact response when it is attached (and only
    // then), so the flag says where it went even if the collider has since changed. Bodies, even
    // those with only triggers, live in the dynamics world.
    const bool trigger = object.getUserIndex() == kColliderObject && !object.hasContactResponse();
    return trigger ? *m_triggerSpace : static_cast<btCollisionWorld&>(*m_world);
}

int PhysicsWorld::collisionObjectCount() const {
    return m_world->getNumCollisionObjects() + m_triggerSpace->getNumCollisionObjects();
}

int PhysicsWorld::contactCount() const {
    // Bullet keeps a manifold for objects whose boxes merely overlap, so empty ones are not
    // counted. A manifold with four contact points counts once.
    int touching = 0;
    for (int i = 0; i < m_dispatcher->getNumManifolds(); ++i) {
        if (m_dispatcher->getManifoldByIndexInternal(i)->getNumContacts() > 0) {
            ++touching;
        }
    }
    return touching;
}

// ---- the step -----------------------------------------------------------------------------------

void PhysicsWorld::fixedStep(float dt) {
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // values.
    if (!(dt > 0.0f)) {
        return;
    }
    const ProfileScope profile(FrameProfile::kPhysics);
    // The order matters: scale changes mark bodies for the flush, the flush attaches bodies and
    // colliders, the syncs then read their transforms, and joints come last because they need both
    // bodies in the world.
    checkBodyScales();
    flush();
    syncBodies();
    syncColliderObjects();
    prepareJoints();
    for (ConstantForce* constant : m_constantForces) {
        Rigidbody* body = constant->getComponent<Rigidbody>();
        if (body != nullptr && body->m_inWorld) {
            // Zero vectors are skipped, so a component with nothing to apply makes no call on its
            // body.
            if (constant->force != Vec3(0.0f)) {
                body->addForce(constant->force);
            }
            if (constant->torque != Vec3(0.0f)) {
                body->addTorque(constant->torque);
            }
        }
    }

    const float h = dt / static_cast<float>(m_substeps);
    for (int substep = 0; substep < m_substeps; ++substep) {
        // The share of the step completed at the end of this substep. With dt 0.02 and four
        // substeps, h is 0.005 and the fraction runs 0.25, 0.5, 0.75, 1.
        const float fraction = static_cast<float>(substep + 1) / static_cast<float>(m_substeps);
        for (Rigidbody* body : m_bodies) {
            if (body->m_inWorld) {
                body->prepareSubstep(fraction);
            }
        }
        for (ConfigurableJoint* joint : m_joints) {
            if (joint->m_constraint) {
                joint->prepareSubstep(h);
            }
        }
        // No Bullet substepping: each call is exactly one step of h.
        m_world->stepSimulation(h, 0, h);
        for (Rigidbody* body : m_bodies) {
            if (body->m_inWorld) {
                // The argument is true on the last substep.
                body->finishSubstep(substep + 1 == m_substeps);
            }
        }
    }
    writeBack();
    // Writing the bodies back also moves the colliders parented to them, so trigger objects must
    // follow before updateTriggers looks for overlaps; otherwise they would be tested where they
    // were before the step.
    syncColliderObjects();
    ++m_stepCount;
    if (m_debugLines.enabled()) {
        collectOutlines();
        m_debugLines.finishStep();
    }
    // Last, because delivering trigger events can run game code, which may add or remove
    // components.
    updateTriggers();
}

void PhysicsWorld::writeBack() {
    // Relies on the parents-first order that flush establishes.
    for (Rigidbody* body : m_bodies) {
        if (body->m_inWorld) {
            body->writeBack();
        }
    }
    // Stamps are taken after every body is written: a parent's write moves its children's stamps.
    for (Rigidbody* body : m_bodies) {
        if (body->m_inWorld) {
            // Recording the stamp marks this pose as already known, so the simulation's own write
            // is not mistaken for a move made by the game at the next sync.
            body->m_syncedStamp = body->transform().hierarchyStamp();
        }
    }
}

void PhysicsWorld::updateTriggers() {
    // Overlaps are all gathered before any are delivered, so game code called from the tracker
    // cannot change m_colliders while this loop walks it.
    m_overlaps.clear();
    for (Collider* collider : m_colliders) {
        if (!collider->isTrigger() || !collider->m_objectInWorld) {
            collider->m_triggerUnheard = false;
            continue;
        }
        // A trigger nobody listens to stays a target for the others and for queries, but does not
        // look for what is inside it. When a listener arrives, what it finds then counts as having
        // been inside all along, as it would had the trigger kept looking.
        if (!TriggerTracker::hasListener(*collider)) {
            collider->m_triggerUnheard = true;
            continue;
        }
        // Read before the flag is cleared, so that just the first search after a listener arrives
        // is marked as adopted.
        const bool adopted = collider->m_triggerUnheard;
        collider->m_triggerUnheard = false;
        for (Collider* other : m_queries->triggerOverlaps(*collider, m_layers)) {
            m_overlaps.push_back({collider, other, adopted});
        }
    }
    m_triggers.update(m_overlaps);
}

void PhysicsWorld::collectOutlines() {
    OutlineCollector collector(m_debugLines);
    for (btCollisionWorld* world : {static_cast<btCollisionWorld*>(m_world.get()), m_triggerSpace.get()}) {
        world->setDebugDrawer(&collector);
        world->debugDrawWorld();
        // The collector lives on this function's stack, so neither world may keep a pointer to it.
        world->setDebugDrawer(nullptr);
    }
}

// ---- queries ------------------------------------------------------------------------------------

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit, bool hitTriggers) {
    // Picks up components added, removed or changed since the last flush. It does not read
    // transforms again, so an attached collider that was moved since the last sync is still hit at
    // its old pose.
    flush();
    const bool found = m_queries->raycast(origin, direction, maxDistance, layerMask, hitTriggers, hit);
    // Normalising a direction of zero length would give NaN, so no line is drawn for one. A miss
    // is drawn at most 1000 units long, which keeps the line finite even when maxDistance is
    // infinite.
    if (m_debugLines.enabled() && glm::length(direction) > 1e-6f) {
        const Vec3 end =
            found ? hit.point : origin + glm::normalize(direction) * std::min(maxDistance, 1000.0f);
        m_debugLines.add(origin, end, found ? kRayHitColour : kRayMissColour);
    }
    return found;
}

bool PhysicsWorld::raycastAsSettled(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    int layerMask, RaycastHit& hit) const {
    // Being const, it does not flush: the ray sees the world as last built, ignores triggers and
    // leaves no debug line.
    return m_queries->raycast(origin, direction, maxDistance, layerMask, false, hit);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 int layerMask, bool hitTriggers) {
    flush();
    return m_queries->raycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, int layerMask,
                                                   bool hitTriggers) {
    flush();
    return m_queries->overlapSphere(center, radius, layerMask, hitTriggers);
}

// Gathers the triangles of solid colliders that belong to no body, since geometry owned by a body
// may move. The output vectors are not cleared here, so a caller that wants just this result must
// pass them empty.
void PhysicsWorld::collectStaticTriangles(int layerMask, std::vector<Vec3>& vertices,
                                          std::vector<int>& indices) {
    flush();
    for (const Collider* collider : m_colliders) {
        if (collider->m_objectInWorld && !collider->isTrigger() && collider->m_owner == nullptr &&
            inLayerMask(collider->gameObject().layer(), layerMask)) {
            collider->appendWorldTriangles(vertices, indices);
        }
    }
}

} // namespace engine
