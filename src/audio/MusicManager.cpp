/*
 * Playback is polled: FixedUpdate looks at the source at intervals and calls Play(true) once it
 * has stopped. The source's own mute flag is the only copy of the setting kept here, and both
 * FixedUpdate and Play read it. Awake has to find the source first, since the muting and playing
 * steps are skipped without one.
 */
#include "audio/MusicManager.h"

#include "core/LocalDatabase.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace ka {

MusicManager::MusicManager(const MusicManager& other)
    : engine::Component(other), Clips(other.Clips), _intervalCheckSound(other._intervalCheckSound),
      preSoundIndex(other.preSoundIndex), nextCheckTime(other.nextCheckTime) {}

void MusicManager::Awake() {
    Source = getComponent<engine::AudioSource>();
    if (engine::AudioSource* source = Source.get()) {
        source->setGroup(engine::AudioGroup::Music);
    }
}

void MusicManager::OnEnable() {
    if (engine::AudioSource* source = Source.get()) {
        source->setMute(!LocalDatabase::Load(SaveKey::Music, true));
    }
    // The callback captures this, so the id is kept for OnDisable to end the subscription.
    m_Subscription = LocalDatabase::onMusicUpdate.subscribe([this](bool value) { OnMusicUpdate(value); });
}

void MusicManager::OnDisable() {
    LocalDatabase::onMusicUpdate.unsubscribe(m_Subscription);
    m_Subscription = 0;
}

void MusicManager::Start() {
    Play(true);
}

void MusicManager::FixedUpdate() {
    engine::AudioSource* source = Source.get();
    if (source == nullptr || source->mute()) {
        return;
    }
    const float now = engine::Time::time();
    if (now < nextCheckTime) {
        return;
    }
    // Counted from now, not from the missed deadline, so a late check is not followed by a burst
    // of them.
    nextCheckTime = now + _intervalCheckSound;
    if (!source->isPlaying()) {
        Play(true);
    }
}

void MusicManager::Play(bool isRandom) {
    engine::AudioSource* source = Source.get();
    if (!isRandom || source == nullptr || Clips.empty()) {
        return;
    }
    const auto count = static_cast<std::int32_t>(Clips.size());
    std::int32_t index = 0;
    // With one clip the loop below would never end once preSoundIndex was 0, so index 0 is used
    // without a draw.
    if (count > 1) {
        do {
            index = engine::Random::range(0, count);
        } while (index == preSoundIndex);
        preSoundIndex = index;
    }
    source->setClip(Clips[static_cast<std::size_t>(index)]);
    // A clip set while muted is not started; the first check after unmuting finds the source idle
    // and draws again.
    if (!source->mute()) {
        source->play();
    }
}

void MusicManager::OnMusicUpdate(bool value) {
    if (engine::AudioSource* source = Source.get()) {
        source->setMute(!value);
    }
}

} // namespace ka
