#pragma once

#include "platform/math/Math.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace engine {

// A directional light (the sun) shining along its object's forward (+Z). The renderer lights the
// scene with the main light: the first enabled one, in creation order.
class Light final : public Component {
    KA_COMPONENT(Light)
public:
    Color color = hexColor(0xFFF4E6);
    float intensity = 1.0f;
    // Added to the scene's ambient light while this is the main light.
    Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
    bool shadows = true;
    // How dark a full shadow is: 0 none, 1 no direct light at all.
    float shadowStrength = 0.6f;
    // Receivers are pushed this far (metres) along their normal before the shadow test: against
    // self-shadowing stripes on surfaces that face the light at a grazing angle.
    float normalBias = 0.04f;

    // The first enabled light on an active object of the current engine; null when there is none.
    static Light* main();

    // The unit direction the light travels in.
    Vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
