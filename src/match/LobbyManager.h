#pragma once

#include "core/Scene.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace ka {

// The lobby's map loader. When created it loads a random map of RangeMapIndex additively (never the
// map of the previous lobby visit when the range holds more than one); the start button posts
// OnStartGame and then unloads the lobby, leaving the map alone.
class LobbyManager final : public engine::Component {
    KA_COMPONENT(LobbyManager)
public:
    // Inclusive range of Scene values the map is drawn from (x to y).
    glm::ivec2 RangeMapIndex{1, 4};
    // Shows the player's level.
    engine::Ref<engine::Text> levelText;

    // Creation step: LoadRandom().
    void Awake() override;
    // Shows the stored "Level" (default 1) in levelText.
    void OnEnable() override;

    // Draws a map from RangeMapIndex, redrawing while it equals the previous map (when the range holds
    // more than one), remembers it in DontDestroyObject::PreMap and loads it additively. A range that
    // reaches outside the existing maps is reported as an error naming the range and the maps that
    // exist, and the draw keeps to the existing maps inside it (or all of them when none is inside).
    void LoadRandom();
    // Loads the scene named after `scene` with `mode`.
    void LoadMap(Scene scene, engine::LoadSceneMode mode);
    // Starts unloading the scene named after `scene`.
    void UnloadMap(Scene scene);
    // Start button: posts OnStartGame (no payload) on the bus, then unloads the lobby ("Main"); a
    // press before the drawn map has loaded does nothing.
    void OnStartGame();
    // Loads "Rooftop" in single mode.
    void LoadRoofTop();
    // Loads "Hockey" in single mode.
    void LoadHockey();

    // The map scenes (Rooftop to Volcano) that the running engine can load, in Scene order.
    static std::vector<Scene> ExistingMaps();

private:
    std::vector<Scene> MapsToDrawFrom() const;

    // The map LoadRandom loaded, none before it has (or when no map exists).
    std::optional<Scene> m_map;
};

} // namespace ka
