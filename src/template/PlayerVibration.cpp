#include "template/PlayerVibration.h"

#include "match/GameManager.h"
#include "platform/input/Vibration.h"
#include "template/SaveData.h"

namespace ka::kit {

namespace {

void rumbleIfOn(float strength, float seconds) {
    // Without a device (the simulator, a machine without gamepads) the store is not even asked.
    if (engine::Vibration::device() != nullptr && SaveData::Instance()->IsVibrationOn()) {
        engine::Vibration::rumble(strength, seconds);
    }
}

} // namespace

void PlayerVibration::OnEnable() {
    GameManager* match = m_Match ? m_Match.get() : getComponent<GameManager>();
    if (match == nullptr) {
        return;
    }
    m_followed = match;
    m_hitSubscription = match->PlayerIsHit.subscribe([this] { OnPlayerIsHit(); });
    m_deathSubscription = match->PlayerDied.subscribe([this](DeathCause cause) { OnPlayerDied(cause); });
}

void PlayerVibration::OnDisable() {
    if (GameManager* match = m_followed.get()) {
        match->PlayerIsHit.unsubscribe(m_hitSubscription);
        match->PlayerDied.unsubscribe(m_deathSubscription);
    }
    m_followed = nullptr;
    m_hitSubscription = 0;
    m_deathSubscription = 0;
}

void PlayerVibration::OnPlayerIsHit() {
    if (!m_playerDied) {
        rumbleIfOn(hitStrength, hitSeconds);
    }
}

void PlayerVibration::OnPlayerDied(DeathCause /*cause*/) {
    m_playerDied = true;
    // A fall into a kill zone is felt as much as a knock-out.
    rumbleIfOn(deathStrength, deathSeconds);
}

} // namespace ka::kit
