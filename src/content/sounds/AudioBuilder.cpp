/*
 * Builds scene objects that pair an audio source with the component that drives it. Both functions
 * switch the new object off before adding components, so nothing can wake half set up. The music
 * player then gets its former active state back, while the emitter stays off, ready to be copied.
 */
#include "content/sounds/AudioBuilder.h"

#include "audio/SoundEffect.h"
#include "platform/audio/AudioSource.h"

namespace ka::content {

MusicManager* AudioBuilder::music(const std::string& name, std::vector<engine::AudioClipPtr> playlist,
                                  engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::create(name, parent);
    // Authored while inactive, so the player wakes with its playlist and its source already set.
    const bool wasActive = object->activeSelf();
    object->setActive(false);
    engine::AudioSource* source = object->addComponent<engine::AudioSource>();
    source->setPlayOnAwake(false);
    source->setLoop(false);
    source->setVolume(kMusicVolume);
    MusicManager* player = object->addComponent<MusicManager>();
    player->Clips = std::move(playlist);
    object->setActive(wasActive);
    return player;
}

engine::GameObject* AudioBuilder::emitter(const std::string& name, engine::AudioClipPtr clip,
                                          const engine::Vec2& pitchRange, engine::Transform* parent) {
    engine::GameObject* object = engine::GameObject::create(name, parent);
    object->setActive(false);
    engine::AudioSource* source = object->addComponent<engine::AudioSource>();
    source->setClip(std::move(clip));
    source->setPlayOnAwake(true);
    source->setSpatialBlend(1.0f);
    source->setMinDistance(4.0f);
    source->setMaxDistance(60.0f);
    SoundEffect* effect = object->addComponent<SoundEffect>();
    // Two equal ends mean a fixed pitch: {1, 1} leaves the random draw off, while the default
    // {0.9, 1.1} turns it on.
    effect->isRandomPitch = pitchRange.x != pitchRange.y;
    effect->rangPitch = pitchRange;
    return object;
}

} // namespace ka::content
