#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <vector>

namespace ka::kit {

// One cell of the kit's level grid: the level's number, its stars, and a button that is clickable
// for a cleared or the focused level.
class LevelUnitIdentify final : public engine::Component {
    KA_COMPONENT(LevelUnitIdentify)
public:
    engine::Ref<engine::Text> txt_Number;
    engine::Ref<engine::Image> img_BG;
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::GameObject> focus;
    engine::SpriteRef spr_Clear;
    engine::SpriteRef spr_Focus;
    // Read by nothing.
    engine::SpriteRef spr_NotClear;
    engine::Ref<engine::Button> btn;
    // Read by nothing.
    bool isFocus = false;
    bool isClear = false;
    // The level shown.
    int id = 0;

    // Wires the button to OnClick_LoadLevel.
    void Start() override;
    // Shows the level: its number, p_Stars stars, the cleared background and a clickable button when
    // cleared, the focus background and marker (and a clickable button) when focused.
    void SetInfo(int p_Level, int p_Stars, bool p_IsFocus, bool p_IsClear);
    // Loading a level is the scene's to add; the kit only logs it in the editor.
    void OnClick_LoadLevel();
};

} // namespace ka::kit
