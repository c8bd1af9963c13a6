/*
 * Plays sources inside a real engine with device output switched off, so that the ticks alone move
 * playback on. Tests take a source from the fixture, run frames of a fixed length and compare its
 * state and time with the seconds those frames add up to. Loudness is checked through the gain
 * that the audio system works out for a source; no samples are mixed or read here.
 */
#include "platform/audio/AudioSource.h"

#include "AudioTestClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

using namespace engine;
using engine::testing::constantClip;

namespace {

// At this step 30 frames are half a second and 60 frames last as long as the default clip.
constexpr float kFrame = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
protected:
    // The switch is static and so outlives a single engine, which is why the destructor turns it
    // back on. The engine member is built before this body runs, which is early enough because a
    // device is opened on the first play.
    AudioSourceTest() { AudioSystem::setDeviceAllowed(false); }
    ~AudioSourceTest() override { AudioSystem::setDeviceAllowed(true); }

    // An enabled source on a new object, holding a one-second clip, not yet playing.
    AudioSource& makeSource(float clipSeconds = 1.0f) {
        GameObject* object = GameObject::create("speaker");
        AudioSource* source = object->addComponent<AudioSource>();
        source->setClip(constantClip(clipSeconds));
        return *source;
    }

    // Seconds of frames run until `source` stops playing (capped at `limit`).
    float secondsUntilStopped(const AudioSource& source, float limit = 10.0f) {
        // The result is a whole number of frames, so it can be up to one frame longer than the
        // sound. The limit keeps a source that never stops from hanging the test.
        float elapsed = 0.0f;
        while (source.isPlaying() && elapsed < limit) {
            engine.tick(kFrame);
            elapsed += kFrame;
        }
        return elapsed;
    }

    Engine engine;
};

TEST_F(AudioSourceTest, PlaysUntilTheClipEndsThenStops) {
    AudioSource& source = makeSource();
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_TRUE(source.isPlaying());
    engine.runFrames(30, kFrame);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
    // That makes 61 frames, one more than the clip needs, so that rounding in the summed frame
    // times cannot leave it just short of the end.
    engine.runFrames(31, kFrame);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingSourceStartsOverAtTheEnd) {
    AudioSource& source = makeSource();
    source.setLoop(true);
    source.play();
    engine.runFrames(75, kFrame);
    EXPECT_TRUE(source.isPlaying());
    // 75 frames are 1.25 seconds, which is 0.25 seconds into the second round.
    EXPECT_NEAR(source.time(), 0.25f, 1e-3f);
}

struct PitchCase {
    float pitch;
    float playsForSeconds; // of a one-second clip
    friend void PrintTo(const PitchCase& c, std::ostream* out) { *out << "pitch " << c.pitch; }
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AudioSourcePitch : public AudioSourceTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioSourcePitch, PitchScalesHowLongTheClipLasts) {
    AudioSource& source = makeSource();
    source.setPitch(GetParam().pitch);
    source.play();
    // The end is noticed at a frame boundary, hence one frame of tolerance, with 1% on top for
    // rounding.
    EXPECT_NEAR(secondsUntilStopped(source), GetParam().playsForSeconds, kFrame * 1.01f);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioSourcePitch,
                         ::testing::Values(PitchCase{1.0f, 1.0f}, PitchCase{2.0f, 0.5f},
                                           PitchCase{0.5f, 2.0f}),
                         [](const auto& info) {
                             return "Pitch" + std::to_string(static_cast<int>(info.param.pitch * 100));
                         });

TEST_F(AudioSourceTest, MutedSourceKeepsAdvancingSilently) {
    AudioSource& source = makeSource();
    AudioSystem& audio = engine.system<AudioSystem>();
    source.play();
    source.setMute(true);
    // The gain follows the mute setting at once, without a frame in between.
    EXPECT_EQ(audio.gainOf(source).left, 0.0f);
    EXPECT_EQ(audio.gainOf(source).right, 0.0f);
    engine.runFrames(30, kFrame);
    EXPECT_TRUE(source.isPlaying());
    source.setMute(false);
    EXPECT_NEAR(source.time(), 0.5f, 1e-3f) << "unmuting resumes where the clip has got to";
    EXPECT_EQ(audio.gainOf(source).left, 1.0f);
    // Half of the clip went by while muted, so only the other half is left to hear.
    EXPECT_NEAR(secondsUntilStopped(source), 0.5f, kFrame * 1.01f);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionUntilUnpaused) {
    AudioSource& source = makeSource();
    source.play();
    engine.runFrames(12, kFrame);
    source.pause();
    // A paused source counts as not playing, so callers need isPaused to tell it from a stopped
    // one.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    engine.runFrames(120, kFrame);
    // 12 frames before the pause give 0.2 seconds; the two seconds spent paused add nothing,
    // although they are longer than the whole clip.
    EXPECT_NEAR(source.time(), 0.2f, 1e-3f);
    source.unPause();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(secondsUntilStopped(source), 0.8f, kFrame * 1.01f);
}

