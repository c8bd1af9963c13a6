#pragma once

#include "platform/render/Color.h"

namespace engine {

// The look of the whole picture that a scene builder sets: sky, fog, ambient light and how far
// shadows reach. One per engine; it stays as set when scenes change.
struct RenderSettings {
    // The sky gradient: straight up, at the horizon, straight down.
    Color skyTop = hexColor(0x3F86D9);
    Color skyHorizon = hexColor(0xBCD9F2);
    Color skyBottom = hexColor(0x6C7A89);
    // Linear fog by distance from the camera, from no fog at fogStart to all fog at fogEnd.
    bool fog = true;
    Color fogColor = hexColor(0xBCD9F2);
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
    // Light that reaches every surface, shadowed or not.
    Color ambient = rgb(0.42f, 0.45f, 0.52f);
    // Shadows are drawn up to this distance from the camera; the map's resolution in texels.
    float shadowDistance = 40.0f;
    int shadowMapSize = 2048;

    // The settings of the current engine.
    static RenderSettings& current();
};

} // namespace engine
