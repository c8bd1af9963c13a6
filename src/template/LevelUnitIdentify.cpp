/*
 * Shows one level in a grid cell and reacts to its button. Each widget is optional: SetInfo and
 * Start skip those that are not set.
 */
#include "template/LevelUnitIdentify.h"

#include "template/LogInEditor.h"

#include <string>

namespace ka::kit {

void LevelUnitIdentify::Start() {
    if (engine::Button* button = btn.get()) {
        button->onClick.addListener(*this, &LevelUnitIdentify::OnClick_LoadLevel);
    }
}

void LevelUnitIdentify::SetInfo(int p_Level, int p_Stars, bool p_IsFocus, bool p_IsClear) {
    id = p_Level;
    if (engine::Text* number = txt_Number.get()) {
        number->setText(std::to_string(p_Level));
    }
    for (std::size_t k = 0; k < stars.size(); ++k) {
        if (engine::GameObject* star = stars[k].get()) {
            // With p_Stars at 2, stars 0 and 1 are on and the rest off. The signed comparison
            // makes a negative count turn all of them off.
            star->setActive(static_cast<long long>(k) < p_Stars);
        }
    }
    engine::Button* button = btn.get();
    engine::Image* background = img_BG.get();
    if (button != nullptr) {
        button->interactable = p_IsClear;
    }
    // A level neither cleared nor focused keeps the background it had, which matters when a cell
    // is reused.
    if (p_IsClear && background != nullptr) {
        background->sprite = spr_Clear;
    }
    // Runs after the cleared case so that a level both cleared and focused ends with the focus
    // background.
    if (p_IsFocus) {
        if (button != nullptr) {
            button->interactable = true;
        }
        if (background != nullptr) {
            background->sprite = spr_Focus;
        }
    }
    if (engine::GameObject* marker = focus.get()) {
        marker->setActive(p_IsFocus);
    }
}

void LevelUnitIdentify::OnClick_LoadLevel() {
    LogInEditor::DebugLog(this, "Load level: " + std::to_string(id));
}

} // namespace ka::kit
