/*
 * Carries a stun source from waiting to released and back. Awake records the pose and uses that
 * ReUse restores and FixedUpdate measures the fall against, so it has to run before both.
 * ActivePhysic releases the body and starts the live time, trigger entries then go to the hit rule
 * for m_TrapType, and both rules draw on the same m_AmountUse.
 */
#include "hazards/StunSource.h"

#include "core/PoolingManager.h"
#include "fighter/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"

namespace ka {
namespace {

// Explosions lift what they hit: the push comes from a point this far below the blast centre.
constexpr float kBlastUpwardsModifier = 3.0f;
constexpr int kStunHitAmount = 1000;

} // namespace

void StunSource::Awake() {
    defaultPosition = transform().position();
    defaultRotate = transform().rotation();
    defaulScale = transform().localScale();
    defaultAmountUse = m_AmountUse;
}

void StunSource::Start() {
    ShowMeshes(false);
}

void StunSource::ShowMeshes(bool visible) {
    for (const engine::Ref<engine::MeshRenderer>& mesh : meshs) {
        if (mesh) {
            mesh->gameObject().setActive(visible);
        }
    }
}

void StunSource::ActivePhysic(bool isActive) {
    ShowMeshes(true);
    if (rb) {
        // Comes before the impulse because a kinematic body does not respond to forces.
        rb->setKinematic(!isActive);
        rb->setUseGravity(isActive);
        rb->addForce(m_StartForce, engine::ForceMode::Impulse);
    }
    IsActive = isActive;
    invoke("DeactivateStunEffect", m_AutoDeactiveTime);
}

void StunSource::DeactivateStunEffect() {
    // Only the flag changes: the source stays visible and goes on falling, and an Explosion source
    // can still burst because HitExplosion does not read IsActive.
    IsActive = false;
}

void StunSource::ReUse() {
    if (rb) {
        rb->setKinematic(true);
        rb->setUseGravity(false);
    }
    IsActive = false;
    ShowMeshes(false);
    m_AmountUse = defaultAmountUse;
    transform().setPositionAndRotation(defaultPosition, defaultRotate);
    // The scale matters as much as the pose, since StunTrap shrinks the source to zero before it
    // calls ReUse.
    transform().setLocalScale(defaulScale);
}

void StunSource::FixedUpdate() {
    // A waiting source is kinematic and so is skipped, and putting a lost one away makes it
    // kinematic too, so this runs once per fall. With a waiting height of 10 the limit is -30.
    if (rb && !rb->isKinematic() && transform().position().y < defaultPosition.y - kLostDepth) {
        rb->setKinematic(true);
        rb->setUseGravity(false);
        IsActive = false;
        ShowMeshes(false);
    }
}

bool StunSource::invokeByName(std::string_view method) {
    if (method == "DeactivateStunEffect") {
        DeactivateStunEffect();
        return true;
    }
    return false;
}

void StunSource::OnTriggerEnter(engine::Collider& other) {
    if (m_TrapType == StunTrapType::Explosion) {
        HitExplosion(other);
    } else {
        HitNormal(other);
    }
}

void StunSource::HitNormal(engine::Collider& other) {
    if (m_AmountUse < 1 || !engine::inLayerMask(other.gameObject().layer(), detectLayer) || !IsActive) {
        return;
    }
    RagdollController* fighter = other.gameObject().getComponent<RagdollController>();
    if (fighter == nullptr) {
        return;
    }
    Core::PoolingManager* pools = Core::PoolingManager::Instance();
    if (m_HitEffect.Template && pools != nullptr) {
        pools->GetObject(m_HitEffect.Template.get(), other.closestPoint(transform().position()),
                         engine::identityQuat());
    }
    fighter->StunHit(kStunHitAmount);
    // Reached only after a fighter was stunned, so touching anything else costs nothing. With two
    // uses, a second fighter can be stunned within the same live time.
    --m_AmountUse;
}

void StunSource::HitExplosion(engine::Collider& other) {
    if (m_AmountUse < 1) {
        return;
    }
    // The point of the touched collider nearest to the source becomes the centre of both the
    // effect and the search for fighters.
    const engine::Vec3 contact = other.closestPoint(transform().position());
    Core::PoolingManager* pools = Core::PoolingManager::Instance();
    if (m_HitEffect.Template && pools != nullptr) {
        pools->GetObject(m_HitEffect.Template.get(), contact, m_HitEffect.Template->transform().rotation());
    }
    // Fighters are found by their whole-body trigger, so the query takes triggers too.
    for (engine::Collider* caught :
         engine::PhysicsWorld::current().overlapSphere(contact, m_Radius, detectLayer, true)) {
        RagdollController* fighter = caught->gameObject().getComponent<RagdollController>();
        if (fighter == nullptr) {
            continue;
        }
        fighter->StunHit(kStunHitAmount);
        if (engine::Rigidbody* root = fighter->GetRootPhysic()) {
            // m_Offset moves only the origin of the push; the search above stays centred on the
            // contact.
            root->addExplosionForce(m_Force, contact + m_Offset, m_Radius, kBlastUpwardsModifier,
                                    engine::ForceMode::Impulse);
        }
    }
    // Spent even when no fighter was in reach. With one use left, later contacts return at the top
    // until ReUse refills the count.
    --m_AmountUse;
}

} // namespace ka
