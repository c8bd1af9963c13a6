#include "fighter/ChangeSkin.h"

#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "fighter/RagdollController.h"
#include "platform/random/Random.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace ka {

void ChangeSkin::Awake() {
    if (m_Controller && m_Controller->IsPlayer()) {
        EventDispatcherExtension::RegisterListener(this, EventID::OnChangeSkin,
                                                   EventListener(this, &ChangeSkin::OnChangeSkin));
    }
}

void ChangeSkin::Start() {
    SkinName name = ChooseSkin;
    if (IsRandom) {
        // A value drawn below the list's length, not a position in it: a list that skips values can
        // leave the fighter in its authored look.
        name = static_cast<SkinName>(engine::Random::range(0, static_cast<int>(skins.size())));
    } else if (!IsAutoChange) {
        name = static_cast<SkinName>(
            LocalDatabase::LoadInt(toString(SaveKey::SkinEquiped), static_cast<int>(ChooseSkin)));
    }
    Change(name);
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
        m_CurrentSkin = skin->Name;
        if (engine::MeshRenderer* renderer = meshs[i].get()) {
            renderer->setSharedMesh(part.Mesh);
            renderer->setSharedMaterials(part.Materials);
        }
    }
}

void ChangeSkin::Change(SkinName name) {
    if (auto skin = FindSkinByName(name)) {
        Change(skin);
    }
}

void ChangeSkin::OnChangeSkin(engine::Component* /*sender*/, const EventPayload& payload) {
    Change(payload.asEnum<SkinName>());
}

} // namespace ka
