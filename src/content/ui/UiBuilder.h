#pragma once

#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace ka::content {

// Shorthands for authoring user-interface hierarchies in scene builders: each makes one widget
// object under `parent` with its rect transform and the components its kind needs.
class UiBuilder {
public:
    // A root canvas object laid out the way the game's screens are authored: the screen's shorter
    // side always spans kShortSide canvas units (a square reference that the canvas expands from), so a
    // landscape phone gets a canvas 1080 high and as wide as its shape, a portrait phone one 1080 wide
    // and as high as its shape, and the controls keep their size in either orientation.
    static engine::Canvas* canvas(const std::string& name, int sortOrder);
    // An empty widget filling its parent, cut to the screen's safe area: the parent of everything a
    // screen shows except its backdrop.
    static engine::RectTransform* safePanel(const std::string& name, engine::Transform& parent);
    // An empty widget filling its parent.
    static engine::RectTransform* panel(const std::string& name, engine::Transform& parent);
    // A plain block of colour placed at `anchor` (see RectTransform::place).
    static engine::Image* image(const std::string& name, engine::Transform& parent,
                                const engine::Vec2& anchor, const engine::Vec2& position,
                                const engine::Vec2& size, const engine::Vec4& color);
    // A label placed at `anchor`; labels let presses through.
    static engine::Text* text(const std::string& name, engine::Transform& parent, const engine::Vec2& anchor,
                              const engine::Vec2& position, const engine::Vec2& size,
                              const std::string& content, int fontSize);
    // A coloured button with a centred caption.
    static engine::Button* button(const std::string& name, engine::Transform& parent,
                                  const engine::Vec2& anchor, const engine::Vec2& position,
                                  const engine::Vec2& size, const engine::Vec4& color,
                                  const std::string& caption, int fontSize);
    // The same button with rounded corners (a third of its height).
    static engine::Button* roundButton(const std::string& name, engine::Transform& parent,
                                       const engine::Vec2& anchor, const engine::Vec2& position,
                                       const engine::Vec2& size, const engine::Vec4& color,
                                       const std::string& caption, int fontSize);
    // Where `widget` goes on a screen taller than wide, as RectTransform::place puts it.
    static void portrait(engine::Component& widget, const engine::Vec2& anchor, const engine::Vec2& position,
                         const engine::Vec2& size);

    // The canvas units of the screen's shorter side.
    static constexpr float kShortSide = 1080.0f;
};

} // namespace ka::content
