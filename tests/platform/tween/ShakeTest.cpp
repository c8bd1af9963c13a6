/*
 * Runs shake and punch tweens frame by frame and checks limits rather than exact paths, because
 * the shakes are random. Each check on a limit is paired with one that the object moved at all.
 * Tests that run past the end also require the starting value back exactly. Replays depend on a
 * fresh engine with a chosen seed, which shakeTrack() sets up on each call.
 */
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/EulerAngles.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;

struct ShakeCase {
    ShakeRandomness mode;
    bool fadeOut;
    float randomness;
};

// The positions a jump pad's shake passes through, one per frame, in a fresh engine seeded `seed`.
std::vector<Vec3> shakeTrack(const ShakeCase& c, std::uint64_t seed) {
    // A new engine per call starts the random numbers from the seed, not from where an earlier
    // track left them.
    Engine engine(EngineOptions{seed});
    Transform& pad = GameObject::create("pad")->transform();
    pad.setLocalPosition(Vec3(3, 1, -2));
    Tweens::shakePosition(pad, 1.0f, Vec3(1.0f, 2.0f, 0.5f), 10, c.randomness, c.fadeOut, c.mode);
    std::vector<Vec3> track;
    // 55 frames are 1.1 s, just past the one-second shake, so the last entry is the resting
    // position.
    for (int frame = 0; frame < 55; ++frame) {
        engine.tick(kFrame);
        track.push_back(pad.localPosition());
    }
    return track;
}

TEST(ShakeTest, PositionShakeStaysWithinItsStrengthEndsAtTheStartAndReplaysWithTheSeed) {
    const Vec3 start(3, 1, -2);
    const Vec3 strength(1.0f, 2.0f, 0.5f);
    for (const ShakeCase c :
         {ShakeCase{ShakeRandomness::Harmonic, true, 90.0f}, ShakeCase{ShakeRandomness::Full, false, 180.0f},
          ShakeCase{ShakeRandomness::Harmonic, false, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const std::vector<Vec3> track = shakeTrack(c, 7);
        float farthest = 0.0f;
        for (const Vec3& position : track) {
            const Vec3 offset = glm::abs(position - start);
            // Strength limits each axis by itself, and the small margin covers rounding in the
            // subtraction.
            EXPECT_LE(offset.x, strength.x + 1e-5f);
            EXPECT_LE(offset.y, strength.y + 1e-5f);
            EXPECT_LE(offset.z, strength.z + 1e-5f);
            farthest = std::max(farthest, glm::length(offset));
        }
        // A tween that left the pad alone would pass the limits above, so some real movement is
        // required too.
        EXPECT_GT(farthest, 0.25f) << "it does shake";
        EXPECT_EQ(track.back(), start);
        EXPECT_EQ(shakeTrack(c, 7), track);
        // This holds for the case with randomness 0 as well: the seed still matters there.
        EXPECT_NE(shakeTrack(c, 8), track);
    }
}

TEST(ShakeTest, FadingShakeShrinksTowardsItsEnd) {
    Engine engine;
    Transform& pad = GameObject::create("pad")->transform();
    Tweens::shakePosition(pad, 1.0f, Vec3(1.0f), 10, 90.0f, true, ShakeRandomness::Harmonic);
    // Vibrations are 1/11 s apart and shrink by a tenth each: about 1 in the first 0.2 s, at most
    // about 0.55 between 0.5 s and 0.7 s.
    float early = 0.0f;
    float late = 0.0f;
    // Counting from 1 makes frame * 0.02 the time after the tick: frames 1 to 10 reach 0.2 s, and
    // 25 to 35 cover 0.5 s to 0.7 s. Those between are left out.
    for (int frame = 1; frame <= 35; ++frame) {
        engine.tick(kFrame);
        // The pad was not placed anywhere, so its distance from the origin is the shake's offset.
        const float distance = glm::length(pad.localPosition());
        if (frame <= 10) {
            early = std::max(early, distance);
        } else if (frame >= 25) {
            late = std::max(late, distance);
        }
    }
    EXPECT_GT(early, 0.8f);
    EXPECT_LT(late, 0.6f);
}

TEST(ShakeTest, ButtonRotationShakeEndsExactlyAtItsStartRotation) {
    Engine engine;
    Transform& button = GameObject::create("button")->transform();
    const Quat start = eulerDegrees(0, 0, 15);
    button.setLocalRotation(start);
    Tweens::shakeRotation(button, 0.1f, 10.0f, 5, 0.0f, true, ShakeRandomness::Harmonic);
    float farthest = 0.0f;
    // Eight frames are 0.16 s, enough to pass the end of the 0.1 s shake.
    for (int frame = 0; frame < 8; ++frame) {
        engine.tick(kFrame);
        farthest = std::max(farthest, angleBetween(button.localRotation(), start));
        // Takes the starting 15 degrees out first, so that the angles are those of the shake
        // alone.
        const Vec3 offset = eulerAnglesOf(glm::inverse(start) * button.localRotation());
        for (int axis = 0; axis < 3; ++axis) {
            // Angles read back from 0 to 360, so a swing of -8 degrees arrives as 352 and is
            // folded back to 8.
            const float degrees = offset[axis] > 180.0f ? 360.0f - offset[axis] : offset[axis];
            EXPECT_LE(degrees, 10.0f + 1e-2f);
        }
    }
    EXPECT_GT(farthest, 1.0f);
    EXPECT_EQ(button.localRotation(), start);
}

TEST(ShakeTest, PunchScaleSwingsBothWaysAndReturnsToTheStartScale) {
    Engine engine;
    Transform& icon = GameObject::create("icon")->transform();
    Tweens::punchScale(icon, Vec3(0.5f), 0.5f, 4, 1.0f);
    float largest = 1.0f;
    float smallest = 1.0f;
    for (int frame = 0; frame < 30; ++frame) {
        engine.tick(kFrame);
        largest = std::max(largest, icon.localScale().x);
        smallest = std::min(smallest, icon.localScale().x);
    }
    // The outward swing reaches the whole punch, 1 + 0.5.
    EXPECT_NEAR(largest, 1.5f, 1e-3f);
    // The scale must also swing well below 1, not merely settle back to it from above.
    EXPECT_LT(smallest, 0.7f);
    EXPECT_EQ(icon.localScale(), Vec3(1.0f));
}

} // namespace
