/*
 * Draws widgets through a real GL renderer into a bitmap and checks the result by counting pixels
 * of a given colour. The fixture creates the UiRenderer, attaches it to the test context's
 * renderer and sets the screen to 200 x 100. A test then builds its widgets, calls picture() and
 * compares the counts with areas worked out by hand. Because picture() renders anew on each call,
 * a test can change a widget and look again.
 */
#include "platform/render/ui/UiRenderer.h"

#include "platform/input/Input.h"
#include "platform/render/GlTestContext.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;
const Vec4 kOrange{1.0f, 0.5f, 0.0f, 1.0f};

// Pixels of `picture` (rows from the top) close to `color` inside the screen rectangle `rect`
// (y upward, as the user interface counts).
int countNear(const Bitmap& picture, const Vec4& color, const UiRect& rect) {
    // Both ranges leave out their upper bound, so a rect from 20 to 70 is 50 columns and
    // neighbouring rects share no pixel. The rect is not clipped and has to lie inside the
    // picture.
    int count = 0;
    for (int y = static_cast<int>(rect.min.y); y < static_cast<int>(rect.max.y); ++y) {
        for (int x = static_cast<int>(rect.min.x); x < static_cast<int>(rect.max.x); ++x) {
            // Turns the upward y into a row counted from the top: in a picture 100 high, y = 20
            // reads row 79. Alpha is left out of the comparison, and the small distance allows for
            // rounding in 8-bit colours.
            const Vec4 pixel = picture.pixel(x, picture.height() - 1 - y);
            count += glm::length(Vec3(pixel) - Vec3(color)) < 0.08f ? 1 : 0;
        }
    }
    return count;
}

// A canvas whose units are pixels, so the widgets' rectangles are where the test expects them.
Transform& pixelCanvas() {
    GameObject* object = GameObject::create("Canvas");
    object->addComponent<RectTransform>();
    Canvas* canvas = object->addComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    return object->transform();
}

template <typename T>
T* widget(Transform& parent, const Vec2& position, const Vec2& size) {
    GameObject* object = GameObject::create("Widget", &parent);
    object->addComponent<RectTransform>()->place(Vec2(0.0f), position, size);
    return object->addComponent<T>();
}

class UiRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        KA_REQUIRE_GL(gl);
        std::string error;
        ui = UiRenderer::create({}, &error);
        ASSERT_NE(ui, nullptr) << error;
        ui->attachTo(gl.renderer());
        Screen::current().setSize({kWidth, kHeight});
    }
    // Lets go of the UiRenderer while the GL context and the engine, which are fixture members,
    // still exist.
    void TearDown() override { ui.reset(); }

    Bitmap picture() { return gl.renderer().renderToBitmap(kWidth, kHeight, 1); }

    Engine engine;
    test::GlTestContext gl;
    std::unique_ptr<UiRenderer> ui;
};

TEST_F(UiRendererTest, AHalfHorizontalFillCoversTheLeftHalfOfItsRect) {
    Image* image = widget<Image>(pixelCanvas(), {20.0f, 20.0f}, {100.0f, 60.0f});
    image->color = kOrange;
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->setFillAmount(0.5f);
    const Bitmap shot = picture();
    // The rect spans x 20 to 120, so half of it ends at 70. The counts are exact because the edges
    // fall on pixel borders; a blurred edge column would already break them.
    EXPECT_EQ(countNear(shot, kOrange, {{20.0f, 20.0f}, {70.0f, 80.0f}}), 50 * 60);
    EXPECT_EQ(countNear(shot, kOrange, {{70.0f, 20.0f}, {120.0f, 80.0f}}), 0);
    EXPECT_EQ(countNear(shot, kOrange, {{0.0f, 0.0f}, {kWidth, kHeight}}), 50 * 60) << "nothing outside";
}

