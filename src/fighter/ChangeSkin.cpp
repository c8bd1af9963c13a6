/*
 * Picks a skin for a fighter and puts its meshes and materials on the renderer slots. Start either
 * dresses as chosen or counts what the scene's other fighters wear and draws among the least worn
 * skins. A later announcement changes the listening fighter first, then sends any random fighter
 * in the same skin through that draw again. m_CurrentSkin and m_IsDressed are what the dressers
 * read from each other.
 */
#include "fighter/ChangeSkin.h"

#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "fighter/FighterRoster.h"
#include "fighter/RagdollController.h"
#include "platform/random/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <limits>
#include <map>

namespace ka {

void ChangeSkin::Awake() {
    if (m_Controller && m_Controller->IsPlayer()) {
        EventDispatcherExtension::RegisterListener(this, EventID::OnChangeSkin,
                                                   EventListener(this, &ChangeSkin::OnChangeSkin));
    }
}

void ChangeSkin::Start() {
    if (IsRandom) {
        DressDistinct();
    } else {
        Change(ChosenSkin());
    }
    // Set only after dressing, since from here on other fighters count CurrentSkin() instead of
    // ChosenSkin().
    m_IsDressed = true;
}

SkinName ChangeSkin::ChosenSkin() const {
    if (IsAutoChange) {
        return ChooseSkin;
    }
    // ChooseSkin doubles as the default when no equipped skin is stored.
    return static_cast<SkinName>(
        LocalDatabase::LoadInt(toString(SaveKey::SkinEquiped), static_cast<int>(ChooseSkin)));
}

void ChangeSkin::DressDistinct() {
    // Every listed skin starts at zero, so unworn ones take part in the minimum below. A name
    // listed twice still gets one counter.
    std::map<SkinName, int> wearers;
    for (const auto& skin : skins) {
        if (skin) {
            wearers.emplace(skin->Name, 0);
        }
    }
    for (const ChangeSkin* other : Others()) {
        // A fighter still to dress at random will keep clear of this one itself.
        if (other->IsDressed() || !other->IsRandom) {
            // Skins that others wear but this fighter's list lacks are not counted, as they could
            // not be drawn here anyway.
            const auto worn = wearers.find(other->IsDressed() ? other->CurrentSkin() : other->ChosenSkin());
            if (worn != wearers.end()) {
                ++worn->second;
            }
        }
    }
    if (wearers.empty()) {
        return;
    }
    int fewest = std::numeric_limits<int>::max();
    for (const auto& [name, count] : wearers) {
        fewest = std::min(fewest, count);
    }
    std::vector<SkinName> free;
    for (const auto& [name, count] : wearers) {
        if (count == fewest) {
            free.push_back(name);
        }
    }
    // With counts 1, 0 and 0 the fewest is 0, `free` holds two names and the draw is over indices
    // 0 and 1. `free` cannot be empty, because some counter always equals the minimum.
    Change(free[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(free.size())))]);
}

std::vector<ChangeSkin*> ChangeSkin::Others() const {
    std::vector<ChangeSkin*> others;
    for (ChangeSkin* other : engine::Engine::current().findObjectsOfType<ChangeSkin>()) {
        if (other != this && &other->gameObject().scene() == &gameObject().scene()) {
            others.push_back(other);
        }
    }
    return others;
}

std::shared_ptr<const SkinInfo> ChangeSkin::FindSkinByName(SkinName name) const {
    for (const auto& skin : skins) {
        if (skin && skin->Name == name) {
            return skin;
        }
    }
    return nullptr;
}

void ChangeSkin::Change(const std::shared_ptr<const SkinInfo>& skin) {
    if (!skin) {
        return;
    }
    // A skin with fewer parts than the fighter has slots leaves the remaining slots as they are.
    const std::size_t slots = std::min(meshs.size(), skin->Skins.size());
    for (std::size_t i = 0; i < slots; ++i) {
        const SkinPart& part = skin->Skins[i];
        if (!part.Mesh) {
            continue;
        }
        // The name is recorded only when a part with a mesh falls on a slot, so a skin with
        // nothing to show leaves the previous name in place.
        m_CurrentSkin = skin->Name;
        if (engine::MeshRenderer* renderer = meshs[i].get()) {
            renderer->setSharedMesh(part.Mesh);
            renderer->setSharedMaterials(part.Materials);
        }
    }
    if (m_Controller && m_Controller->itemAttach) {
        m_Controller->itemAttach->SetSkin(m_CurrentSkin);
    }
}

void ChangeSkin::Change(SkinName name) {
    if (auto skin = FindSkinByName(name)) {
        Change(skin);
    }
}

void ChangeSkin::OnChangeSkin(engine::Component* /*sender*/, const EventPayload& payload) {
    // Remembered to detect a real change: an unlisted skin, or the one already worn, makes no
    // other fighter change.
    const SkinName before = m_CurrentSkin;
    Change(payload.asEnum<SkinName>());
    if (m_CurrentSkin == before) {
        return;
    }
    for (ChangeSkin* other : Others()) {
        if (other->IsRandom && other->IsDressed() && other->CurrentSkin() == m_CurrentSkin) {
            // The new skin is already applied at this point, so the draw counts it. Each fighter
            // redressed here updates its own name at once, and the next one in the loop takes that
            // into account.
            other->DressDistinct();
        }
    }
}

} // namespace ka
