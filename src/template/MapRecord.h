#pragma once

#include "core/EventPayload.h"
#include "core/Scene.h"
#include "platform/scene/Component.h"

namespace ka::kit {

// Keeps the player's record on one map in the kit's level list ("Level_Current"), which holds one
// record per map, the map's Scene number as the level's: every match the player wins there gives the
// map one more star, up to three, and marks it cleared. A list not yet stored is made with one record
// per map first. Placed on each map scene; it listens for the match's EndGame.
class MapRecord final : public engine::Component {
    KA_COMPONENT(MapRecord)
public:
    // Stars a map can earn: one a win.
    static constexpr int kMaxStars = 3;

    // The map this scene is.
    Scene map = Scene::Rooftop;
    // Records of a fresh list: the number of maps.
    int mapCount = 4;

    // Listens for EndGame.
    void Start() override;
    // A won match (the payload true) records the win; a lost one changes nothing.
    void OnEndGame(engine::Component* sender, const EventPayload& won);

    // One more star for `map` (up to kMaxStars), making the list of `mapCount` maps when none is
    // stored. A map without a readable record in the list keeps what the list holds.
    static void RecordWin(Scene map, int mapCount);
};

} // namespace ka::kit
