#include "content/scenes/GameScenes.h"
#include "platform/render/Bitmap.h"
#include "platform/render/GlTestContext.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>

using namespace engine;

namespace {

// The colour a map is known by and how much of the overview it has to cover.
struct MapLook {
    const char* map;
    const char* colour;
    std::function<bool(const Color&)> isOfIt;
    float minimumShare;
};

void PrintTo(const MapLook& look, std::ostream* out) {
    *out << look.map;
}

// The share of the picture's pixels that pass `test`.
float share(const Bitmap& picture, const std::function<bool(const Color&)>& test) {
    int count = 0, total = 0;
    for (int y = 0; y < picture.height(); y += 2) {
        for (int x = 0; x < picture.width(); x += 2) {
            count += test(picture.pixel(x, y)) ? 1 : 0;
            ++total;
        }
    }
    return static_cast<float>(count) / static_cast<float>(total);
}

float spread(const Color& c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

class MapLookTest : public ::testing::TestWithParam<MapLook> {};

// Renders the map as the player first sees it (the camera on the player's fighter, as behind the
// lobby) and checks that it is a detailed picture in the colour the map is known by. With
// KA_SHOT_DIR set, it also saves the picture there, to look at.
TEST_P(MapLookTest, ThePlayersViewLooksLikeTheMap) {
    testing_support::TempDataFolder data;
    Engine engine;
    test::GlTestContext gl;
    KA_REQUIRE_GL(gl);
    ka::content::registerGameScenes(engine.scenes());
    ASSERT_TRUE(engine.scenes().loadScene(GetParam().map));
    engine.runFrames(2);

    const Bitmap picture = gl.renderer().renderToBitmap(960, 540);
    ASSERT_FALSE(picture.empty());
    if (const char* folder = std::getenv("KA_SHOT_DIR")) {
        picture.savePng((std::filesystem::path(folder) / (std::string(GetParam().map) + ".png")).string());
    }
    std::set<std::uint32_t> colours;
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < picture.width(); x += 3) {
            const Color c = picture.pixel(x, y);
            colours.insert(static_cast<std::uint32_t>(c.r * 31) << 10 |
                           static_cast<std::uint32_t>(c.g * 31) << 5 | static_cast<std::uint32_t>(c.b * 31));
        }
    }
    EXPECT_GT(colours.size(), 200u) << "a detailed picture, not flat colour";
    EXPECT_GE(share(picture, GetParam().isOfIt), GetParam().minimumShare)
        << "too little " << GetParam().colour;
}

INSTANTIATE_TEST_SUITE_P(
    Maps, MapLookTest,
    ::testing::Values(
        // The grey tar roof and the concrete of the city.
        MapLook{"Rooftop", "grey roof",
                [](const Color& c) { return spread(c) < 0.1f && c.r > 0.2f && c.r < 0.7f; }, 0.25f},
        // The white ice.
        MapLook{"Hockey", "white ice",
                [](const Color& c) {
                    return std::min({c.r, c.g, c.b}) > 0.8f;
                },
                0.2f},
        // The black of space round the platforms (the camera frames the fight closely, so the
        // platform the player stands on takes most of the picture).
        MapLook{"Space", "dark sky",
                [](const Color& c) {
                    return std::max({c.r, c.g, c.b}) < 0.2f;
                },
                0.18f},
        // The glowing lava.
        MapLook{"Volcano", "lava",
                [](const Color& c) { return c.r > 0.6f && c.g < 0.75f * c.r && c.b < 0.4f * c.r; }, 0.12f}),
    [](const auto& info) { return std::string(info.param.map); });

} // namespace
