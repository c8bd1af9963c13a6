#include "content/scenes/GameScenes.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/GlTestContext.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace engine;

namespace {

struct MapLook {
    const char* map;
};

class MapLookTest : public ::testing::TestWithParam<MapLook> {};

TEST_P(MapLookTest, DrawsTheArena) {
    Engine engine;
    test::GlTestContext gl;
    KA_REQUIRE_GL(gl);
    ka::content::registerGameScenes(engine.scenes());
    ASSERT_TRUE(engine.scenes().loadScene(GetParam().map));
    engine.runFrames(2);

    const Bitmap picture = gl.renderer().renderToBitmap(960, 540);
    ASSERT_FALSE(picture.empty());
    const char* folder = std::getenv("KA_SHOT_DIR");
    if (folder != nullptr) {
        picture.savePng((std::filesystem::path(folder) / (std::string(GetParam().map) + ".png")).string());
        // The view the player gets: the follow camera on the player's spawn.
        for (GameObject* root : engine.scenes().sceneByName(GetParam().map)->rootObjects()) {
            if (Transform* spawn = root->transform().find("PlayerSpawn")) {
                FollowCamera* camera = Camera::main()->getComponent<FollowCamera>();
                camera->SetTarget(spawn);
                camera->snap();
            }
        }
        gl.renderer().renderToBitmap(960, 540).savePng(
            (std::filesystem::path(folder) / (std::string(GetParam().map) + "-play.png")).string());
    }
    std::set<std::uint32_t> colours;
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < picture.width(); x += 3) {
            const Color c = picture.pixel(x, y);
            colours.insert(static_cast<std::uint32_t>(c.r * 31) << 10 |
                           static_cast<std::uint32_t>(c.g * 31) << 5 | static_cast<std::uint32_t>(c.b * 31));
        }
    }
    EXPECT_GT(colours.size(), 200u);
}

INSTANTIATE_TEST_SUITE_P(Maps, MapLookTest,
                         ::testing::Values(MapLook{"Rooftop"}, MapLook{"Hockey"}, MapLook{"Space"},
                                           MapLook{"Volcano"}),
                         [](const auto& info) { return std::string(info.param.map); });

} // namespace
