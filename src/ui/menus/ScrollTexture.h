#pragma once

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ka {

// Scrolls the texture of the renderer on its object: every frame the texture offset is the game time
// since the start of the run times the speeds (a moving backdrop, a flowing surface). It scrolls its
// own copy of the material, so other renderers sharing the material stay still.
class ScrollTexture final : public engine::Component {
    KA_COMPONENT(ScrollTexture)
public:
    // Texture repeats per second along u and v.
    float scrollSpeedX = 0.0f;
    float scrollSpeedY = 0.0f;
    // The renderer on this object, found before the first frame.
    engine::Ref<engine::MeshRenderer> meshRenderer;

    // Finds the renderer and gives it a material of its own.
    void Start() override;
    // Sets the offset for this frame's game time.
    void Update() override;
};

} // namespace ka