TEST_F(AudioSourceTest, PlaybackFollowsRealTimeNotTheScaledGameClock) {
    AudioSource& source = makeSource();
    source.play();
    // By the scaled clock, 30 frames at a quarter of the speed would be only 0.125 seconds.
    Time::setTimeScale(0.25f);
    engine.runFrames(30, kFrame);
    EXPECT_NEAR(source.time(), 0.5f, 1e-3f);
    // The game clock now stands still, and the remaining half second must still play out.
    Time::setTimeScale(0.0f);
    EXPECT_NEAR(secondsUntilStopped(source), 0.5f, kFrame * 1.01f);
}

TEST_F(AudioSourceTest, PlayRestartsAndStopRewinds) {
    AudioSource& source = makeSource();
    source.play();
    engine.runFrames(30, kFrame);
    // Playing a source that already plays takes it back to the start.
    source.play();
    EXPECT_EQ(source.time(), 0.0f);
    engine.runFrames(6, kFrame);
    source.setTime(0.75f);
    EXPECT_NEAR(source.time(), 0.75f, 1e-3f);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    source.setTime(0.5f);
    EXPECT_EQ(source.time(), 0.0f) << "a stopped source stays at the start";
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheSource) {
    AudioSource& source = makeSource();
    source.play();
    // Only a different clip stops playback; setting the current one again must not cut off a
    // running sound.
    source.setClip(source.clip());
    EXPECT_TRUE(source.isPlaying()) << "the same clip again changes nothing";
    source.setClip(constantClip(2.0f));
    EXPECT_FALSE(source.isPlaying());
    source.setClip(nullptr);
    source.play();
    EXPECT_FALSE(source.isPlaying()) << "nothing to play";
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysEachTimeAPooledEmitterIsActivated) {
    GameObject* pooled = GameObject::create("emitter");
    // The object is inactive while the source is set up, so that activation finds the clip and the
    // flag already in place.
    pooled->setActive(false);
    AudioSource* source = pooled->addComponent<AudioSource>();
    source->setClip(constantClip(1.0f));
    source->setPlayOnAwake(true);
    EXPECT_FALSE(source->isPlaying());

    pooled->setActive(true);
    EXPECT_TRUE(source->isPlaying());
    engine.runFrames(30, kFrame);
    pooled->setActive(false);
    EXPECT_FALSE(source->isPlaying()) << "deactivation stops the sound";
    pooled->setActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f) << "a reused emitter plays its clip from the start";

    // The copy of an active object is active as well, so it starts playing by itself. Both sources
    // refer to the same clip.
    GameObject* copy = GameObject::instantiate(*pooled);
    AudioSource* copied = copy->getComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isPlaying());
    EXPECT_EQ(copied->clip(), source->clip());
}

TEST_F(AudioSourceTest, WithoutPlayOnAwakeActivationStaysSilent) {
    GameObject* object = GameObject::create("emitter");
    object->setActive(false);
    AudioSource* source = object->addComponent<AudioSource>();
    source->setClip(constantClip(1.0f));
    source->setPlayOnAwake(false);
    object->setActive(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlay) {
    AudioSource& source = makeSource();
    source.setEnabled(false);
    // The capture has to exist before the call whose message it should catch.
    LogCapture log;
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "Audio source 'speaker' cannot play while disabled or inactive"));
}

