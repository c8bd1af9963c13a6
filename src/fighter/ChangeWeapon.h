#pragma once

#include "core/EventPayload.h"
#include "fighter/SkinTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

namespace ka {

class RagdollController;

// Swaps the weapon model a fighter holds, on the object that holds it. Before the first frame a bot
// takes a random weapon and the player's fighter the stored equipped one; the player's fighter also
// follows the shop's OnChangeWeapon announcements. The fighter's weapon colliders and damage do not
// change with the model.
class ChangeWeapon final : public engine::Component {
    KA_COMPONENT(ChangeWeapon)
public:
    std::vector<std::shared_ptr<const WeaponInfo>> Weapons;
    engine::Ref<RagdollController> m_Ragdoll;
    WeaponName _currentWeapon = WeaponName::None;
    // The model instance now held, or none.
    engine::Ref<engine::GameObject> CurrentWeapon;

    // On the player's fighter, subscribes to OnChangeWeapon (never removed).
    void Awake() override;
    // A bot: a random entry of Weapons; the player's fighter: the stored WeaponEquiped (Hockey when
    // never stored).
    void Start() override;

    // Destroys the held model and holds a new copy of weapon.Model under this object.
    void Change(const WeaponInfo& weapon);
    // Change with the first entry named `name`; nothing when none has it.
    void Change(WeaponName name);

private:
    bool IsPlayer() const;
    void OnChangeWeapon(engine::Component* sender, const EventPayload& payload);
};

} // namespace ka
