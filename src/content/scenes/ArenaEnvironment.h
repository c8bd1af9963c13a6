#pragma once

#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Color.h"
#include "platform/render/FollowCamera.h"

namespace ka::content {

// How a map is lit and seen: the sky and fog, the sun, and the camera's angle on the arena.
struct ArenaLook {
    engine::Color skyTop = engine::hexColor(0x3F86D9);
    engine::Color skyHorizon = engine::hexColor(0xBCD9F2);
    engine::Color skyBottom = engine::hexColor(0x6C7A89);
    bool fog = true;
    engine::Color fogColor = engine::hexColor(0xBCD9F2);
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
    engine::Color ambient = engine::rgb(0.42f, 0.45f, 0.52f);
    float shadowDistance = 45.0f;

    engine::Color sunColor = engine::hexColor(0xFFF4E6);
    float sunIntensity = 1.0f;
    // Degrees below the horizon the sunlight travels, and the compass direction it travels toward
    // (0: toward +Z, the way the camera looks).
    float sunPitch = 50.0f;
    float sunYaw = 30.0f;
    float shadowStrength = 0.6f;

    // The follow camera's angle, its distance until the fight framing takes over, and where it looks
    // before it has a fighter to follow.
    float cameraPitch = 52.0f;
    float cameraYaw = 0.0f;
    float cameraDistance = 15.0f;
    float fieldOfView = 55.0f;
    // Where the camera looks, and from how far, before it has a fighter to follow: the whole arena
    // in view behind the lobby.
    engine::Vec3 overviewPoint{0.0f};
    float overviewDistance = 24.0f;
};

// The camera, the sun and the render settings of a map scene.
class ArenaEnvironment {
public:
    // Sets the engine's sky, fog and ambient light, makes the sun and the main camera (tagged
    // "MainCamera", with the scene's audio listener, a follow camera that has no target yet and
    // keeps out of the scenery, and the FightCamera that frames the fight for it) and points the
    // camera at `look.overviewPoint`. Returns the follow camera.
    static engine::FollowCamera* build(const ArenaLook& look);
};

} // namespace ka::content
