#pragma once

#include "core/SubscriberList.h"
#include "fighter/DeathCause.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ka {
class GameManager;
}

namespace ka::kit {

// Lets the player feel the fight while the kit's vibration switch ("Vibration_OnOff") is on: a short,
// light rumble for every weapon hit on the player's fighter and a longer, strong one for its death,
// through the platform's vibration device (a gamepad's motors on desktop, the phone's motor on a
// phone). With the switch off the device is not called at all. The switch is read at each hit, so a
// change in the settings holds from the next one. Once the player's fighter has died, hits on its
// body are not felt: the killing hit is counted after the death it caused, and its light rumble
// would cut the death's short. Placed beside the map's match manager.
class PlayerVibration final : public engine::Component {
    KA_COMPONENT(PlayerVibration)
public:
    PlayerVibration() = default;
    // A copy takes the fields, not the subscriptions.
    PlayerVibration(const PlayerVibration& other)
        : engine::Component(other), m_Match(other.m_Match), hitStrength(other.hitStrength),
          hitSeconds(other.hitSeconds), deathStrength(other.deathStrength), deathSeconds(other.deathSeconds) {
    }

    // The match it follows; the match manager on its own object when unset.
    engine::Ref<GameManager> m_Match;
    // The rumble of a hit taken: strength 0 to 1 and length in seconds of real time.
    float hitStrength = 0.35f;
    float hitSeconds = 0.12f;
    // The rumble of the player's death.
    float deathStrength = 1.0f;
    float deathSeconds = 0.45f;

    // Follows the match's hits on the player and the player's death.
    void OnEnable() override;
    // Stops following.
    void OnDisable() override;

    // Rumbles for a hit taken, when the switch is on and the player's fighter still lives.
    void OnPlayerIsHit();
    // Rumbles for the player's death, when the switch is on.
    void OnPlayerDied(DeathCause cause);

private:
    // The match followed while enabled.
    engine::Ref<GameManager> m_followed;
    bool m_playerDied = false;
    SubscriberList<>::Id m_hitSubscription = 0;
    SubscriberList<DeathCause>::Id m_deathSubscription = 0;
};

} // namespace ka::kit
