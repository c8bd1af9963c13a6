/*
 * Opens offscreen game sessions and takes screenshots with them, then looks at the state left
 * behind: the picture file, the loaded scenes, the active panels and the safe area. The session,
 * its engine and its renderer stay alive after the screenshot, which is what makes these checks
 * possible. The fixture gives each test a data folder and skips it where headless GL is not
 * available. Screen and FrameProfile are read through their shared current() objects.
 */
#include "app/GameSession.h"

#include "match/GameManager.h"
#include "platform/profile/FrameProfile.h"
#include "platform/render/GlTestContext.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/Screen.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

// Each test's own data folder; the tests skip without headless GL.
class GameSessionTest : public testing::Test {
protected:
    void SetUp() override {
        // Keeps the driver's libraries loaded for the leak checker, too.
        engine::test::GlTestContext probe;
        KA_REQUIRE_GL(probe);
    }

    // An offscreen session's options at `size`.
    static app::GameSession::Options offscreen(app::PixelSize size) {
        app::GameSession::Options options;
        options.size = size;
        options.offscreen = true;
        return options;
    }

    testing_support::TempDataFolder m_data;
};

TEST_F(GameSessionTest, AScreenshotPressesStartAndPhotographsTheMatch) {
    app::GameSession::Options options = offscreen({320, 180});
    options.map = ka::Scene::Hockey;
    app::GameSession::Opened opened = app::GameSession::open(options);
    ASSERT_NE(opened.session, nullptr) << opened.error;
    const std::filesystem::path shot = std::filesystem::path(engine::DataFolder::path()) / "shot.png";

    EXPECT_EQ(opened.session->screenshot(shot.string(), 0.25f), 0);

    EXPECT_TRUE(std::filesystem::exists(shot));
    // The picture's frame was ticked, drawn and closed as the windowed game's are: the developer
    // overlay reads its sections.
    const engine::FrameProfile& profile = engine::FrameProfile::current();
    EXPECT_GT(profile.lastFrameSeconds(engine::FrameProfile::kTick), 0.0);
    EXPECT_GT(profile.lastFrameSeconds(engine::FrameProfile::kRender), 0.0);
    // Physics runs as a part of the tick, so its time cannot be the larger one.
    EXPECT_GE(profile.lastFrameSeconds(engine::FrameProfile::kTick),
              profile.lastFrameSeconds(engine::FrameProfile::kPhysics));
    engine::Engine& engine = opened.session->engine();
    EXPECT_EQ(engine.scenes().sceneByName("Main"), nullptr) << "start was pressed: the lobby is gone";
    ASSERT_NE(engine.scenes().sceneByName("Hockey"), nullptr);
    const ka::GameManager* match = engine.findObjectOfType<ka::GameManager>();
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->IsStartGame);
    // Drawn again at the session's size, so that pixels can be read without decoding the file.
    const engine::Bitmap picture = opened.session->renderer().renderToBitmap(320, 180, 1);
    std::set<std::uint32_t> colours;
    // Every third pixel both ways: 60 rows of 107, or 6420 samples.
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < picture.width(); x += 3) {
            const engine::Color c = picture.pixel(x, y);
            // Each channel from 0 to 1 becomes a step from 0 to 15, 0.5 for example 7, and the
            // three steps pack into 12 bits. Close shades mostly fall together, so a soft gradient
            // adds few colours to the count.
            colours.insert(static_cast<std::uint32_t>(c.r * 15) << 8 |
                           static_cast<std::uint32_t>(c.g * 15) << 4 | static_cast<std::uint32_t>(c.b * 15));
        }
    }
    EXPECT_GT(colours.size(), 40u) << "the rink, its crowd and the HUD";
}

TEST_F(GameSessionTest, PanelScreenshotsOpenTheirPanelsTheWayATapDoes) {
    struct Case {
        app::ShotScreen screen;
        const char* shown;
    };
    const Case cases[] = {{app::ShotScreen::Settings, "SettingsDrop"},
                          {app::ShotScreen::Pause, "PausePanel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(app::shotScreenName(c.screen));
        // Takes the place of the fixture's folder for one case, so the second session does not
        // start from what the first one stored.
        testing_support::TempDataFolder data;
        app::GameSession::Options options = offscreen({180, 320});
        options.map = ka::Scene::Space;
        options.safeArea = app::PixelRect{0, 10, 180, 295};
        app::GameSession::Opened opened = app::GameSession::open(options);
        ASSERT_NE(opened.session, nullptr) << opened.error;
        const std::filesystem::path shot = std::filesystem::path(engine::DataFolder::path()) / "shot.png";
        EXPECT_EQ(opened.session->screenshot(shot.string(), c.screen, 0.5f), 0);
        EXPECT_TRUE(std::filesystem::exists(shot));
        // The option is x, y, width and height, the result two corners: 10 + 295 = 305.
        EXPECT_EQ(engine::Screen::current().safeArea(), (engine::UiRect{{0.0f, 10.0f}, {180.0f, 305.0f}}));
        bool shown = false;
        // The panel may belong to any loaded scene, so each root is searched. Finding it is not
        // enough: activeInHierarchy is also false under an inactive parent.
        for (engine::Scene* scene : opened.session->engine().scenes().loadedScenes()) {
            for (engine::GameObject* root : scene->rootObjects()) {
                if (const engine::Transform* found = root->transform().find(c.shown)) {
                    shown = found->gameObject().activeInHierarchy();
                }
            }
        }
        EXPECT_TRUE(shown) << c.shown;
    }
}

TEST_F(GameSessionTest, AMovedSafeAreaTakesEffectAtOnceAndForLaterSizes) {
    app::GameSession::Options options = offscreen({180, 320});
    options.safeArea = app::PixelRect{0, 10, 180, 295};
    app::GameSession::Opened opened = app::GameSession::open(options);
    ASSERT_NE(opened.session, nullptr) << opened.error;
    EXPECT_EQ(app::GameSession::running(), opened.session.get());
    EXPECT_EQ(engine::Screen::current().safeArea(), (engine::UiRect{{0.0f, 10.0f}, {180.0f, 305.0f}}));

    // The phone turned: the notch on the left, the home bar at the bottom; a negative inset is none.
    opened.session->setSafeInsets({20, 30, 10, -5});
    // 20 and 30 form the near corner, 180 - 10 = 170 is the far x, and -5 counts as 0, so the far
    // y stays 320.
    EXPECT_EQ(engine::Screen::current().safeArea(), (engine::UiRect{{20.0f, 30.0f}, {170.0f, 320.0f}}));
    // Empty insets give back the full screen, not the rectangle from the options.
    opened.session->setSafeInsets({});
    EXPECT_EQ(engine::Screen::current().safeArea(), (engine::UiRect{{0.0f, 0.0f}, {180.0f, 320.0f}}));
    // Destroying the session has to clear running(), which would otherwise point at a dead object.
    opened.session.reset();
    EXPECT_EQ(app::GameSession::running(), nullptr);
}

} // namespace
