/*
 * Picks the map for a lobby visit and hands over to it when the player starts. Awake draws a map
 * and loads it beside the lobby, and m_map remembers which one, so that OnStartGame can check that
 * it has arrived before posting the start event and unloading the lobby. The previous choice is
 * kept in DontDestroyObject, which outlives the lobby scene. The draw therefore needs that object
 * to be reachable by the time Awake runs.
 */
#include "match/LobbyManager.h"

#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "match/DontDestroyObject.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cstdint>
#include <fmt/format.h>
#include <string>

namespace ka {

namespace {

// The only maps the draw can return. The lobby's own scene is not among them, and a new map must
// be added here to be drawn.
constexpr Scene kMaps[] = {Scene::Rooftop, Scene::Hockey, Scene::Space, Scene::Volcano};

std::string describe(const std::vector<Scene>& maps) {
    if (maps.empty()) {
        return "none";
    }
    std::string text;
    for (const Scene map : maps) {
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(static_cast<int>(map)) + " " + std::string(SceneName(map));
    }
    return text;
}

} // namespace

void LobbyManager::Awake() {
    LoadRandom();
}

void LobbyManager::OnEnable() {
    if (engine::Text* label = levelText.get()) {
        label->setText(std::to_string(LocalDatabase::LoadProgress(SaveKey::Level)));
    }
}

std::vector<Scene> LobbyManager::ExistingMaps() {
    std::vector<Scene> maps;
    const engine::SceneManager& scenes = engine::Engine::current().scenes();
    for (const Scene map : kMaps) {
        if (scenes.hasScene(SceneName(map))) {
            maps.push_back(map);
        }
    }
    return maps;
}

std::vector<Scene> LobbyManager::MapsToDrawFrom() const {
    const std::vector<Scene> existing = ExistingMaps();
    std::vector<Scene> inRange;
    for (const Scene map : existing) {
        const int value = static_cast<int>(map);
        if (value >= RangeMapIndex.x && value <= RangeMapIndex.y) {
            inRange.push_back(map);
        }
    }
    // Widened to 64 bits so that extreme bounds cannot overflow. (1, 4) gives 4; a reversed (4, 1)
    // gives -2, which is raised to 0.
    const std::int64_t rangeSize =
        std::max<std::int64_t>(0, std::int64_t{RangeMapIndex.y} - RangeMapIndex.x + 1);
    // The range is fully covered when each of its values has a map: (1, 4) needs four, and with
    // only three found the code goes on to the error below.
    if (rangeSize > 0 && static_cast<std::int64_t>(inRange.size()) == rangeSize) {
        return inRange;
    }
    // Loading a value outside the maps would fail (or load the lobby into itself); say what is wrong
    // once, here at start-up, and keep the game playable.
    if (inRange.empty()) {
        engine::Log::error(
            fmt::format("RangeMapIndex ({}, {}) covers no existing map; the maps that exist are {}; "
                        "drawing from all of them",
                        RangeMapIndex.x, RangeMapIndex.y, describe(existing)));
        // This list may be empty too, which LoadRandom checks for.
        return existing;
    }
    engine::Log::error(
        fmt::format("RangeMapIndex ({}, {}) reaches beyond the existing maps; the maps that exist are {}; "
                    "drawing from {} only",
                    RangeMapIndex.x, RangeMapIndex.y, describe(existing), describe(inRange)));
    return inRange;
}

void LobbyManager::LoadRandom() {
    const std::vector<Scene> maps = MapsToDrawFrom();
    if (maps.empty()) {
        return;
    }
    DontDestroyObject* persistent = DontDestroyObject::Instance();
    const int count = static_cast<int>(maps.size());
    Scene scene = maps[static_cast<std::size_t>(engine::Random::range(0, count))];
    // Redrawing leaves the other maps equally likely. Without the count test, a single map equal
    // to PreMap would loop for ever.
    while (count > 1 && static_cast<int>(scene) == persistent->PreMap) {
        scene = maps[static_cast<std::size_t>(engine::Random::range(0, count))];
    }
    persistent->PreMap = static_cast<int>(scene);
    m_map = scene;
    // Additive, so the lobby stays on screen while the map comes in beside it.
    LoadMap(scene, engine::LoadSceneMode::Additive);
}

void LobbyManager::LoadMap(Scene scene, engine::LoadSceneMode mode) {
    engine::Engine::current().scenes().loadScene(SceneName(scene), mode);
}

void LobbyManager::UnloadMap(Scene scene) {
    engine::Engine::current().scenes().unloadSceneAsync(SceneName(scene));
}

void LobbyManager::OnStartGame() {
    // The map arrives a frame or more after the lobby. A press before it is in would start nothing
    // and then take the lobby away, leaving the player before a match that never begins.
    const engine::Scene* map =
        m_map ? engine::Engine::current().scenes().sceneByName(SceneName(*m_map)) : nullptr;
    // Covers both a map still loading and a visit where none was drawn, as m_map is then empty.
    if (map == nullptr || !map->isLoaded()) {
        return;
    }
    // Posted before the unload, while this component and its scene still exist.
    EventDispatcherExtension::PostEvent(this, EventID::OnStartGame);
    UnloadMap(Scene::Main);
}

// Bypasses the draw, so PreMap and m_map keep their values. Single mode replaces the loaded
// scenes, so the lobby needs no unload of its own.
void LobbyManager::LoadRoofTop() {
    LoadMap(Scene::Rooftop, engine::LoadSceneMode::Single);
}

void LobbyManager::LoadHockey() {
    LoadMap(Scene::Hockey, engine::LoadSceneMode::Single);
}

} // namespace ka
