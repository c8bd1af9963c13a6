/*
 * Turns presses on a skin cell into one event that carries the cell's skin and the wanted action,
 * and changes no ownership, price or label itself.
 */
#include "template/SkinIdentify.h"

namespace ka::kit {

void SkinIdentify::Start() {
    // A cell without this button just skips its listener.
    if (engine::Button* select = btn_Select.get()) {
        select->onClick.addListener(*this, &SkinIdentify::SelectSkin);
    }
    if (engine::Button* buy = btn_Buy.get()) {
        buy->onClick.addListener(*this, &SkinIdentify::BuySkin);
    }
}

void SkinIdentify::SelectSkin() {
    evt_SkinInteract.invoke(skin_Name, SkinAction::Select);
}

void SkinIdentify::BuySkin() {
    evt_SkinInteract.invoke(skin_Name, SkinAction::Buy);
}

void SkinIdentify::EquipSkin() {
    evt_SkinInteract.invoke(skin_Name, SkinAction::Equip);
}

} // namespace ka::kit
