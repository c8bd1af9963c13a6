/*
 * Builds small canvases and checks the geometry that a draw list makes from them, without drawing
 * anything. Each test sets up its own engine and canvas for every case, sets the widget's fields,
 * calls build with a screen size, and then reads the batches and vertices. Canvases use constant
 * pixel size, so the expected areas and corners can be written down as plain pixel numbers with y
 * counted upward.
 */
#include "platform/render/ui/UiDrawList.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The rect is anchored at the parent's lower left corner, so position and size are plain pixels.
// Call it after an Engine exists; each call makes a canvas of its own.
Image* pixelImage(const Vec2& position, const Vec2& size) {
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject* object = GameObject::create("Image", &canvas->transform());
    object->addComponent<RectTransform>()->place(Vec2(0.0f), position, size);
    return object->addComponent<Image>();
}

// Adds up the area of every batch, so a part drawn twice counts twice and shows as a fraction that
// is too large. An empty list gives 0.
float coveredFraction(const UiDrawList& list, float rectArea) {
    float area = 0.0f;
    for (const UiBatch& batch : list.batches()) {
        area += list.coveredArea(batch);
    }
    return area / rectArea;
}

struct FillCase {
    FillMethod method;
    bool clockwise;
    float amount;
};

TEST(UiDrawListTest, FilledImagesCoverTheirFillAmountOfTheRect) {
    const FillCase cases[] = {
        {FillMethod::Horizontal, true, 0.5f},   {FillMethod::Vertical, true, 0.3f},
        {FillMethod::Radial360, true, 0.125f},  {FillMethod::Radial360, true, 0.25f},
        {FillMethod::Radial360, false, 0.625f}, {FillMethod::Radial360, true, 1.0f},
        {FillMethod::Radial360, true, 0.0f},
    };
    for (const FillCase& c : cases) {
        Engine engine;
        Image* image = pixelImage({10.0f, 10.0f}, {200.0f, 100.0f});
        image->type = ImageType::Filled;
        image->fillMethod = c.method;
        image->fillClockwise = c.clockwise;
        image->setFillAmount(c.amount);
        UiDrawList list;
        list.build(ScreenMetrics::full({400.0f, 300.0f}), {});
        // At 0.125 the radial case must cover 2500 of 20000 square pixels. That is the triangle
        // between centre, top middle and top corner (100 * 50 / 2), so the sweep follows the
        // rect's proportions; a true 45 degrees would cover only 1250.
        EXPECT_NEAR(coveredFraction(list, 200.0f * 100.0f), c.amount, 1e-4f)
            << static_cast<int>(c.method) << " at " << c.amount;
    }
}

TEST(UiDrawListTest, AClockwiseQuarterFillsTheTopRightQuarter) {
    for (const bool clockwise : {true, false}) {
        Engine engine;
        Image* image = pixelImage({0.0f, 0.0f}, {100.0f, 100.0f});
        image->type = ImageType::Filled;
        image->fillClockwise = clockwise;
        image->setFillAmount(0.25f);
        UiDrawList list;
        list.build(ScreenMetrics::full({100.0f, 100.0f}), {});
        // The centre is (50, 50). Both directions start at the top, so y stays at 50 or more and
        // only the side of x differs.
        for (const UiVertex& vertex : list.vertices()) {
            EXPECT_GE(vertex.position.y, 50.0f - 1e-3f);
            if (clockwise) {
                EXPECT_GE(vertex.position.x, 50.0f - 1e-3f);
            } else {
                EXPECT_LE(vertex.position.x, 50.0f + 1e-3f);
            }
        }
    }
}

TEST(UiDrawListTest, TextsSitWhereTheirAlignmentPutsThem) {
    struct Case {
        TextAlignment alignment;
        Vec2 origin;
    };
    const Case cases[] = {
        {TextAlignment::UpperLeft, {0.0f, 90.0f}},
        {TextAlignment::MiddleCenter, {90.0f, 45.0f}},
        {TextAlignment::LowerRight, {180.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Engine engine;
        GameObject* canvas = GameObject::create("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
        GameObject* object = GameObject::create("Label", &canvas->transform());
        object->addComponent<RectTransform>()->place(Vec2(0.0f), Vec2(0.0f), {200.0f, 100.0f});
        Text* text = object->addComponent<Text>();
        text->setText("hi");
        text->alignment = c.alignment;
        UiDrawList list;
        // The measuring callback gives each text 20 x 10, so the first vertex, the lower left
        // corner, follows by subtraction: centred in 200 x 100 it is ((200 - 20) / 2, (100 - 10) /
        // 2) = (90, 45).
        list.build(ScreenMetrics::full({200.0f, 100.0f}),
                   [](const UiTextKey&) { return Vec2(20.0f, 10.0f); });
        ASSERT_EQ(list.batches().size(), 1u);
        EXPECT_EQ(list.batches()[0].source, UiBatch::Source::Text);
        EXPECT_EQ(list.vertices()[0].position, c.origin) << static_cast<int>(c.alignment);
    }
}

} // namespace
