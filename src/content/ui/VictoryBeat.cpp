/*
 * Checks each frame whether the followed player has won, then once shows the banner and throws
 * confetti, and from then on only animates the banner's size. The m_shown flag divides these two
 * phases and nothing here clears it, so a beat plays once. buildVictoryBeat creates the hidden
 * banner and hands it to the component.
 */
#include "content/ui/VictoryBeat.h"

#include "content/ui/UiBuilder.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ka::content {
namespace {

// A little square of paper; the particles' colours tint it.
std::shared_ptr<engine::Texture> paper() {
    // Sixteen pixels of four bytes, all 255: opaque white, so a tint shows unchanged. One texture
    // serves all the emitters.
    static const std::shared_ptr<engine::Texture> texture =
        engine::Texture::fromPixels(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255));
    return texture;
}

// Overshoots a little and settles: the banner lands rather than appears.
float easeOutBack(float t) {
    // Runs from 0 at t 0 to exactly 1 at t 1, peaking at about 1.1 near t 0.58.
    constexpr float kOvershoot = 1.70158f;
    const float u = t - 1.0f;
    return 1.0f + (kOvershoot + 1.0f) * u * u * u + kOvershoot * u * u;
}

void confettiColour(engine::GameObject& parent, const char* name, const engine::Color& a,
                    const engine::Color& b) {
    engine::GameObject* object = engine::GameObject::create(name, &parent.transform());
    auto* paperBits = object->addComponent<engine::ParticleEmitter>();
    paperBits->cosmeticDraws = true;
    paperBits->texture = paper();
    paperBits->space = engine::ParticleEmitter::Space::World;
    paperBits->loop = false;
    paperBits->duration = 0.5f;
    paperBits->emissionRate = 0.0f;
    // With no steady emission, these bursts are all the paper there is: 45 + 25 = 70 bits per
    // emitter, 210 over the three. The second burst has to fall within `duration`.
    paperBits->bursts = {{0.0f, 45}, {0.25f, 25}};
    paperBits->shape = engine::ParticleEmitter::Shape::Sphere;
    paperBits->radius = 0.4f;
    paperBits->speed = {3.0f, 7.0f};
    paperBits->lifetime = {1.8f, 2.8f};
    paperBits->size = {0.12f, 0.2f};
    paperBits->rotationDegrees = {0.0f, 360.0f};
    paperBits->gravityModifier = 0.3f;
    paperBits->drag = 1.4f;
    paperBits->colorA = a;
    paperBits->colorB = b;
    // White keeps the chosen tint until 80% of a bit's life, then alpha fades to 0. A bit living 2
    // seconds starts fading at 1.6.
    paperBits->colorOverLifetime = {{0.0f, engine::Color(1.0f)},
                                    {0.8f, engine::Color(1.0f)},
                                    {1.0f, engine::withAlpha(engine::Color(1.0f), 0.0f)}};
}

} // namespace

void VictoryBeat::Update() {
    if (m_shown) {
        // Unscaled time, so the pop keeps its pace when the game's clock is slowed or stopped.
        m_age += engine::Time::unscaledDeltaTime();
        if (engine::GameObject* shownBanner = banner.get()) {
            // The lower limit prevents a division by zero when popSeconds is 0, and the clamp
            // holds the final size at 1 once the pop is over.
            const float size = easeOutBack(std::clamp(m_age / std::max(popSeconds, 1e-3f), 0.0f, 1.0f));
            shownBanner->transform().setLocalScale(engine::Vec3(size, size, 1.0f));
        }
        return;
    }
    if (GameManager::IsNull()) {
        return;
    }
    const GameManager& match = *GameManager::Instance();
    if (const RagdollController* player = match.Player(); player != nullptr && match.IsWinner(player)) {
        show();
    }
}

// Needs a live GameManager with a player, which Update has just checked; neither is tested again
// here.
void VictoryBeat::show() {
    m_shown = true;
    m_age = 0.0f;
    if (engine::GameObject* shownBanner = banner.get()) {
        // Shrunk before it is activated, so it cannot appear at full size before the first
        // animation step.
        shownBanner->transform().setLocalScale(engine::Vec3(0.0f, 0.0f, 1.0f));
        shownBanner->setActive(true);
    }
    const RagdollController* player = GameManager::Instance()->Player();
    // In the map's scene, with the HUD, whichever scene is active.
    engine::GameObject* burst = engine::GameObject::create("Confetti", &transform());
    // Detached without keeping its world placement, so the HUD's position and scale do not carry
    // over; the world position is therefore set afterwards.
    burst->transform().setParent(nullptr, false);
    burst->transform().setPosition(player->transform().position() + engine::Vec3(0.0f, 2.5f, 0.0f));
    confettiColour(*burst, "Warm", engine::hexColor(0xFFD54F), engine::hexColor(0xFF7043));
    confettiColour(*burst, "Cool", engine::hexColor(0x4FC3F7), engine::hexColor(0x9575CD));
    confettiColour(*burst, "Fresh", engine::hexColor(0x81C784), engine::hexColor(0xF06292));
    m_confetti = burst;
}

VictoryBeat* buildVictoryBeat(engine::Transform& hud) {
    // Over the fight, above the middle where the followed fighter stands.
    engine::Image* pill = UiBuilder::image("VictoryBanner", hud, {0.5f, 0.5f}, {0.0f, 250.0f},
                                           {760.0f, 200.0f}, engine::Vec4(0.06f, 0.08f, 0.14f, 0.75f));
    pill->cornerRadius = 100.0f;
    // Lets presses reach the controls beneath the banner.
    pill->raycastTarget = false;
    engine::Text* words = UiBuilder::text("VictoryText", pill->transform(), {0.5f, 0.5f}, engine::Vec2(0.0f),
                                          {760.0f, 200.0f}, "VICTORY!", 130);
    words->bold = true;
    words->color = engine::Vec4(1.0f, 0.82f, 0.2f, 1.0f);
    pill->gameObject().setActive(false);
    // Sits on the HUD's object, not on the banner, which has just been deactivated and which this
    // component must later wake.
    auto* beat = hud.gameObject().addComponent<VictoryBeat>();
    beat->banner = &pill->gameObject();
    return beat;
}

} // namespace ka::content
