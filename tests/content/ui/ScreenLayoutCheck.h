#pragma once

#include "platform/render/ui/TextRasterizer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace layout_test {

// One thing a player reads or presses, where it is drawn (screen pixels).
struct Drawn {
    std::string name;
    engine::UiRect box;
};

inline std::string pathOf(const engine::GameObject& object) {
    const engine::Transform* parent = object.transform().parent();
    return parent != nullptr && parent->parent() != nullptr
               ? pathOf(parent->gameObject()) + "/" + object.name()
               : object.name();
}

inline bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
    const engine::UiRect cut = a.intersect(b);
    return cut.width() > 1.0f && cut.height() > 1.0f;
}

inline bool inside(const engine::UiRect& box, const engine::UiRect& area) {
    return box.min.x >= area.min.x - 1.0f && box.min.y >= area.min.y - 1.0f &&
           box.max.x <= area.max.x + 1.0f && box.max.y <= area.max.y + 1.0f;
}

// The box of the glyphs of `text` as the renderer places them: measured in the UI's fonts at the
// pixel size it draws, aligned in the widget's rectangle.
inline engine::UiRect glyphBox(const engine::Text& text, const engine::ScreenMetrics& screen,
                               engine::TextRasterizer& fonts) {
    const engine::RectTransform* widget = text.getComponent<engine::RectTransform>();
    const engine::UiRect rect = widget->screenRect(screen);
    const int pixels =
        static_cast<int>(std::lround(static_cast<float>(text.fontSize) * widget->scaleFor(screen)));
    const engine::Bitmap picture = fonts.render(text.text(), pixels, text.bold);
    const engine::Vec2 size(static_cast<float>(picture.width()), static_cast<float>(picture.height()));
    const int index = static_cast<int>(text.alignment);
    const float x = index % 3 == 0   ? rect.min.x
                    : index % 3 == 1 ? rect.center().x - size.x * 0.5f
                                     : rect.max.x - size.x;
    const float y = index / 3 == 0   ? rect.max.y - size.y
                    : index / 3 == 1 ? rect.center().y - size.y * 0.5f
                                     : rect.min.y;
    return engine::UiRect::fromPositionSize({x, y}, size);
}

// The part of `box` that the RectMasks above `object` let through; empty when nothing of it is drawn.
inline std::optional<engine::UiRect> unmasked(const engine::GameObject& object, engine::UiRect box,
                                              const engine::ScreenMetrics& screen) {
    for (const engine::Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
        if (at->gameObject().getComponent<engine::RectMask>() != nullptr) {
            box = box.intersect(at->gameObject().getComponent<engine::RectTransform>()->screenRect(screen));
        }
    }
    if (box.width() <= 0.0f || box.height() <= 0.0f) {
        return std::nullopt;
    }
    return box;
}

// What a screen under `root` shows: every visible, non-empty text (as far as masks let it be drawn)
// and every pressable button.
inline void collect(const engine::GameObject& root, const engine::ScreenMetrics& screen,
                    engine::TextRasterizer& fonts, std::vector<Drawn>& texts, std::vector<Drawn>& buttons) {
    for (const engine::Text* text : root.getComponentsInChildren<engine::Text>()) {
        if (text->enabled() && !text->text().empty() && text->color.a > 0.0f) {
            if (const auto shown = unmasked(text->gameObject(), glyphBox(*text, screen, fonts), screen)) {
                texts.push_back({pathOf(text->gameObject()) + " \"" + text->text() + "\"", *shown});
            }
        }
    }
    for (const engine::Button* button : root.getComponentsInChildren<engine::Button>()) {
        if (button->isInteractable()) {
            buttons.push_back({pathOf(button->gameObject()),
                               button->getComponent<engine::RectTransform>()->screenRect(screen)});
        }
    }
}

// The screen reads: no text or button outside the safe area, no two texts and no two buttons on
// top of each other, and every text within the width of its own widget.
inline void expectReadable(const engine::GameObject& root, const engine::ScreenMetrics& screen,
                           engine::TextRasterizer& fonts, const std::string& what) {
    SCOPED_TRACE(what);
    std::vector<Drawn> texts;
    std::vector<Drawn> buttons;
    collect(root, screen, fonts, texts, buttons);
    EXPECT_FALSE(texts.empty());
    for (const std::vector<Drawn>* list : {&texts, &buttons}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Drawn& a = (*list)[i];
            EXPECT_TRUE(inside(a.box, screen.safeArea)) << a.name << " leaves the safe area";
            for (std::size_t j = i + 1; j < list->size(); ++j) {
                EXPECT_FALSE(overlap(a.box, (*list)[j].box)) << a.name << " overlaps " << (*list)[j].name;
            }
        }
    }
    for (const engine::Text* text : root.getComponentsInChildren<engine::Text>()) {
        if (text->enabled() && !text->text().empty()) {
            const engine::UiRect rect = text->getComponent<engine::RectTransform>()->screenRect(screen);
            EXPECT_LE(glyphBox(*text, screen, fonts).width(), rect.width() + 1.0f)
                << pathOf(text->gameObject()) << " \"" << text->text() << "\" is wider than its widget";
        }
    }
}

// The phone-sized screens every screen must read on, each with a safe area.
struct PhoneScreen {
    const char* name;
    engine::ScreenMetrics metrics;
};

inline std::vector<PhoneScreen> phoneScreens() {
    return {
        {"720x1280 upright, notch and home bar",
         engine::ScreenMetrics::withSafeArea({720.0f, 1280.0f}, {{0.0f, 40.0f}, {720.0f, 1220.0f}})},
        {"1280x720, notch on the left",
         engine::ScreenMetrics::withSafeArea({1280.0f, 720.0f}, {{50.0f, 0.0f}, {1230.0f, 720.0f}})},
        {"2560x1080, notch and rounded corners",
         engine::ScreenMetrics::withSafeArea({2560.0f, 1080.0f}, {{100.0f, 0.0f}, {2460.0f, 1080.0f}})},
        {"1080x2340 upright",
         engine::ScreenMetrics::withSafeArea({1080.0f, 2340.0f}, {{0.0f, 80.0f}, {1080.0f, 2280.0f}})},
    };
}

} // namespace layout_test
