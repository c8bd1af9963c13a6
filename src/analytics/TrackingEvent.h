#pragma once

#include "platform/scene/Component.h"

namespace ka {

// Reports leaving a battle; a control in the scene invokes OnExitGame.
class TrackingEvent final : public engine::Component {
    KA_COMPONENT(TrackingEvent)
public:
    // Reports "exit_battle" with the active scene's name as "map" and, when a scene has a match, its
    // battle time as "battle_time".
    void OnExitGame();
};

} // namespace ka
