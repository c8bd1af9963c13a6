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
    // A root canvas object at the reference resolution of the game's layouts.
    static engine::Canvas* canvas(const std::string& name, int sortOrder);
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
};

} // namespace ka::content
