#pragma once

#include "platform/math/Math.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
struct Material;
} // namespace engine

namespace ka {
class RagdollController;
}

namespace ka::content {

// Shows what a hit did to a fighter: its whole body flashes bright for a moment, and a small health
// bar floats over it for a few seconds after every loss of health (so that upgraded health and
// attack read on screen). It watches the fighter's health once a frame and changes nothing of the
// fighter: the flash swaps the renderers' materials for bright copies and back, the bar is a
// separate object that follows the hips and faces the camera.
class HurtLook final : public engine::Component {
    KA_COMPONENT(HurtLook)
public:
    engine::Ref<RagdollController> fighter;
    // How long a flash lasts and its colour (added as a glow on top of the lit surfaces).
    float flashSeconds = 0.12f;
    engine::Color flashGlow{0.85f, 0.85f, 0.85f, 1.0f};
    // How long the bar stays after the last loss of health.
    float barSeconds = 3.0f;
    // Metres above the hips the bar floats, and its width and height.
    float barLift = 1.25f;
    engine::Vec2 barSize{0.9f, 0.12f};
    // The distance from the camera, metres, at which the bar has that size; nearer it shrinks and
    // farther it grows (within half and twice), keeping its size on the screen.
    float barDepth = 8.0f;
    engine::Color barFill = engine::hexColor(0xE53935);

    // Makes the bar (hidden) beside the fighter.
    void Start() override;
    // Notices a loss of health, times the flash and the bar, and keeps the bar over the hips.
    void LateUpdate() override;
    void OnDestroy() override;

    // Whether the body shows the flash now.
    bool flashing() const { return m_flashLeft > 0.0f; }
    // The bar's object (null before Start), and the share of health its fill shows.
    engine::GameObject* bar() const { return m_bar.get(); }
    float barShare() const { return m_shownShare; }

private:
    void flash(bool on);
    void placeBar(float share);

    int m_lastHealth = -1;
    float m_flashLeft = 0.0f;
    float m_barLeft = 0.0f;
    float m_shownShare = 1.0f;
    engine::Ref<engine::GameObject> m_bar;
    engine::Ref<engine::GameObject> m_fill;
    // The materials each renderer had before the flash, and the flash copies made of each material.
    std::vector<std::pair<engine::Ref<engine::MeshRenderer>, std::vector<std::shared_ptr<engine::Material>>>>
        m_saved;
    struct FlashCopy {
        // The material it was made from: a new material at a freed one's address gets its own copy.
        std::weak_ptr<engine::Material> original;
        std::shared_ptr<engine::Material> bright;
    };
    std::unordered_map<const engine::Material*, FlashCopy> m_flashCopies;
};

} // namespace ka::content
