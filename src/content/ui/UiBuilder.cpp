/*
 * Assembles widget objects for scene builders: each helper creates the object, gives it a rect
 * transform, positions it where needed and then adds the visible or interactive component. The
 * richer helpers are layered on the simpler ones, roundButton on button and button on image and
 * text, so a change to a lower one reaches all above it. Nothing is stored between calls.
 */
#include "content/ui/UiBuilder.h"

#include "platform/ui/PortraitLayout.h"
#include "platform/ui/SafeArea.h"

namespace ka::content {

engine::Canvas* UiBuilder::canvas(const std::string& name, int sortOrder) {
    engine::GameObject* object = engine::GameObject::create(name);
    object->addComponent<engine::RectTransform>();
    engine::Canvas* canvas = object->addComponent<engine::Canvas>();
    // With a square reference, a 2400 by 1080 screen gives a canvas of 2400 by 1080 units, and a
    // 720 by 1280 screen one of 1080 by 1920.
    canvas->referenceResolution = {kShortSide, kShortSide};
    canvas->screenMatch = engine::CanvasScreenMatch::Expand;
    canvas->sortOrder = sortOrder;
    return canvas;
}

engine::RectTransform* UiBuilder::safePanel(const std::string& name, engine::Transform& parent) {
    engine::RectTransform* rect = panel(name, parent);
    rect->gameObject().addComponent<engine::SafeArea>();
    return rect;
}

engine::RectTransform* UiBuilder::panel(const std::string& name, engine::Transform& parent) {
    engine::RectTransform* rect =
        engine::GameObject::create(name, &parent)->addComponent<engine::RectTransform>();
    rect->stretchToParent();
    return rect;
}

engine::Image* UiBuilder::image(const std::string& name, engine::Transform& parent,
                                const engine::Vec2& anchor, const engine::Vec2& position,
                                const engine::Vec2& size, const engine::Vec4& color) {
    engine::GameObject* object = engine::GameObject::create(name, &parent);
    object->addComponent<engine::RectTransform>()->place(anchor, position, size);
    engine::Image* image = object->addComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Text* UiBuilder::text(const std::string& name, engine::Transform& parent, const engine::Vec2& anchor,
                              const engine::Vec2& position, const engine::Vec2& size,
                              const std::string& content, int fontSize) {
    engine::GameObject* object = engine::GameObject::create(name, &parent);
    object->addComponent<engine::RectTransform>()->place(anchor, position, size);
    engine::Text* label = object->addComponent<engine::Text>();
    label->setText(content);
    label->fontSize = fontSize;
    return label;
}

engine::Button* UiBuilder::button(const std::string& name, engine::Transform& parent,
                                  const engine::Vec2& anchor, const engine::Vec2& position,
                                  const engine::Vec2& size, const engine::Vec4& color,
                                  const std::string& caption, int fontSize) {
    // The image's object is the button itself, and the caption is its child. The caption gets the
    // button's size as a fixed value, so resizing the button later means resizing the "Label"
    // child too.
    engine::Image* face = image(name, parent, anchor, position, size, color);
    engine::Text* label =
        text("Label", face->transform(), {0.5f, 0.5f}, engine::Vec2(0.0f), size, caption, fontSize);
    label->bold = true;
    return face->gameObject().addComponent<engine::Button>();
}

engine::Button* UiBuilder::roundButton(const std::string& name, engine::Transform& parent,
                                       const engine::Vec2& anchor, const engine::Vec2& position,
                                       const engine::Vec2& size, const engine::Vec4& color,
                                       const std::string& caption, int fontSize) {
    engine::Button* made = button(name, parent, anchor, position, size, color, caption, fontSize);
    // The image is certain to be there because button() puts both components on one object. A
    // height of 120 gives a radius of 40.
    made->getComponent<engine::Image>()->cornerRadius = size.y / 3.0f;
    return made;
}

void UiBuilder::portrait(engine::Component& widget, const engine::Vec2& anchor, const engine::Vec2& position,
                         const engine::Vec2& size) {
    // An existing layout is reused, so calling this twice for a widget replaces its portrait
    // placement instead of adding a second, competing component.
    engine::PortraitLayout* layout = widget.getComponent<engine::PortraitLayout>();
    if (layout == nullptr) {
        layout = widget.gameObject().addComponent<engine::PortraitLayout>();
    }
    layout->place(anchor, position, size);
}

} // namespace ka::content
