/*
 * Tests when the audio system opens an output device and how it carries on without one.
 * SDL_AUDIODRIVER selects either SDL's dummy driver or a name that does not exist, and must be set
 * before the first play, because that is when the device is opened. Each test therefore declares
 * the driver scope ahead of the engine, which also keeps the setting in place until the engine is
 * gone.
 */
#include "AudioTestClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace engine;
using engine::testing::constantClip;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the previous value back.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver) {
        if (const char* previous = std::getenv("SDL_AUDIODRIVER")) {
            // The value is copied because the setenv call below may invalidate the pointer that
            // getenv returned.
            m_previous = previous;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope() {
        if (m_previous.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", m_previous.c_str(), 1);
        }
    }

private:
    std::string m_previous;
};

// Looping keeps the source playing however long a test has to wait.
AudioSource& loopingSource() {
    AudioSource* source = GameObject::create("speaker")->addComponent<AudioSource>();
    source->setClip(constantClip(0.5f));
    source->setLoop(true);
    return *source;
}

} // namespace

TEST(AudioSystemDeviceTest, OpensTheDeviceOnFirstPlayAndMixesOnItsThread) {
    AudioDriverScope driver("dummy");
    Engine engine;
    AudioSource& source = loopingSource();
    engine.runFrames(2);
    EXPECT_FALSE(engine.system<AudioSystem>().hasDevice()) << "nothing played yet";

    LogCapture log;
    source.play();
    engine.runFrames(1);
    AudioSystem& audio = engine.system<AudioSystem>();
    ASSERT_TRUE(audio.hasDevice());
    // SDL's dummy device pulls buffers at the pace of a real one; wait (bounded) for the first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The count rises on the device's thread, not through these frames, so the loop sleeps to give
    // that thread time.
    while (audio.mixedFrames() == 0 && std::chrono::steady_clock::now() < deadline) {
        engine.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(audio.mixedFrames(), 0u);
    EXPECT_TRUE(source.isPlaying());
}

TEST(AudioSystemDeviceTest, WithoutADeviceRunsSilentAndSaysSoOnce) {
    AudioDriverScope driver("no-such-driver");
    LogCapture log;
    Engine engine;
    AudioSource& source = loopingSource();
    // Every round asks for playback again, which must not repeat the message.
    for (int i = 0; i < 3; ++i) {
        source.play();
        engine.runFrames(10);
    }
    EXPECT_FALSE(engine.system<AudioSystem>().hasDevice());
    EXPECT_EQ(log.count(LogLevel::Info, "No audio device: running silent"), 1);
    EXPECT_TRUE(source.isPlaying()) << "playback is tracked without a device";
    // Each play restarts the clip, so only the last 10 frames count; they end well before the
    // half-second clip loops.
    EXPECT_NEAR(source.time(), 10.0f / 60.0f, 1e-3f);
}

TEST(AudioSystemDeviceTest, DisallowedOutputNeverOpensADevice) {
    AudioDriverScope driver("dummy");
    AudioSystem::setDeviceAllowed(false);
    LogCapture log;
    {
        // The inner block destroys the engine before output is allowed again, so this engine never
        // runs with the permission restored.
        Engine engine;
        loopingSource().play();
        engine.runFrames(3);
        EXPECT_FALSE(engine.system<AudioSystem>().hasDevice());
    }
    AudioSystem::setDeviceAllowed(true);
    EXPECT_EQ(log.count(LogLevel::Info, "Audio output is off: running silent"), 1);
}
