#include "content/Layers.h"
#include "content/player/Autopilot.h"
#include "content/scenes/GameScenes.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/GlTestContext.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/Screen.h"
#include "ui/battle/UI_InGame.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A Hockey match running with the player's fighter on the autopilot, seen on a screen of `size`.
struct HockeyMatch {
    testing_support::TempDataFolder data;
    Engine engine{[] {
        EngineOptions options;
        options.seed = 5;
        return options;
    }()};
    Camera* camera = nullptr;
    FollowCamera* follow = nullptr;
    ka::GameManager* match = nullptr;
    ka::content::Autopilot pilot;

    explicit HockeyMatch(const Vec2& size) {
        Screen::current().setSize(size);
        ka::content::registerGameScenes(engine.scenes());
        engine.scenes().loadScene("Hockey");
        engine.runFrames(2, kStep);
        engine.findObjectOfType<ka::UI_InGame>(true)->OnStartGame();
        camera = Camera::main();
        follow = engine.findObjectOfType<FollowCamera>();
        match = ka::GameManager::Instance();
    }
    float aspect() const { return Screen::current().size().x / Screen::current().size().y; }
    ka::RagdollController& player() const { return *match->Player(); }
    // Where a point shows, 0..1 across the picture from its bottom-left corner.
    Vec3 onScreen(const Vec3& world) const { return camera->worldToViewportPoint(world, aspect()); }
    // How much of the picture's height the fighter's body fills, as drawn: the span of its limbs'
    // meshes on the screen (the weapon left out); `standing` tells whether they reach up 1.5 m.
    float heightShare(const ka::RagdollController& fighter, bool& standing) const {
        float low = std::numeric_limits<float>::infinity(), high = -low;
        float bottom = low, top = -low;
        for (const MeshRenderer* renderer : fighter.gameObject().getComponentsInChildren<MeshRenderer>()) {
            if (renderer->gameObject().layer() == ka::content::Layers::Weapon || !renderer->sharedMesh()) {
                continue;
            }
            const Mesh::Bounds& box = renderer->sharedMesh()->bounds();
            const Mat4 toWorld = renderer->transform().localToWorld();
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 local((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                                 (corner & 4) ? box.max.z : box.min.z);
                const Vec3 world(toWorld * Vec4(local, 1.0f));
                bottom = std::min(bottom, world.y);
                top = std::max(top, world.y);
                const float y = onScreen(world).y;
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
        standing = top - bottom > 1.5f;
        return high - low;
    }
    bool inView(const Vec3& world) const {
        const Vec3 p = onScreen(world);
        return p.z > 0.0f && p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f;
    }
    // The living opponent nearest the player, and how far it is.
    const ka::RagdollController* nearestOpponent(float& apart) const {
        const ka::RagdollController* nearest = nullptr;
        apart = std::numeric_limits<float>::infinity();
        for (const auto& fighter : match->GetPlayers()) {
            if (fighter && fighter.get() != &player() && !fighter->IsDeath()) {
                const float d =
                    glm::distance(fighter->transform().position(), player().transform().position());
                if (d < apart) {
                    apart = d;
                    nearest = fighter.get();
                }
            }
        }
        return nearest;
    }
};

struct Screenful {
    const char* name;
    Vec2 size;
};

void PrintTo(const Screenful& screen, std::ostream* out) {
    *out << screen.name;
}

class FightCameraTest : public ::testing::TestWithParam<Screenful> {};

// Over the opening seconds of a real match: the player stays at least a tenth of the picture's
// height with its nearest opponent in view, and the camera stays above the ice with nothing solid
// between it and the fight.
TEST_P(FightCameraTest, FramesThePlayerAndItsNearestOpponentCloseAndInTheClear) {
    HockeyMatch hockey(GetParam().size);
    std::vector<float> shares;
    int framed = 0, opponentsNear = 0;
    float lowest = std::numeric_limits<float>::infinity();
    int blocked = 0;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        hockey.pilot.steer();
        hockey.engine.tick(kStep);
        if (hockey.player().IsDeath() || frame < 60) {
            continue;
        }
        const Vec3 hips = hockey.player().transform().position();
        bool standing = false;
        const float share = hockey.heightShare(hockey.player(), standing);
        if (standing) {
            shares.push_back(share);
        }
        float apart = 0.0f;
        if (const ka::RagdollController* opponent = hockey.nearestOpponent(apart); opponent && apart < 6.0f) {
            ++opponentsNear;
            framed += hockey.inView(opponent->transform().position()) && hockey.inView(hips) ? 1 : 0;
        }
        const Vec3 eye = hockey.camera->transform().position();
        lowest = std::min(lowest, eye.y);
        RaycastHit hit;
        const Vec3 aim = hockey.follow->currentAim();
        const int solids = ka::content::Layers::mask(ka::content::Layers::Ground) |
                           ka::content::Layers::mask(ka::content::Layers::Default);
        blocked +=
            PhysicsWorld::current().raycast(aim, eye - aim, glm::distance(eye, aim), solids, hit) ? 1 : 0;
    }
    ASSERT_GT(shares.size(), 4u * 60u) << "the player was down most of the time";
    // Going over as it is struck, the body is briefly shorter than standing: a few frames may dip.
    std::sort(shares.begin(), shares.end());
    EXPECT_GE(shares[shares.size() / 20], 0.10f)
        << "the standing player is below a tenth of the picture's height";
    ASSERT_GT(opponentsNear, 60) << "the fight never came close";
    EXPECT_GE(framed, opponentsNear * 95 / 100) << "the nearest opponent left the picture";
    EXPECT_GT(lowest, 3.0f) << "the camera came down to the ice";
    EXPECT_EQ(blocked, 0) << "frames with scenery between the camera and the fight";
}

INSTANTIATE_TEST_SUITE_P(Screens, FightCameraTest,
                         ::testing::Values(Screenful{"Landscape1280x720", {1280.0f, 720.0f}},
                                           Screenful{"Portrait540x1170", {540.0f, 1170.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Knocked over the near boards into the pit: the camera stays over the rink and above the ice,
// watching the body drop, instead of following it down among the seats.
TEST(FightCameraFallTest, HoldsOverTheBoardsAndWatchesThePlayerFallIntoThePit) {
    HockeyMatch hockey({1280.0f, 720.0f});
    hockey.engine.runFor(0.5f, kStep);
    for (Rigidbody* body : hockey.player().gameObject().getComponentsInChildren<Rigidbody>()) {
        body->setVelocity(Vec3(0.0f, 5.0f, -9.0f));
    }
    float deepest = 0.0f, lowestAim = std::numeric_limits<float>::infinity();
    float farthestAimOut = 0.0f;
    int fallingFrames = 0, watched = 0;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        hockey.engine.tick(kStep);
        const Vec3 hips = hockey.player().transform().position();
        const Vec3 aim = hockey.follow->currentAim();
        lowestAim = std::min(lowestAim, aim.y);
        farthestAimOut = std::max(farthestAimOut, -aim.z);
        if (hips.y < -0.5f && !hockey.player().IsDeath()) {
            ++fallingFrames;
            watched += hockey.inView(hips) ? 1 : 0;
        }
        deepest = std::min(deepest, hips.y);
    }
    ASSERT_LT(deepest, -3.0f) << "the push did not send the player into the pit";
    EXPECT_GT(lowestAim, 0.9f) << "the camera followed the body down below the ice";
    EXPECT_LT(farthestAimOut, 7.5f) << "the camera left the rink for the pit (the rink ends at z = -7)";
    ASSERT_GT(fallingFrames, 0);
    EXPECT_EQ(watched, fallingFrames) << "the falling body left the picture";
}

// The same knock-off as the player sees it, part way down into the pit: the picture is still mostly
// the rink, not the pit's floor and the seats. With KA_SHOT_DIR set the picture is saved there.
TEST(FightCameraFallTest, AKnockOffOverTheBoardsIsSeenFromAboveTheRink) {
    HockeyMatch hockey({1280.0f, 720.0f});
    test::GlTestContext gl;
    KA_REQUIRE_GL(gl);
    hockey.engine.runFor(0.5f, kStep);
    for (Rigidbody* body : hockey.player().gameObject().getComponentsInChildren<Rigidbody>()) {
        body->setVelocity(Vec3(0.0f, 5.0f, -9.0f));
    }
    for (int frame = 0; frame < 3 * 60 && hockey.player().transform().position().y > -3.0f; ++frame) {
        hockey.engine.tick(kStep);
    }
    ASSERT_LE(hockey.player().transform().position().y, -3.0f)
        << "the push did not send the player into the pit";
    const Bitmap picture = gl.renderer().renderToBitmap(1280, 720);
    ASSERT_FALSE(picture.empty());
    if (const char* folder = std::getenv("KA_SHOT_DIR")) {
        picture.savePng((std::filesystem::path(folder) / "hockey-knock-off.png").string());
    }
    int ice = 0, total = 0;
    for (int y = 0; y < picture.height(); y += 4) {
        for (int x = 0; x < picture.width(); x += 4) {
            const Color c = picture.pixel(x, y);
            ice += std::min({c.r, c.g, c.b}) > 0.8f ? 1 : 0;
            ++total;
        }
    }
    EXPECT_GT(static_cast<float>(ice) / static_cast<float>(total), 0.25f)
        << "the rink's white ice left the picture";
}

} // namespace
