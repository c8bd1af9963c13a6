#include "platform/ui/SafeArea.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A phone held upright with a notch at the top and a home bar at the bottom.
const ScreenMetrics kUpright =
    ScreenMetrics::withSafeArea({1080.0f, 2340.0f}, {{0.0f, 80.0f}, {1080.0f, 2280.0f}});
// The same phone turned on its side: the notch is now on the left.
const ScreenMetrics kTurned =
    ScreenMetrics::withSafeArea({2340.0f, 1080.0f}, {{60.0f, 0.0f}, {2260.0f, 1080.0f}});

TEST(SafeAreaTest, TheAnchorsAreTheSafeAreaAsFractionsOfTheScreen) {
    Engine engine;
    Screen::current().setMetrics(kUpright);
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject* panel = GameObject::create("Safe", &canvas->transform());
    panel->addComponent<RectTransform>()->stretchToParent();
    SafeArea* safe = panel->addComponent<SafeArea>();

    EXPECT_EQ(safe->rectTransform.get(), panel->getComponent<RectTransform>());
    EXPECT_EQ(safe->safeArea, kUpright.safeArea);
    EXPECT_EQ(safe->minAnchor, Vec2(0.0f, 80.0f / 2340.0f));
    EXPECT_EQ(safe->maxAnchor, Vec2(1.0f, 2280.0f / 2340.0f));
    EXPECT_EQ(panel->getComponent<RectTransform>()->screenRect(kUpright), kUpright.safeArea);

    // Turning the phone moves the notch; the layout follows the screen it is drawn on.
    EXPECT_EQ(panel->getComponent<RectTransform>()->screenRect(kTurned), kTurned.safeArea);
    safe->conformY = false;
    safe->Fit(kTurned);
    EXPECT_EQ(safe->minAnchor, Vec2(60.0f / 2340.0f, 0.0f));
    EXPECT_EQ(safe->maxAnchor, Vec2(2260.0f / 2340.0f, 1.0f));
    safe->Fit(ScreenMetrics{Vec2(0.0f), {}});
    EXPECT_EQ(safe->minAnchor, Vec2(0.0f))
        << "a minimised window is the whole screen, not a division by zero";
    EXPECT_EQ(safe->maxAnchor, Vec2(1.0f));
}

} // namespace
