#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace ka::content {

// The arena's answer the moment the player has won: as soon as the match is decided with the
// player's fighter left standing (before the results panel, which follows after the map's delay) a
// banner pops up over the fight and confetti bursts above the winner. A loss needs nothing here: the
// player's death already plays in slow motion. The confetti draws from the cosmetic random
// sequence, so the beat never changes what follows.
class VictoryBeat final : public engine::Component {
    KA_COMPONENT(VictoryBeat)
public:
    // The banner, hidden until the win.
    engine::Ref<engine::GameObject> banner;
    // Seconds of real time the banner takes to pop to its size.
    float popSeconds = 0.35f;

    // Watches for the decided win, then pops the banner.
    void Update() override;

    // Whether the beat has started.
    bool shown() const { return m_shown; }
    // The confetti burst, once there is one.
    engine::GameObject* confetti() const { return m_confetti.get(); }

private:
    void show();

    bool m_shown = false;
    float m_age = 0.0f;
    engine::Ref<engine::GameObject> m_confetti;
};

// Builds the banner (hidden) under `hud`, the in-match panel, with its VictoryBeat.
VictoryBeat* buildVictoryBeat(engine::Transform& hud);

} // namespace ka::content
