/*
 * Chooses a weapon for a fighter and keeps one instance of its model under this object. Start and
 * the change announcement both end in Change, which removes the held model before creating the
 * next, so two models are never held through CurrentWeapon.
 */
#include "fighter/ChangeWeapon.h"

#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "fighter/RagdollController.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"

namespace ka {

void ChangeWeapon::Awake() {
    if (IsPlayer()) {
        EventDispatcherExtension::RegisterListener(this, EventID::OnChangeWeapon,
                                                   EventListener(this, &ChangeWeapon::OnChangeWeapon));
    }
}

void ChangeWeapon::Start() {
    if (IsPlayer()) {
        // A stored name that no entry of Weapons carries leaves the fighter holding what it held.
        Change(static_cast<WeaponName>(
            LocalDatabase::LoadInt(toString(SaveKey::WeaponEquiped), static_cast<int>(WeaponName::Hockey))));
        return;
    }
    if (Weapons.empty()) {
        return;
    }
    // The draw may land on a null entry, in which case the bot gets no weapon.
    const int index = engine::Random::range(0, static_cast<int>(Weapons.size()));
    if (const auto& weapon = Weapons[static_cast<std::size_t>(index)]) {
        Change(*weapon);
    }
}

void ChangeWeapon::Change(const WeaponInfo& weapon) {
    if (CurrentWeapon) {
        engine::GameObject::destroy(CurrentWeapon.get());
    }
    // Cleared before the model test, so a weapon without a model leaves the hand empty instead of
    // a reference to the destroyed one.
    CurrentWeapon = nullptr;
    if (!weapon.Model) {
        return;
    }
    engine::GameObject* held = engine::GameObject::instantiate(*weapon.Model, &transform());
    // Weapon templates are kept inactive so that they never act in the scene themselves.
    held->setActive(true);
    CurrentWeapon = held;
}

void ChangeWeapon::Change(WeaponName name) {
    for (const auto& weapon : Weapons) {
        if (weapon && weapon->Name == name) {
            Change(*weapon);
            return;
        }
    }
}

bool ChangeWeapon::IsPlayer() const {
    return m_Ragdoll && m_Ragdoll->IsPlayer();
}

void ChangeWeapon::OnChangeWeapon(engine::Component* /*sender*/, const EventPayload& payload) {
    Change(payload.asEnum<WeaponName>());
}

} // namespace ka
