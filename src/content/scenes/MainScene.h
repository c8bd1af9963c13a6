#pragma once

#include "content/ui/LobbyMenus.h"
#include "core/Scene.h"
#include "platform/math/Math.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <optional>
#include <string_view>

namespace ka::content {

// The lobby scene "Main": the persistent start-up object with the analytics bootstrap, the map loader
// (drawing from every map, Rooftop to Volcano, or only the one asked for), the lobby music, and the
// player's fighter on a podium in front of the lobby's camera and a slowly scrolling backdrop, with
// the lobby's panels (LobbyMenus) over it.
//
// The podium stands far above the arenas (kStagePosition), so the lobby's bodies never meet a map's,
// and its camera is not tagged "MainCamera", so a map's battle HUD takes the map's own listener.
class MainScene {
public:
    static constexpr std::string_view kName = "Main";
    // The names of the objects that tools and tests look for.
    static constexpr std::string_view kStartButton = "StartButton";
    static constexpr std::string_view kPreviewFighter = "PreviewFighter";
    // Where the podium's top is, in world space.
    static inline const engine::Vec3 kStagePosition{0.0f, 400.0f, 0.0f};

    // Builds the lobby's objects into the scene being loaded; with `onlyMap` the lobby always loads
    // that map.
    static void build(engine::Scene& scene, std::optional<Scene> onlyMap = std::nullopt);
    // Registers the builder under "Main" (replacing an earlier one), drawing only `onlyMap` if given.
    static void registerWith(engine::SceneManager& scenes, std::optional<Scene> onlyMap = std::nullopt);

private:
    static LobbyMenus::Preview buildStage();
};

} // namespace ka::content
