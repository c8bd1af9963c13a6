/*
 * Drives the sound spawner through a real pooling manager and judges it by the emitters that
 * appear in the scene. A sound setting saved in LocalDatabase reaches the spawner either when it
 * is enabled or through the onSoundUpdate subscription it holds while enabled. The last test
 * enters one step earlier, from a fighter's sound handle that passes its request on to the spawner
 * it holds.
 */
#include "audio/SoundManager.h"

#include "audio/SoundHandle.h"
#include "core/LocalDatabase.h"
#include "core/PoolableObject.h"
#include "core/PoolingManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace engine;
using ka::LocalDatabase;
using ka::SaveKey;
using ka::SoundManager;

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        // The pooling manager is created before a test can spawn. The template is switched off so
        // that it does not count as an emitter itself.
        GameObject::create("Pools")->addComponent<ka::Core::PoolingManager>();
        hit.Template = GameObject::create("Hit");
        hit.Template->setActive(false);
    }

    // Emitters handed out (active copies of the hit template).
    int spawned() const {
        int count = 0;
        for (auto* copy : engine.findObjectsOfType<ka::Core::PoolableObject>()) {
            count += copy->gameObject().name().starts_with("Hit") ? 1 : 0;
        }
        return count;
    }

    testing_support::TempDataFolder folder;
    Engine engine;
    ka::Core::SoundInfo hit;
};

TEST_F(SoundManagerTest, SoundIsOnUntilTheSettingSaysOff) {
    auto* sounds = GameObject::create("Sounds")->addComponent<SoundManager>();
    EXPECT_FALSE(sounds->IsMute) << "never stored means on";
    sounds->Spawn(hit, Vec3(1, 2, 3), identityQuat());
    EXPECT_EQ(spawned(), 1);

    LocalDatabase::SaveSound(SaveKey::Sound, false);
    EXPECT_TRUE(sounds->IsMute);
    sounds->Spawn(hit, Vec3(1, 2, 3), identityQuat());
    EXPECT_EQ(spawned(), 1) << "no emitter is taken while sound is off";

    LocalDatabase::SaveSound(SaveKey::Sound, true);
    sounds->Spawn(hit, Vec3(1, 2, 3), identityQuat());
    EXPECT_EQ(spawned(), 2);
}

TEST_F(SoundManagerTest, ADisabledSpawnerReadsTheSettingAgainWhenEnabled) {
    // Taken before the spawner exists, so the later comparisons hold whatever else is subscribed.
    const std::size_t before = LocalDatabase::onSoundUpdate.size();
    // Saved before the spawner is created, so the mute below comes from reading the store and not
    // from an update.
    LocalDatabase::SaveSound(SaveKey::Sound, false);
    auto* sounds = GameObject::create("Sounds")->addComponent<SoundManager>();
    EXPECT_TRUE(sounds->IsMute);
    sounds->setEnabled(false);
    LocalDatabase::SaveSound(SaveKey::Sound, true);
    EXPECT_TRUE(sounds->IsMute) << "not following while disabled";
    EXPECT_EQ(LocalDatabase::onSoundUpdate.size(), before);
    sounds->setEnabled(true);
    EXPECT_FALSE(sounds->IsMute);
    GameObject::destroy(sounds->gameObject());
    // The count is read one frame after destroy, so the check does not demand that the subscriber
    // goes within the call itself.
    engine.tick(1.0f / 60.0f);
    EXPECT_EQ(LocalDatabase::onSoundUpdate.size(), before)
        << "a destroyed spawner leaves no subscriber behind";
}

TEST_F(SoundManagerTest, AFightersSoundsGoThroughTheSpawnerItIsWiredTo) {
    auto* handle = GameObject::create("Fighter")->addComponent<ka::SoundHandle>();
    handle->hitSound = hit;
    auto* sounds = GameObject::create("Sounds")->addComponent<SoundManager>();
    // A spawner is in the scene by now but the handle has not been given it, so zero emitters
    // shows that the handle does not search for one.
    handle->HitSound(Vec3(0), identityQuat());
    EXPECT_EQ(spawned(), 0) << "a fighter wired to no spawner plays nothing";

    handle->m_SoundManager = sounds;
    handle->HitSound(Vec3(4, 0, 0), identityQuat());
    ASSERT_EQ(spawned(), 1);
    for (auto* copy : engine.findObjectsOfType<ka::Core::PoolableObject>()) {
        EXPECT_EQ(copy->transform().position(), Vec3(4, 0, 0));
    }
}

} // namespace
