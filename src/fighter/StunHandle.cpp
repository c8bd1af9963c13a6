/*
 * Adds up hits into stuns and carries each stun through to its end. TakeHit calls Stun once enough
 * is counted; Stun sets isStun and gives the fighter's freeze a callback to StunFinish, which
 * swaps isStun for isNonStun and schedules ActiveStun by name through invokeByName. Nothing here
 * polls: the freeze's callback and the delayed call drive the state onward, so each state relies
 * on the step before it having set up its own ending.
 */
#include "fighter/StunHandle.h"

#include "audio/SoundHandle.h"
#include "core/PoolingManager.h"
#include "fighter/MatchReferee.h"
#include "fighter/RagdollController.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <fmt/format.h>
#include <limits>

namespace ka {

void StunHandle::TakeHit(int amount) {
    if (!m_IsActive || isStun) {
        return;
    }
    const float now = engine::Time::time();
    // The window is fixed by its first hit and later hits do not extend it. With m_TimeHolding 5
    // and m_StunAmount 3, single hits at 0, 2 and 6 seconds give counts 1, 2 and 1, since 5 < 6
    // opens a new window.
    if (attackCount == 0 || nextTimeReset < now) {
        attackCount = amount;
        nextTimeReset = now + m_TimeHolding;
    } else {
        attackCount += amount;
    }
    if (attackCount >= m_StunAmount) {
        Stun();
        // Cleared even when Stun declined, so hits that fill the count during the grace time are
        // spent, not saved up.
        attackCount = 0;
    }
}

void StunHandle::Stun() {
    if (isStun || isNonStun) {
        return;
    }
    if (!Controller) {
        return;
    }
    if (m_StunDuration <= 0.0f) {
        // The fighter's freeze would fall back to its own default and drop StunFinish, leaving the
        // fighter stunned for the rest of the match.
        engine::Log::error(fmt::format(
            "StunHandle on {}: m_StunDuration must be positive, the stun is skipped", gameObject().name()));
        return;
    }
    isStun = true;
    engine::Ref<StunHandle> self(this);
    Controller->FreezeMove(m_StunDuration, false, true, [self] {
        if (self) {
            self->StunFinish();
        }
    });
    SpawnEffect();
    if (SoundHandle* sound = Controller->GetSound()) {
        sound->Stun(transform().position(), engine::identityQuat());
    }
    if (Controller->IsPlayer()) {
        if (MatchReferee* match = MatchReferee::Current()) {
            match->CountPlayerIsStun();
        }
    }
}

void StunHandle::SpawnEffect() {
    Core::PoolingManager* pools = Core::PoolingManager::Instance();
    if (pools == nullptr) {
        return;
    }
    pools->GetObject(m_StunExplsotionEffect.Template.get(), transform().position(), engine::identityQuat());
    if (m_VfxParent && m_StunEffect.Template) {
        m_StunEffectCopy = pools->GetObject(m_StunEffect.Template.get(), m_VfxParent->position(),
                                            m_StunEffect.Template->transform().rotation(), m_VfxParent.get(),
                                            std::numeric_limits<float>::infinity());
    }
}

void StunHandle::StunFinish() {
    // The stars circle for the stun only; the pool's own release delay, if any, is a net for a stun
    // that never finishes.
    if (m_StunEffectCopy) {
        if (Core::PoolingManager* pools = Core::PoolingManager::Instance()) {
            pools->ReleaseObject(m_StunEffectCopy.get());
        }
        // Dropped so that a later stun which shows no effect cannot release this one a second
        // time.
        m_StunEffectCopy = nullptr;
    }
    isStun = false;
    isNonStun = true;
    invoke("ActiveStun", m_NonStunTime);
}

void StunHandle::ActiveStun() {
    isNonStun = false;
}

bool StunHandle::invokeByName(std::string_view method) {
    // Must match the name passed to invoke in StunFinish; otherwise isNonStun would stay set and
    // block later stuns.
    if (method == "ActiveStun") {
        ActiveStun();
        return true;
    }
    return false;
}

} // namespace ka
