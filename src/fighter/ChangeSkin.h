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
//
// A random skin is one nobody else in the fighter's scene wears, while the list has one left (then
// one of those the fewest wear): the player must tell its own fighter from the bots, and the bots
// apart. A fighter that dresses as chosen counts with its choice even before it has dressed. When
// the shop dresses the player's fighter in a skin a bot wears, that bot changes into another one.
// Every change shows on the fighter's battle-roster entry.
class ChangeSkin final : public engine::Component {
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
    // The skin a fighter that is not dressed at random puts on: ChooseSkin, or with IsAutoChange off
    // the stored equipped skin.
    SkinName ChosenSkin() const;
    // Puts on one of the listed skins the fewest other fighters of the scene wear, drawn at random.
    void DressDistinct();
    // The fighter has put on its first skin.
    bool IsDressed() const { return m_IsDressed; }

private:
    void OnChangeSkin(engine::Component* sender, const EventPayload& payload);
    // The other dressers of this fighter's scene.
    std::vector<ChangeSkin*> Others() const;

    bool m_IsDressed = false;
};

} // namespace ka
