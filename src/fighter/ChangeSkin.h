#pragma once

#include "core/EventPayload.h"
#include "fighter/SkinTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <memory>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace ka {

class RagdollController;

// Dresses a fighter's renderer slots in a skin. Before the first frame a fighter wears a random skin,
// the one chosen in the scene, or the stored equipped one; the player's fighter also follows the
// shop's OnChangeSkin announcements.
class ChangeSkin : public engine::Component {
    KA_COMPONENT(ChangeSkin)
public:
    std::vector<std::shared_ptr<const SkinInfo>> skins;
    engine::Ref<RagdollController> m_Controller;
    bool IsRandom = true;
    // A non-random fighter wears ChooseSkin instead of the stored equipped skin.
    bool IsAutoChange = true;
    SkinName ChooseSkin = SkinName::Luffy;
    // The renderer slots that skins dress, in slot order.
    std::vector<engine::Ref<engine::MeshRenderer>> meshs;

private:
    SkinName m_CurrentSkin = SkinName::Luffy;

public:
    // The skin last applied.
    SkinName CurrentSkin() const { return m_CurrentSkin; }
    // Sets the skin last applied (without dressing the fighter).
    void SetCurrentSkin(SkinName value) { m_CurrentSkin = value; }

    // On the player's fighter, subscribes to OnChangeSkin (never removed).
    void Awake() override;
    // Puts on the random, chosen or stored skin.
    void Start() override;

    // The first entry of `skins` with this name; null when none.
    std::shared_ptr<const SkinInfo> FindSkinByName(SkinName name) const;
    // Gives every slot whose part has a mesh that mesh and the part's materials; nothing for null.
    void Change(const std::shared_ptr<const SkinInfo>& skin);
    // Change(FindSkinByName(name)); nothing when no skin has the name.
    void Change(SkinName name);

private:
    void OnChangeSkin(engine::Component* sender, const EventPayload& payload);
};

} // namespace ka
