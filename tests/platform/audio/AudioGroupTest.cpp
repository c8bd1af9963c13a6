/*
 * Checks that a group's volume multiplies the gain of the sources in that group, and that a cloned
 * source keeps its group.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(AudioGroupTest, EachGroupsVolumeScalesOnlyItsSources) {
    Engine engine;
    AudioSource* music = GameObject::create("Music")->addComponent<AudioSource>();
    music->setGroup(AudioGroup::Music);
    music->setVolume(0.8f);
    AudioSource* sound = GameObject::create("Sound")->addComponent<AudioSource>();
    AudioSource* copy = GameObject::instantiate(music->gameObject())->getComponent<AudioSource>();
    EXPECT_EQ(copy->group(), AudioGroup::Music);

    AudioSystem::setGroupVolume(AudioGroup::Music, 0.5f);
    AudioSystem::setGroupVolume(AudioGroup::Sound, 2.0f);
    AudioSystem& audio = engine.system<AudioSystem>();
    // The source's own volume times its group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(audio.gainOf(*music).left, 0.4f);
    EXPECT_FLOAT_EQ(audio.gainOf(*sound).right, 1.0f) << "limited to 1";
    // The setters are static and take no engine, so both volumes go back to 1 rather than being
    // left for later tests.
    AudioSystem::setGroupVolume(AudioGroup::Music, 1.0f);
    AudioSystem::setGroupVolume(AudioGroup::Sound, 1.0f);
}

} // namespace
