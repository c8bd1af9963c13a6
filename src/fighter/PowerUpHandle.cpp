/*
 * Swaps kill tiers by undoing the old one before choosing the next. Awake collects the candidates,
 * PowerUp moves a tier's bonus out of and into the controller's m_ForceAttack, and ActiveTrail
 * acts on the tier PowerUp last chose.
 */
#include "fighter/PowerUpHandle.h"

#include "fighter/KillEffect.h"
#include "fighter/RagdollController.h"
#include "platform/scene/GameObject.h"

namespace ka {

void PowerUpHandle::Awake() {
    if (!killEffectParent) {
        return;
    }
    for (KillEffect* effect : killEffectParent->getComponentsInChildren<KillEffect>(true)) {
        Effects.emplace_back(effect);
    }
}

void PowerUpHandle::PowerUp(int killAmount) {
    for (const auto& effect : Effects) {
        // IsUse marks the tier whose bonus is inside m_ForceAttack, so each bonus is subtracted
        // once for each time it was added.
        if (effect && effect->IsUse) {
            if (effect->Vfx) {
                effect->Vfx->setActive(false);
            }
            if (m_Controller) {
                m_Controller->m_ForceAttack -= effect->ForceBonus;
            }
            effect->IsUse = false;
        }
    }
    KillEffect* chosen = nullptr;
    for (const auto& effect : Effects) {
        // Later matches overwrite earlier ones: with tiers at 3, 5 and 10, 7 kills choose 5. The
        // list must ascend for the highest reached tier to win.
        if (effect && effect->KillAmount <= killAmount) {
            chosen = effect.get();
        }
    }
    if (chosen == nullptr) {
        return;
    }
    if (chosen->Vfx) {
        chosen->Vfx->setActive(true);
    }
    chosen->IsUse = true;
    if (!isAlwayTrail && chosen->Trail) {
        chosen->Trail->setActive(false);
    }
    if (m_Controller) {
        m_Controller->m_ForceAttack += chosen->ForceBonus;
    }
    currentEffect = chosen;
}

void PowerUpHandle::ActiveTrail(bool active) {
    if (!isAlwayTrail && currentEffect && currentEffect->Trail) {
        currentEffect->Trail->setActive(active);
    }
}

} // namespace ka