TEST_F(AudioSourceTest, SettingsStayInRangeAndRefuseNonNumbers) {
    AudioSource& source = makeSource();
    // Numbers out of range are moved to the nearest limit: the pitch to 3, the volume to 0, and
    // the maximum distance up to the minimum distance.
    source.setPitch(10.0f);
    EXPECT_EQ(source.pitch(), 3.0f);
    source.setVolume(-1.0f);
    EXPECT_EQ(source.volume(), 0.0f);
    source.setMaxDistance(0.5f);
    EXPECT_EQ(source.maxDistance(), source.minDistance());
    LogCapture log;
    source.setPitch(std::numeric_limits<float>::quiet_NaN());
    // A value that is not a number has no nearest limit, so it is refused with an error and the
    // previous pitch stays.
    EXPECT_EQ(source.pitch(), 3.0f);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Audio source 'speaker': pitch must be a finite number"));
}

TEST_F(AudioSourceTest, DestroyedSourcesLeaveTheSystem) {
    AudioSource& source = makeSource();
    source.play();
    // The source is destroyed while it plays, and the frames that follow let the system run on
    // after it has gone.
    GameObject::destroy(source.gameObject());
    engine.runFrames(3, kFrame);
    EXPECT_EQ(engine.findObjectOfType<AudioSource>(), nullptr);
}

// One placement of a source around a listener at the origin, with the gain expected on each side.
struct SpatialCase {
    const char* what;
    Vec3 sourceAt;
    float listenerYaw; // degrees
    float blend;
    float left;
    float right;
    friend void PrintTo(const SpatialCase& c, std::ostream* out) { *out << c.what; }
};

class AudioSourceSpatial : public AudioSourceTest, public ::testing::WithParamInterface<SpatialCase> {};

TEST_P(AudioSourceSpatial, DistanceAttenuatesAndSidePans) {
    const SpatialCase& c = GetParam();
    GameObject* ears = GameObject::create("camera");
    ears->addComponent<AudioListener>();
    ears->transform().setRotation(eulerDegrees(0.0f, c.listenerYaw, 0.0f));
    AudioSource& source = makeSource();
    source.setSpatialBlend(c.blend);
    // Full volume reaches out to 2 units, and beyond 16 units the sound gets no quieter.
    source.setMinDistance(2.0f);
    source.setMaxDistance(16.0f);
    source.transform().setPosition(c.sourceAt);
    const StereoGain gain = engine.system<AudioSystem>().gainOf(source);
    EXPECT_NEAR(gain.left, c.left, 1e-4f);
    EXPECT_NEAR(gain.right, c.right, 1e-4f);
}

// The gain is the minimum distance divided by the distance, which is first kept between 2 and 16:
// at 4 units 2 / 4 = 0.5, at 100 units 2 / 16 = 0.125. The blend mixes this with the flat gain of
// 1, so half of it at 4 units gives 0.75. A source straight ahead has the same gain on both sides,
// while one fully to the side is silent on the other; turning the listener by 180 degrees swaps
// them.
INSTANTIATE_TEST_SUITE_P(
    Audio, AudioSourceSpatial,
    ::testing::Values(SpatialCase{"InsideMinDistance", {0, 0, 1.5f}, 0, 1, 1, 1},
                      SpatialCase{"TwiceMinDistance", {0, 0, 4}, 0, 1, 0.5f, 0.5f},
                      SpatialCase{"BeyondMaxDistance", {0, 0, 100}, 0, 1, 0.125f, 0.125f},
                      SpatialCase{"HalfSpatial", {0, 0, 4}, 0, 0.5f, 0.75f, 0.75f},
                      SpatialCase{"FlatIgnoresPlace", {0, 0, 100}, 0, 0, 1, 1},
                      SpatialCase{"OnTheRight", {2, 0, 0}, 0, 1, 0, 1},
                      SpatialCase{"OnTheRightOfAListenerFacingBack", {2, 0, 0}, 180, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(AudioSourceTest, WithoutAListenerSpatialSourcesAreHeardInFull) {
    AudioSource& source = makeSource();
    source.setSpatialBlend(1.0f);
    source.transform().setPosition({50, 0, 0});
    source.setVolume(0.5f);
    engine.system<AudioSystem>().setMasterVolume(0.5f);
    // With no listener there is nothing to measure distance or side from, so only the volumes
    // count: 0.5 * 0.5 = 0.25.
    const StereoGain gain = engine.system<AudioSystem>().gainOf(source);
    EXPECT_FLOAT_EQ(gain.left, 0.25f);
    EXPECT_FLOAT_EQ(gain.right, 0.25f);
}

} // namespace
