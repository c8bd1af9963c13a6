/*
 * Runs audio components on one game object under a real engine and reads the result off the
 * AudioSource beside them. The mute tests go through the stored "Sound" value: it is written to
 * LocalDatabase, a component is enabled, and the source shows what was read. The pitch test needs
 * no stored value and rests on a seeded random draw instead.
 */
#include "audio/SoundCheck.h"
#include "audio/SoundEffect.h"
#include "core/LocalDatabase.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;
using ka::LocalDatabase;
using ka::SaveKey;

namespace {

class SoundEmitterTest : public ::testing::Test {
protected:
    // The device switch is static and outlives the fixture, so the destructor turns it back on for
    // whatever test runs next in the process.
    SoundEmitterTest() { AudioSystem::setDeviceAllowed(false); }
    ~SoundEmitterTest() override { AudioSystem::setDeviceAllowed(true); }

    testing_support::TempDataFolder folder;
    Engine engine;
};

TEST_F(SoundEmitterTest, SoundCheckSilencesItsSourceUntilSoundIsStoredAsOn) {
    struct Case {
        const char* stored; // the "Sound" value, or null for never stored
        bool muted;
    };
    // The never-stored case has to come first: the three share one store, and once "0" is saved it
    // is still there for the case after it.
    for (const Case c : {Case{nullptr, true}, Case{"0", true}, Case{"1", false}}) {
        if (c.stored != nullptr) {
            LocalDatabase::Save(ka::toString(SaveKey::Sound), std::stoi(c.stored));
        }
        GameObject* object = GameObject::create("Emitter");
        AudioSource* source = object->addComponent<AudioSource>();
        object->addComponent<ka::SoundCheck>();
        EXPECT_EQ(source->mute(), c.muted) << (c.stored ? c.stored : "never stored");
        GameObject::destroy(*object);
    }
}

TEST_F(SoundEmitterTest, SoundCheckLooksOnlyWhenEnabled) {
    GameObject* object = GameObject::create("Emitter");
    AudioSource* source = object->addComponent<AudioSource>();
    ka::SoundCheck* check = object->addComponent<ka::SoundCheck>();
    LocalDatabase::SaveSound(SaveKey::Sound, true);
    EXPECT_TRUE(source->mute()) << "a later change does not reach it";
    check->setEnabled(false);
    check->setEnabled(true);
    EXPECT_FALSE(source->mute());
}

TEST_F(SoundEmitterTest, AnEmitterDrawsItsPitchOnceInItsLife) {
    Random::seed(7);
    GameObject* object = GameObject::create("Emitter");
    AudioSource* source = object->addComponent<AudioSource>();
    ka::SoundEffect* effect = object->addComponent<ka::SoundEffect>();
    effect->isRandomPitch = true;
    effect->rangPitch = {0.8f, 1.2f};
    engine.runFrames(1);
    const float pitch = source->pitch();
    EXPECT_GE(pitch, 0.8f);
    EXPECT_LE(pitch, 1.2f);
    // 1.0 lies inside the range, so the two bounds alone would also pass for a source left at 1.0.
    EXPECT_NE(pitch, 1.0f);
    object->setActive(false); // back in the pool, then handed out again
    engine.runFrames(1);
    object->setActive(true);
    engine.runFrames(1);
    EXPECT_EQ(source->pitch(), pitch);
}

} // namespace
