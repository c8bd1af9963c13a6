/*
 * Runs the music player in a real engine, frame by frame, with short generated clips and no sound
 * device. The fixture builds a music object with a given number of clips and records which clips
 * start over a stretch of time. The tests check the order of the clips and how the stored music
 * setting mutes, holds back and resumes them.
 */
#include "audio/MusicManager.h"

#include "core/LocalDatabase.h"
#include "platform/audio/AudioSystem.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using ka::LocalDatabase;
using ka::SaveKey;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A quarter of a second is 15 frames, long enough to see a clip's time advance and short enough to
// play many in a test.
constexpr float kClipSeconds = 0.25f;

AudioClipPtr clip(const std::string& name) {
    return AudioClip::fromFloat(name, 1, 48000,
                                std::vector<float>(static_cast<std::size_t>(48000 * kClipSeconds), 0.1f));
}

class MusicManagerTest : public ::testing::Test {
protected:
    MusicManagerTest() { AudioSystem::setDeviceAllowed(false); }
    // The switch is static and outlives the fixture, so it is set back for the tests that follow.
    ~MusicManagerTest() override { AudioSystem::setDeviceAllowed(true); }

    // A music object as scenes author it: a source that does not start by itself and the player.
    ka::MusicManager& music(int clips) {
        GameObject* object = GameObject::create("Music");
        // Kept inactive until the source is set up and the clips are in the list, so that the
        // player does not start with an empty playlist.
        object->setActive(false);
        AudioSource* source = object->addComponent<AudioSource>();
        source->setPlayOnAwake(false);
        ka::MusicManager* player = object->addComponent<ka::MusicManager>();
        for (int i = 0; i < clips; ++i) {
            player->Clips.push_back(clip("track" + std::to_string(i)));
        }
        object->setActive(true);
        return *player;
    }

    // The clips played, in order, over `seconds` of frames (a new entry whenever a clip starts).
    std::vector<std::string> playedOver(const ka::MusicManager& player, float seconds) {
        std::vector<std::string> played;
        float lastTime = -1.0f; // below zero while nothing plays
        for (float t = 0.0f; t < seconds; t += kFrame) {
            engine.tick(kFrame);
            const AudioSource& source = *player.Source.get();
            // A clip has started if nothing played on the frame before or if the time fell back,
            // for example from 0.24 to 0.01. The second case also catches the same clip starting
            // again, which comparing names would miss.
            if (source.isPlaying() && (lastTime < 0.0f || source.time() < lastTime)) {
                played.push_back(source.clip()->name());
            }
            lastTime = source.isPlaying() ? source.time() : -1.0f;
        }
        return played;
    }

    // Declared before the engine and so destroyed after it, which keeps the data folder in place
    // while the engine shuts down.
    testing_support::TempDataFolder folder;
    Engine engine;
};

TEST_F(MusicManagerTest, PlaylistsNeverRepeatAClipBackToBack) {
    for (const int clips : {2, 3, 4}) {
        ka::MusicManager& player = music(clips);
        // This is 7.5 s, so the 20 clips asked for below leave 0.375 s for each: its own 0.25 s
        // and a gap of up to 0.125 s.
        const std::vector<std::string> played = playedOver(player, 30 * kClipSeconds);
        ASSERT_GE(played.size(), 20u) << clips << " clips: one follows another within the check interval";
        for (std::size_t i = 1; i < played.size(); ++i) {
            EXPECT_NE(played[i], played[i - 1]) << clips << " clips, at " << i;
            if (clips == 2 && i >= 2) {
                EXPECT_EQ(played[i], played[i - 2]) << "two clips alternate strictly";
            }
        }
        // Removed so that the next playlist plays without this one beside it.
        GameObject::destroy(player.gameObject());
    }
}

TEST_F(MusicManagerTest, ASingleClipRepeatsAndAnEmptyPlaylistIsSilent) {
    ka::MusicManager& one = music(1);
    const std::vector<std::string> played = playedOver(one, 6 * kClipSeconds);
    EXPECT_GE(played.size(), 5u);
    EXPECT_EQ(one.preSoundIndex, -1) << "the only clip is taken without a draw";
    GameObject::destroy(one.gameObject());

    ka::MusicManager& none = music(0);
    EXPECT_TRUE(playedOver(none, 1.0f).empty());
}

TEST_F(MusicManagerTest, MusicOffAtTheStartPlaysNothingUntilTurnedOn) {
    // Saved before the player is built, so that it already finds the music off when it starts.
    LocalDatabase::SaveSound(SaveKey::Music, false);
    ka::MusicManager& player = music(3);
    engine.runFor(1.0f);
    const AudioSource& source = *player.Source.get();
    EXPECT_TRUE(source.mute());
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NE(source.clip(), nullptr) << "a muted player loads its clip without playing it";

    LocalDatabase::SaveSound(SaveKey::Music, true);
    // One check interval of 0.1 s, and a frame more so that the check surely falls within the time
    // run.
    engine.runFor(0.1f + kFrame);
    EXPECT_FALSE(source.mute());
    EXPECT_TRUE(source.isPlaying()) << "a clip starts within the check interval";
}

TEST_F(MusicManagerTest, TurningMusicOffLetsTheClipRunSilentlyAndOnResumesIt) {
    ka::MusicManager& player = music(2);
    // The clip lasts 0.25 s. After 0.05 s here and 0.1 s muted it is at about 0.15 s, so it is
    // still the same clip when the music comes back a frame later.
    engine.runFor(0.05f);
    const AudioSource& source = *player.Source.get();
    ASSERT_TRUE(source.isPlaying());
    const AudioClipPtr running = source.clip();

    LocalDatabase::SaveSound(SaveKey::Music, false);
    engine.runFor(0.1f);
    EXPECT_TRUE(source.mute());
    EXPECT_TRUE(source.isPlaying());
    const float silentAt = source.time();
    EXPECT_GT(silentAt, 0.1f);

    LocalDatabase::SaveSound(SaveKey::Music, true);
    engine.runFrames(1);
    EXPECT_EQ(source.clip(), running);
    EXPECT_GE(source.time(), silentAt) << "resumed where it had got to";
}

} // namespace
