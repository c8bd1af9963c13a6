/*
 * Resolves a weapon's trigger contact into a hit. The attacker's per-target check comes first;
 * then effects, freeze, damage and the match's hit counts follow, and a stunned victim may also be
 * launched. Finally the attacker's mana is updated and the victim's root body is pushed away from
 * the attacker's hip. Contacts with rigidbodies that are not fighters skip the victim's part but
 * still reach the mana update.
 */
#include "fighter/HitAttack.h"

#include "audio/SoundHandle.h"
#include "core/PoolingManager.h"
#include "fighter/MatchReferee.h"
#include "fighter/RagdollController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <glm/glm.hpp>

namespace ka {

namespace {
// Offsets up to this length count as no direction, which avoids dividing by a length near zero.
constexpr float kSamePoint = 0.00001f;
} // namespace

void HitAttack::OnTriggerEnter(engine::Collider& other) {
    RagdollController* attacker = m_Controller.get();
    // A fighter that died in this very step may still have its weapon's entries of the step to come.
    if (attacker == nullptr || attacker->IsDeath() || parent == &other.gameObject() ||
        other.attachedRigidbody() == nullptr) {
        return;
    }
    const engine::Vec3 contact = other.closestPoint(transform().position());
    engine::Vec3 launch{0.0f};
    // Scaled game time: slow motion stretches the cooldowns too.
    const float now = engine::Time::time();
    RagdollController* victim = other.gameObject().getComponent<RagdollController>();
    if (victim != nullptr) {
        // A refused hit ends here, before any effect, damage, mana or push.
        if (!attacker->IsCanAttack(victim, now)) {
            return;
        }
        if (!m_HitVFXs.empty()) {
            const int index = engine::Random::range(0, static_cast<int>(m_HitVFXs.size()));
            SpawnEffect(m_HitVFXs[static_cast<std::size_t>(index)].Template.get(), contact);
        }
        if (attacker->m_Sound) {
            attacker->m_Sound->HitSound(contact, engine::identityQuat());
        }
        victim->startCoroutine(victim->c_FreezeMove(victim->m_CantMoveDuration, false, false, nullptr));
        // Set before the damage, so that whatever TakeDamage sets off can already read who struck.
        victim->Killer = attacker;
        victim->TakeDamage(attacker->m_Attack);

        MatchReferee* match = MatchReferee::Current();
        if (match != nullptr) {
            // A hit on the player and a hit by the player are counted separately; a hit between
            // two bots counts as neither.
            if (victim->IsPlayer()) {
                match->CountPlayerIsHit();
            } else if (attacker->IsPlayer()) {
                match->CountPlayerHit();
            }
        }
        // Read after TakeDamage, so a stun that this very hit brings on already counts.
        if (victim->IsStuning() && now > victim->nextFlyTime) {
            // The interval restarts even when the match then refuses the launch. With now at 10
            // and an interval of 2, the next chance comes only after 12.
            victim->nextFlyTime = now + victim->m_FlyForceInterval;
            const bool launches =
                match != nullptr && (victim->IsPlayer() ? match->IsForceUpPlayer() : match->IsForceUpBot());
            if (launches) {
                launch = attacker->StunFlyForce;
                if (attacker->m_Sound) {
                    attacker->m_Sound->Fly(contact, engine::identityQuat());
                }
            }
        }
    }
    attacker->UpdateManaByAttack();
    const engine::Vec3 direction = CalcForceDirection(other.transform());
    if (victim != nullptr && victim->m_root) {
        // Launch and push go in as one impulse. `launch` is zero unless it was granted above,
        // which leaves the plain push of m_ForceAttack along the hip-to-target direction.
        victim->m_root->addForce(launch + direction * attacker->m_ForceAttack, engine::ForceMode::Impulse);
    }
}

void HitAttack::SpawnEffect(engine::GameObject* effectTemplate, const engine::Vec3& position) {
    // Without a pooling manager the hit simply shows no effect.
    if (Core::PoolingManager* pools = Core::PoolingManager::Instance()) {
        pools->GetObject(effectTemplate, position, engine::identityQuat());
    }
}

engine::Vec3 HitAttack::CalcForceDirection(const engine::Transform& target) const {
    if (!hip) {
        return engine::Vec3(0.0f);
    }
    const engine::Vec3 offset = target.position() - hip->position();
    const float length = glm::length(offset);
    // An offset of (3, 0, 4) has length 5 and gives (0.6, 0, 0.8), so distance does not change the
    // strength of the push.
    return length <= kSamePoint ? engine::Vec3(0.0f) : offset / length;
}

} // namespace ka