TEST_F(UiRendererTest, TextsAreDrawnInTheirColourInsideTheirRect) {
    ASSERT_TRUE(ui->drawsText()) << "DejaVu Sans is installed with fonts-dejavu-core";
    Text* label = widget<Text>(pixelCanvas(), {10.0f, 10.0f}, {180.0f, 80.0f});
    label->setText("KO 42");
    label->fontSize = 40;
    label->bold = true;
    label->color = Vec4(1.0f);
    const Bitmap shot = picture();
    // The bounds are loose because the exact strokes depend on the font's rasterisation: above 300
    // some text is there, below 7200 (half the rect) it is not a filled box.
    const int inside = countNear(shot, Vec4(1.0f), {{10.0f, 10.0f}, {190.0f, 90.0f}});
    EXPECT_GT(inside, 300) << "the glyphs' strokes";
    EXPECT_LT(inside, 180 * 80 / 2) << "letters, not a block";
    EXPECT_EQ(countNear(shot, Vec4(1.0f), {{0.0f, 0.0f}, {kWidth, 10.0f}}), 0);
}

TEST_F(UiRendererTest, RoundedCornersLeaveTheCornersClear) {
    Image* image = widget<Image>(pixelCanvas(), {50.0f, 10.0f}, {80.0f, 80.0f});
    image->color = kOrange;
    image->cornerRadius = 40.0f; // a disc
    const Bitmap shot = picture();
    // The disc's centre is (90, 50). The point of this corner square nearest to it is (60, 20),
    // about 42.4 away and so outside the radius of 40, which is why not one pixel may match.
    EXPECT_EQ(countNear(shot, kOrange, {{50.0f, 10.0f}, {60.0f, 20.0f}}), 0);
    EXPECT_EQ(countNear(shot, kOrange, {{80.0f, 40.0f}, {100.0f, 60.0f}}), 400);
    const float disc = glm::pi<float>() * 40.0f * 40.0f;
    // The disc's area is about 5027 pixels; the 3 percent, about 151, leaves room for the partly
    // covered pixels along the rim.
    EXPECT_NEAR(countNear(shot, kOrange, {{0.0f, 0.0f}, {kWidth, kHeight}}), disc, disc * 0.03f);
}

TEST_F(UiRendererTest, APressedButtonIsDrawnDarker) {
    Image* face = widget<Image>(pixelCanvas(), {50.0f, 20.0f}, {100.0f, 60.0f});
    face->color = kOrange;
    Button* button = face->gameObject().addComponent<Button>();
    // The shade scales only the colour and leaves alpha at 1. The middle square is 20 x 20, hence
    // 400 pixels in each check.
    const Vec4 pressed = Vec4(Vec3(kOrange) * UiDrawList::kPressedShade, 1.0f);
    const UiRect middle{{90.0f, 40.0f}, {110.0f, 60.0f}};
    EXPECT_EQ(countNear(picture(), kOrange, middle), 400);
    button->setPressed(true);
    EXPECT_EQ(countNear(picture(), pressed, middle), 400);
    // Released first, so that the last check sees the effect of interactable alone.
    button->setPressed(false);
    button->interactable = false;
    EXPECT_EQ(countNear(picture(), kOrange, middle), 0) << "a disabled button is faded";
}

