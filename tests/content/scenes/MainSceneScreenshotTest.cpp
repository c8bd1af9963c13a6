/*
 * Renders the lobby scene with its UI into a 480 by 270 bitmap and judges it by counting pixels
 * instead of comparing it with a stored picture. One pass over the picture gathers the colour
 * variety, the start button's orange and the title's white that the final checks use.
 */
#include "content/scenes/MainScene.h"
#include "platform/render/GlTestContext.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>
#include <set>

using namespace engine;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

// Straight-line distance in RGB; Vec3 drops the alpha, so opacity plays no part.
bool near(const Color& a, const Color& b, float tolerance) {
    return glm::length(Vec3(a) - Vec3(b)) < tolerance;
}

TEST(MainSceneScreenshotTest, TheLobbyShowsItsFighterTitleAndStartButton) {
    testing_support::TempDataFolder data;
    Engine engine;
    test::GlTestContext gl;
    KA_REQUIRE_GL(gl);
    std::string error;
    auto ui = UiRenderer::create({}, &error);
    ASSERT_NE(ui, nullptr) << error;
    ui->attachTo(gl.renderer());
    Screen::current().setSize({kWidth, kHeight});
    ka::content::MainScene::registerWith(engine.scenes());
    engine.scenes().loadScene("Main");
    engine.runFrames(30);

    const Bitmap shot = gl.renderer().renderToBitmap(kWidth, kHeight, 1);
    std::set<std::uint32_t> colours;
    int startColoured = 0;
    int white = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Each channel falls into 0 to 15 and takes four bits of the key: the button's (1.0,
            // 0.55, 0.12) gives 15, 8 and 1, or 0xF81.
            const Color pixel = shot.pixel(x, y);
            // Coarse bins, so that smooth gradients do not count as variety by themselves.
            colours.insert(static_cast<std::uint32_t>(pixel.r * 15) << 8 |
                           static_cast<std::uint32_t>(pixel.g * 15) << 4 |
                           static_cast<std::uint32_t>(pixel.b * 15));
            startColoured += near(pixel, {1.0f, 0.55f, 0.12f, 1.0f}, 0.05f) ? 1 : 0;
            // Only rows 0 to 66 count (270 / 4 rounds down to 67), so white lower in the picture
            // cannot pass for the title.
            white += near(pixel, Vec4(1.0f), 0.05f) && y < kHeight / 4 ? 1 : 0;
        }
    }
    EXPECT_GT(colours.size(), 60u) << "sky, podium, fighter and panels";
    EXPECT_GT(startColoured, 2000) << "the start button";
    EXPECT_GT(white, 500) << "the title's letters";
    EXPECT_GT(gl.renderer().stats().renderersDrawn, 10) << "the podium and the fighter's parts";
}

} // namespace
