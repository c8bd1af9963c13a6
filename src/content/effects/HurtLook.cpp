/*
 * Turns a drop in a fighter's health into a short flash of its body and a floating health bar.
 * `Start` records the health and builds the hidden bar; `LateUpdate` compares health with the last
 * frame's, restarts both timers on a loss and passes the remaining share to `placeBar`. `flash`
 * saves each renderer's material list before swapping in bright copies, and a non-empty `m_saved`
 * marks a flash in progress. `OnDestroy` ends a running flash and removes the bar.
 */
#include "content/effects/HurtLook.h"

#include "fighter/RagdollController.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace ka::content {
namespace {

engine::GameObject* barPiece(const char* name, engine::Transform* parent, const engine::Vec3& size,
                             const engine::Color& color) {
    engine::GameObject* piece = engine::GameObject::create(name, parent);
    auto* renderer = piece->addComponent<engine::MeshRenderer>(
        engine::MeshBuilder::box(size), engine::Material::create(color, engine::Material::Shading::Unlit));
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    return piece;
}

} // namespace

void HurtLook::Start() {
    const RagdollController* body = fighter.get();
    // `fighter` must be set before this runs: otherwise `m_lastHealth` stays -1 and `LateUpdate`
    // returns early from then on.
    if (body == nullptr) {
        return;
    }
    m_lastHealth = body->Health();
    // A root object of the fighter's own scene (the active one may be the lobby, which goes when
    // the match starts), not under the fighter: its renderers are the body's own, and the bar must
    // not turn with the hips.
    engine::GameObject* bar = engine::GameObject::create(gameObject().name() + "_HealthBar", &transform());
    bar->transform().setParent(nullptr, false);
    // The back is 0.06 larger both ways, which leaves a dark frame 0.03 wide round a full bar.
    barPiece("Back", &bar->transform(), engine::Vec3(barSize.x + 0.06f, barSize.y + 0.06f, 0.02f),
             engine::hexColor(0x1B1B1F));
    engine::GameObject* fill =
        barPiece("Fill", &bar->transform(), engine::Vec3(barSize.x, barSize.y, 0.02f), barFill);
    bar->setActive(false);
    m_bar = bar;
    m_fill = fill;
}

void HurtLook::LateUpdate() {
    const RagdollController* body = fighter.get();
    if (body == nullptr || m_lastHealth < 0) {
        return;
    }
    const int health = body->Health();
    // A further hit during a flash only restarts the timers, as `flash(true)` does nothing while
    // one is running. A loss that arrives with `isDeath` already set starts neither.
    if (health < m_lastHealth && !body->isDeath) {
        m_flashLeft = flashSeconds;
        m_barLeft = barSeconds;
        flash(true);
    }
    // Stored on gains too, so that after healing the next loss is measured from the higher value.
    m_lastHealth = health;
    const float dt = engine::Time::deltaTime();
    if (m_flashLeft > 0.0f) {
        m_flashLeft -= dt;
        if (m_flashLeft <= 0.0f) {
            flash(false);
        }
    }
    // Death hides the bar at once, while a flash already running is left to time out above.
    m_barLeft = body->isDeath ? 0.0f : m_barLeft - dt;
    const float share =
        body->MaxHealth() > 0
            ? std::clamp(static_cast<float>(health) / static_cast<float>(body->MaxHealth()), 0.0f, 1.0f)
            : 0.0f;
    placeBar(share);
}

void HurtLook::OnDestroy() {
    flash(false);
    // The bar has no parent, so it would outlive the fighter if it were not destroyed here.
    if (engine::GameObject* bar = m_bar.get()) {
        engine::GameObject::destroy(bar);
    }
}

void HurtLook::flash(bool on) {
    if (!on) {
        // A renderer whose materials changed meanwhile (a new skin) keeps the new ones.
        for (auto& [renderer, materials] : m_saved) {
            if (engine::MeshRenderer* r = renderer.get()) {
                const auto& now = r->sharedMaterials();
                // One material that is not a flash copy is enough to leave the whole renderer as
                // it is.
                const bool ours = std::all_of(now.begin(), now.end(), [this](const auto& material) {
                    return std::any_of(m_flashCopies.begin(), m_flashCopies.end(),
                                       [&](const auto& copy) { return copy.second.bright == material; });
                });
                if (ours) {
                    r->setSharedMaterials(std::move(materials));
                }
            }
        }
        m_saved.clear();
        return;
    }
    // Saving again in mid-flash would record the bright copies as the originals.
    if (!m_saved.empty()) {
        return;
    }
    for (engine::MeshRenderer* renderer : gameObject().getComponentsInChildren<engine::MeshRenderer>()) {
        std::vector<std::shared_ptr<engine::Material>> bright;
        for (const auto& material : renderer->sharedMaterials()) {
            if (!material) {
                bright.push_back(material);
                continue;
            }
            // Renderers that share a material share its copy, and later flashes reuse it. The glow
            // is fixed when the copy is made, so a later change to `flashGlow` or to the
            // material's emission does not reach an existing copy.
            FlashCopy& copy = m_flashCopies[material.get()];
            if (!copy.bright || copy.original.lock() != material) {
                copy.original = material;
                copy.bright = material->clone();
                copy.bright->emissive =
                    engine::Color(material->emissive.r + flashGlow.r, material->emissive.g + flashGlow.g,
                                  material->emissive.b + flashGlow.b, 1.0f);
            }
            bright.push_back(copy.bright);
        }
        // Must come before the swap, while the renderer still holds its own materials.
        m_saved.emplace_back(renderer, renderer->sharedMaterials());
        renderer->setSharedMaterials(std::move(bright));
    }
}

void HurtLook::placeBar(float share) {
    engine::GameObject* bar = m_bar.get();
    engine::GameObject* fill = m_fill.get();
    if (bar == nullptr || fill == nullptr) {
        return;
    }
    const bool shown = m_barLeft > 0.0f;
    if (bar->activeSelf() != shown) {
        bar->setActive(shown);
    }
    if (!shown) {
        return;
    }
    // Updated only while the bar shows, so `barShare` keeps the last displayed value once it
    // hides.
    m_shownShare = share;
    const engine::Camera* camera = engine::Camera::main();
    const engine::Quat facing = camera != nullptr ? camera->transform().rotation() : engine::identityQuat();
    const engine::Vec3 at = transform().position() + engine::Vec3(0.0f, barLift, 0.0f);
    bar->transform().setPositionAndRotation(at, facing);
    // About the same size on the screen near the camera and far from it, so that a near bar does
    // not hide the fight.
    if (camera != nullptr) {
        const float depth = glm::distance(camera->transform().position(), at);
        // With `barDepth` 8, a camera 12 m away gives 1.5, and one 2 m away gives 0.25, raised to
        // 0.5. The floor of 0.1 avoids dividing by zero.
        const float size = std::clamp(depth / std::max(barDepth, 0.1f), 0.5f, 2.0f);
        bar->transform().setLocalScale(engine::Vec3(size, size, 1.0f));
    }
    // Emptied from the right: the fill keeps its left end where the frame's is.
    fill->transform().setLocalScale(engine::Vec3(std::max(share, 0.001f), 1.0f, 1.0f));
    // At a share of 0.25 a bar 0.9 wide has a fill of 0.225 moved by -0.3375, so its left end
    // stays at -0.45. The small z offset keeps the faces of fill and back from coinciding.
    fill->transform().setLocalPosition(engine::Vec3(-barSize.x * (1.0f - share) * 0.5f, 0.0f, -0.012f));
}

} // namespace ka::content