TEST_F(UiRendererTest, AMaskCutsWhatItsWidgetsDrawToItsRectangle) {
    // A frame 100 x 40 with a block 60 high reaching 20 above and below it, and a second block
    // wholly below it; a nested mask cuts to the overlap of both.
    RectTransform* frame =
        widget<RectMask>(pixelCanvas(), {50.0f, 30.0f}, {100.0f, 40.0f})->getComponent<RectTransform>();
    // Positions count from the parent's lower left corner. The frame covers x 50 to 150 and y 30
    // to 70, this block x 60 to 90 and y 20 to 80, so 30 x 40 of it remains.
    Image* tall = widget<Image>(frame->transform(), {10.0f, -10.0f}, {30.0f, 60.0f});
    tall->color = kOrange;
    Image* below = widget<Image>(frame->transform(), {60.0f, -30.0f}, {30.0f, 20.0f});
    below->color = kOrange;
    RectMask* inner = widget<RectMask>(frame->transform(), {50.0f, 0.0f}, {50.0f, 20.0f});
    // Covers x 90 to 190 and y 30 to 70 on the screen. The inner mask covers x 100 to 150 and y 30
    // to 50, which leaves 50 x 20.
    Image* wide = widget<Image>(inner->transform(), {-10.0f, 0.0f}, {100.0f, 40.0f});
    wide->color = Vec4(1.0f);

    const Bitmap shot = picture();
    EXPECT_EQ(countNear(shot, kOrange, {{0.0f, 0.0f}, {kWidth, kHeight}}), 30 * 40);
    EXPECT_EQ(countNear(shot, kOrange, {{60.0f, 30.0f}, {90.0f, 70.0f}}), 30 * 40);
    EXPECT_EQ(countNear(shot, Vec4(1.0f), {{0.0f, 0.0f}, {kWidth, kHeight}}), 50 * 20);
    EXPECT_EQ(countNear(shot, Vec4(1.0f), {{100.0f, 30.0f}, {150.0f, 50.0f}}), 50 * 20);

    // Without the frame's mask both orange blocks show whole, since they lie inside the picture.
    // The inner mask still holds the white block away from them.
    frame->gameObject().getComponent<RectMask>()->setEnabled(false);
    EXPECT_EQ(countNear(picture(), kOrange, {{0.0f, 0.0f}, {kWidth, kHeight}}), 30 * 60 + 30 * 20)
        << "a disabled mask cuts nothing";
}

TEST_F(UiRendererTest, TheJoystickIsDrawnOnlyWhileAFingerDrivesIt) {
    GameObject::create("Joystick")->addComponent<Joystick>();
    Input::current().handle(WindowSizeEvent{kWidth, kHeight});
    engine.runFrames(1);
    // Takes y from the top, as pointer events do, and reads only the red channel.
    const auto brightness = [](const Bitmap& shot, int x, int windowY) { return shot.pixel(x, windowY).r; };
    EXPECT_EQ(brightness(picture(), 40, 50), 0.0f);

    Input::current().handle(PointerEvent{kMousePointerId, PointerEvent::Phase::Down, {40.0f, 50.0f}});
    engine.runFrames(1);
    const Bitmap shot = picture();
    EXPECT_GT(brightness(shot, 40, 50), 0.5f) << "the knob over the base";
    // The knob has to end before 11 pixels from the touch and the base before 20, so these three
    // points tell knob, base and background apart.
    EXPECT_NEAR(brightness(shot, 40 + 11, 50), 0.22f, 0.03f) << "the base alone";
    EXPECT_EQ(brightness(shot, 40 + 20, 50), 0.0f) << "outside the radius";
}

TEST_F(UiRendererTest, AScreenshotAtAnotherSizeLaysTheCanvasOutForThatSize) {
    GameObject* object = GameObject::create("Canvas");
    object->addComponent<RectTransform>();
    object->addComponent<Canvas>()->referenceResolution = {kWidth, kHeight};
    GameObject* full = GameObject::create("Backdrop", &object->transform());
    full->addComponent<RectTransform>()->stretchToParent();
    full->addComponent<Image>()->color = kOrange;
    // The screen is still set to 200 x 100 while the bitmap is 400 x 200. All 80000 pixels must be
    // orange, so the layout has to take the bitmap's size; using the screen's would fill only a
    // quarter.
    const Bitmap shot = gl.renderer().renderToBitmap(kWidth * 2, kHeight * 2, 1);
    EXPECT_EQ(countNear(shot, kOrange, {{0.0f, 0.0f}, {kWidth * 2, kHeight * 2}}), kWidth * kHeight * 4);
}

} // namespace
