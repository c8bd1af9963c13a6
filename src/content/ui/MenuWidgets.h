#pragma once

#include "core/SaveKey.h"
#include "platform/math/Math.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/menus/UI_Toggle.h"

#include <string>

namespace ka::content {

// The look the lobby's panels, the pause panel and the results share, and the widgets they are
// made of.
class MenuWidgets {
public:
    static inline const engine::Vec4 kPanel{0.06f, 0.08f, 0.14f, 0.75f};
    // Pop-ups read over whatever lies beneath them.
    static inline const engine::Vec4 kSolidPanel{0.07f, 0.09f, 0.16f, 0.96f};
    static inline const engine::Vec4 kBackdrop{0.02f, 0.03f, 0.06f, 0.7f};
    // Where a panel's list goes: a shade lighter than the backdrop it lies on.
    static inline const engine::Vec4 kFrame{0.12f, 0.15f, 0.25f, 0.88f};
    static inline const engine::Vec4 kStart{1.0f, 0.55f, 0.12f, 1.0f};
    static inline const engine::Vec4 kMenu{0.16f, 0.47f, 0.92f, 1.0f};
    static inline const engine::Vec4 kOn{0.2f, 0.72f, 0.33f, 1.0f};
    static inline const engine::Vec4 kOff{0.36f, 0.39f, 0.46f, 1.0f};
    static inline const engine::Vec4 kDanger{0.88f, 0.24f, 0.22f, 1.0f};
    static inline const engine::Vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};
    static inline const engine::Vec4 kCaption{0.75f, 0.8f, 0.9f, 1.0f};
    static constexpr float kPanelRadius = 22.0f;
    // Distance of the corner widgets from the safe area's edges.
    static constexpr float kMargin = 40.0f;

    // The size of a counter's panel.
    static inline const engine::Vec2 kCounterSize{300.0f, 130.0f};

    // A captioned counter in a rounded panel of kCounterSize, placed at `anchor`; returns the value
    // label.
    static engine::Text* counter(const std::string& name, engine::Transform& parent,
                                 const engine::Vec2& anchor, const engine::Vec2& position,
                                 const char* caption, const engine::Vec4& valueColor);
    // The player's gold in a counter that counts to every new stored gold, grouped in thousands.
    static engine::Text* goldCounter(const std::string& name, engine::Transform& parent,
                                     const engine::Vec2& anchor, const engine::Vec2& position);
    // A row `width` wide and 110 high: the caption on the left and an ON / OFF switch on the right
    // that stores and reports the `key` setting (Sound or Music). Returns the switch.
    static UI_Toggle* settingToggle(const std::string& name, engine::Transform& parent,
                                    const engine::Vec2& anchor, const engine::Vec2& position, float width,
                                    SaveKey key, const char* caption);
    // The screen's title along the top edge; on a portrait screen it moves below the corner buttons.
    static engine::Text* screenTitle(engine::Transform& parent, const std::string& caption);
    // The top-left back button; Escape and the gamepad's East button press it too.
    static engine::Button* backButton(engine::Transform& parent);
};

} // namespace ka::content
