/*
 * Builds small widget trees and compares the rectangles they resolve to with numbers worked out by
 * hand. No frame is ever run: a rectangle is worked out when asked for, from the tree and the
 * screen passed in, so settings can change between two queries. The y axis points up from the
 * bottom edge. rect() answers in canvas units and screenRect() in pixels, and the canvas scale
 * links the two. The table kCases pairs a builder with its result on a plain and on a notched
 * screen, and one test runs through it.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/SafeArea.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace engine;

namespace engine {
// GoogleTest finds this through the argument's namespace, so it has to stay in the one where
// UiRect lives. Elsewhere it would not be found, and failures would not show these coordinates.
void PrintTo(const UiRect& r, std::ostream* os) {
    *os << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
}
} // namespace engine

namespace {

// A phone-shaped screen and one twice as dense and wider, with notches left and right.
const ScreenMetrics kPlain = ScreenMetrics::full({1920.0f, 1080.0f});
// 2160 pixels are twice the 1080 units of canvas height, so the scale is 2, the canvas is 2340
// wide and each notch of 180 pixels takes 90 units.
const ScreenMetrics kNotched =
    ScreenMetrics::withSafeArea({4680.0f, 2160.0f}, {{180.0f, 0.0f}, {4500.0f, 2160.0f}});

// The widget keeps its default placement, anchored to the middle of its parent, which the first
// case in the table relies on.
RectTransform* widget(const std::string& name, Transform& parent) {
    return GameObject::create(name, &parent)->addComponent<RectTransform>();
}

// A 500 x 100 list in the top-left corner holding three 90 x 90 items, the middle one hidden; returns
// the last item.
RectTransform* listOfThree(Transform& canvas, LayoutDirection direction) {
    RectTransform* list = widget("list", canvas);
    // On a canvas 1080 high the list covers x 20 to 520 and y 960 to 1060.
    list->place({0.0f, 1.0f}, {20.0f, -20.0f}, {500.0f, 100.0f});
    LayoutGroup* group = list->gameObject().addComponent<LayoutGroup>();
    group->direction = direction;
    group->spacing = 10.0f;
    group->padding = 5.0f;
    RectTransform* last = nullptr;
    // The hidden item takes neither room nor spacing. In a row the last item starts at 20 + 5 + 90
    // + 10 = 125. In a column its top is at 1060 - 5 - 90 - 10 = 955, below the list's own lower
    // edge, and it is centred across the list at x = 270.
    for (int i = 0; i < 3; ++i) {
        last = widget("item", list->transform());
        last->sizeDelta = {90.0f, 90.0f};
        last->anchoredPosition = {1000.0f, 1000.0f}; // ignored inside a group
        last->gameObject().setActive(i != 1);
    }
    return last;
}

struct LayoutCase {
    std::string name;
    // Adds widgets under the canvas and returns the one whose rectangle is compared.
    std::function<RectTransform*(Transform& canvas)> build;
    UiRect onPlain;   // canvas units, 1920 x 1080 canvas
    UiRect onNotched; // canvas units, 2340 x 1080 canvas, safe from x 90 to 2250
};

const LayoutCase kCases[] = {
    {"centred fixed size",
     [](Transform& canvas) {
         RectTransform* r = widget("box", canvas);
         // The middle of the canvas is at 960 or 1170, so the left edge is at 860 or 1070.
         r->sizeDelta = {200.0f, 100.0f};
         return r;
     },
     {{860.0f, 490.0f}, {1060.0f, 590.0f}},
     {{1070.0f, 490.0f}, {1270.0f, 590.0f}}},
    {"top-right corner",
     [](Transform& canvas) {
         RectTransform* r = widget("corner", canvas);
         // The given point serves as anchor and as pivot, so the widget's own top-right corner
         // lands 20 units inside: 1920 - 20 = 1900 and 1080 - 20 = 1060.
         r->place({1.0f, 1.0f}, {-20.0f, -20.0f}, {300.0f, 100.0f});
         return r;
     },
     {{1600.0f, 960.0f}, {1900.0f, 1060.0f}},
     {{2020.0f, 960.0f}, {2320.0f, 1060.0f}}},
    {"stretched with insets",
     [](Transform& canvas) {
         RectTransform* r = widget("panel", canvas);
         // The first pair insets the left and bottom edges and the second the right and top: 1920
         // - 30 = 1890 and 1080 - 40 = 1040.
         r->stretchToParent({10.0f, 20.0f}, {30.0f, 40.0f});
         return r;
     },
     {{10.0f, 20.0f}, {1890.0f, 1040.0f}},
     {{10.0f, 20.0f}, {2310.0f, 1040.0f}}},
    {"bottom strip",
     [](Transform& canvas) {
         RectTransform* r = widget("strip", canvas);
         r->anchorMin = {0.0f, 0.0f};
         r->anchorMax = {1.0f, 0.0f};
         r->pivot = {0.5f, 0.0f};
         // The anchors already span the whole width, so a size of 0 adds nothing to it. In y they
         // meet in one point, so 120 is the full height, growing upwards from the pivot at the
         // bottom.
         r->sizeDelta = {0.0f, 120.0f};
         return r;
     },
     {{0.0f, 0.0f}, {1920.0f, 120.0f}},
     {{0.0f, 0.0f}, {2340.0f, 120.0f}}},
    {"safe-area panel",
     [](Transform& canvas) {
         RectTransform* r = widget("safe", canvas);
         r->stretchToParent();
         // Narrows the stretched panel to the part between the notches; on the plain screen
         // nothing changes.
         r->gameObject().addComponent<SafeArea>();
         return r;
     },
     {{0.0f, 0.0f}, {1920.0f, 1080.0f}},
     {{90.0f, 0.0f}, {2250.0f, 1080.0f}}},
    {"top-left button inside the safe area",
     [](Transform& canvas) {
         RectTransform* safe = widget("safe", canvas);
         safe->stretchToParent();
         safe->gameObject().addComponent<SafeArea>();
         RectTransform* r = widget("button", safe->transform());
         // Placed against the panel and not the canvas, so it moves in with it: 90 + 20 = 110 on
         // the notched screen.
         r->place({0.0f, 1.0f}, {20.0f, -20.0f}, {200.0f, 80.0f});
         return r;
     },
     {{20.0f, 980.0f}, {220.0f, 1060.0f}},
     {{110.0f, 980.0f}, {310.0f, 1060.0f}}},
    {"safe area on one axis only",
     [](Transform& canvas) {
         RectTransform* r = widget("background", canvas);
         r->stretchToParent();
         // With x left out the panel keeps its full width under the notches. This screen has none
         // at top or bottom, so the whole canvas remains.
         r->gameObject().addComponent<SafeArea>()->conformX = false;
         return r;
     },
     {{0.0f, 0.0f}, {1920.0f, 1080.0f}},
     {{0.0f, 0.0f}, {2340.0f, 1080.0f}}},
    {"row: after one visible item",
     [](Transform& canvas) { return listOfThree(canvas, LayoutDirection::Horizontal); },
     {{125.0f, 965.0f}, {215.0f, 1055.0f}},
     {{125.0f, 965.0f}, {215.0f, 1055.0f}}},
    {"column: below one visible item",
     [](Transform& canvas) { return listOfThree(canvas, LayoutDirection::Vertical); },
     {{225.0f, 865.0f}, {315.0f, 955.0f}},
     {{225.0f, 865.0f}, {315.0f, 955.0f}}},
};

TEST(RectTransformTest, AnchorsAndSafeAreaPlaceWidgetsOnTwoScreens) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps the widgets of earlier cases out of this one.
        Engine engine;
        GameObject* root = GameObject::create("Canvas");
        Canvas* canvas = root->addComponent<Canvas>();
        canvas->matchWidthOrHeight = 1.0f; // height decides: the wide screen gets a wider canvas
        root->addComponent<RectTransform>();
        RectTransform* r = c.build(root->transform());

        EXPECT_EQ(r->rect(kPlain), c.onPlain);
        EXPECT_EQ(r->rect(kNotched), c.onNotched);
        EXPECT_EQ(r->screenRect(kNotched), c.onNotched.scaled(2.0f))
            << "the dense screen draws at twice the size";
    }
}

TEST(RectTransformTest, CanvasCoversTheScreenAndScalesWithIt) {
    struct ScaleCase {
        Vec2 screen;
        float match;
        float scale;
    };
    const ScaleCase cases[] = {
        {{1920.0f, 1080.0f}, 0.5f, 1.0f},
        {{3840.0f, 2160.0f}, 0.5f, 2.0f},
        {{2400.0f, 1080.0f}, 0.0f, 1.25f},
        {{2400.0f, 1080.0f}, 1.0f, 1.0f},
        {{2400.0f, 1080.0f}, 0.5f, 1.118034f}, // the geometric mean of the two
        {{0.0f, 0.0f}, 0.5f, 1.0f},            // a minimised window must not divide by zero
    };
    Engine engine;
    GameObject* root = GameObject::create("Canvas");
    Canvas* canvas = root->addComponent<Canvas>();
    RectTransform* rect = root->addComponent<RectTransform>();
    rect->sizeDelta = {5.0f, 5.0f}; // ignored: a root canvas always covers the screen
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        // No frame is needed after this change; the next query already uses it.
        canvas->matchWidthOrHeight = c.match;
        const ScreenMetrics screen = ScreenMetrics::full(c.screen);
        // With match 0 the width decides, 2400 / 1920 = 1.25, and with 1 the height, 1080 / 1080 =
        // 1. At 0.5 the result is sqrt(1.25 * 1) = 1.118.
        EXPECT_NEAR(canvas->scaleFor(screen), c.scale, 1e-5f);
        EXPECT_EQ(rect->screenRect(screen).min, Vec2(0.0f));
        EXPECT_NEAR(rect->screenRect(screen).max.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(rect->screenRect(screen).max.y, c.screen.y, 1e-3f);
    }
}

TEST(RectTransformTest, ExpandKeepsTheShorterSideAtTheSquareReference) {
    struct ExpandCase {
        Vec2 screen;
        Vec2 canvas;
    };
    const ExpandCase cases[] = {
        {{1280.0f, 720.0f}, {1920.0f, 1080.0f}},
        {{720.0f, 1280.0f}, {1080.0f, 1920.0f}}, // upright: as wide as the landscape canvas is high
        {{2560.0f, 1080.0f}, {2560.0f, 1080.0f}},
        {{1080.0f, 2340.0f}, {1080.0f, 2340.0f}},
    };
    Engine engine;
    Canvas* canvas = GameObject::create("Canvas")->addComponent<Canvas>();
    canvas->referenceResolution = {1080.0f, 1080.0f};
    canvas->screenMatch = CanvasScreenMatch::Expand;
    // Expand takes the smaller of the two ratios: for 1280 x 720 that is 720 / 1080 = 2/3, and
    // 1280 / (2/3) = 1920 units of width. The shorter side always comes to 1080.
    for (const ExpandCase& c : cases) {
        const Vec2 size = canvas->sizeFor(ScreenMetrics::full(c.screen));
        EXPECT_NEAR(size.x, c.canvas.x, 1e-2f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(size.y, c.canvas.y, 1e-2f) << c.screen.x << "x" << c.screen.y;
    }
    canvas->screenMatch = CanvasScreenMatch::Shrink;
    // Shrink takes the larger ratio, 1280 / 1080, so here the longer side comes to 1080 units
    // instead.
    EXPECT_NEAR(canvas->sizeFor(ScreenMetrics::full({720.0f, 1280.0f})).y, 1080.0f, 1e-2f);
}

TEST(RectTransformTest, APortraitPlacementAndThePositionOffsetMoveTheWidget) {
    Engine engine;
    GameObject* root = GameObject::create("Canvas");
    // One canvas unit is one pixel in this mode, so the numbers below follow directly from the
    // screen sizes.
    root->addComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    root->addComponent<RectTransform>();
    RectTransform* title = widget("title", root->transform());
    title->place({0.5f, 1.0f}, {0.0f, -20.0f}, {400.0f, 100.0f});
    title->gameObject().addComponent<PortraitLayout>()->place({0.5f, 1.0f}, {0.0f, -200.0f}, {300.0f, 80.0f});
    RectTransform* label = widget("label", title->transform());
    label->stretchToParent();

    const ScreenMetrics wide = ScreenMetrics::full({1000.0f, 600.0f});
    const ScreenMetrics tall = ScreenMetrics::full({600.0f, 1000.0f});
    // Wide: centred on x = 500, with the top at 600 - 20 = 580. The screen that is higher than
    // wide uses the portrait placement: centred on x = 300, with the top at 1000 - 200 = 800.
    EXPECT_EQ(title->rect(wide), (UiRect{{300.0f, 480.0f}, {700.0f, 580.0f}}));
    EXPECT_EQ(title->rect(tall), (UiRect{{150.0f, 720.0f}, {450.0f, 800.0f}}));

    // A fly-in moves the widget and what it holds, on either screen, without touching the layout.
    title->transform().setLocalPosition({-50.0f, 30.0f, 0.0f});
    EXPECT_EQ(title->rect(wide), (UiRect{{250.0f, 510.0f}, {650.0f, 610.0f}}));
    // The label has no offset of its own. It fills the title and so moves with it, from x 150 to
    // 100 and from y 720 to 750.
    EXPECT_EQ(label->rect(tall), (UiRect{{100.0f, 750.0f}, {400.0f, 830.0f}}));
    // The offset is kept apart from the layout values, so setting it back to zero puts the widget
    // where the layout wants it.
    EXPECT_EQ(title->anchoredPosition, Vec2(0.0f, -20.0f));
}

} // namespace
