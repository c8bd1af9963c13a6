/*
 * Gates effect spawning on a cached flag that OnEnable loads, the subscription keeps current and
 * Spawn tests before asking the pool.
 */
#include "audio/SoundManager.h"

#include "core/LocalDatabase.h"
#include "core/PoolingManager.h"

namespace ka {

SoundManager::SoundManager(const SoundManager& other) : engine::Component(other), IsMute(other.IsMute) {}

void SoundManager::OnEnable() {
    // Only a stored 1 counts as on; a 0 or a 2 mutes.
    IsMute = LocalDatabase::LoadInt(toString(SaveKey::Sound), 1) != 1;
    m_Subscription = LocalDatabase::onSoundUpdate.subscribe([this](bool value) { OnSoundUpdate(value); });
}

void SoundManager::OnDisable() {
    LocalDatabase::onSoundUpdate.unsubscribe(m_Subscription);
    m_Subscription = 0;
}

void SoundManager::OnSoundUpdate(bool value) {
    // Affects later spawns only; emitters already handed out are not touched.
    IsMute = !value;
}

void SoundManager::Spawn(const Core::SoundInfo& sound, const engine::Vec3& position,
                         const engine::Quat& rotation) {
    if (IsMute) {
        return;
    }
    if (Core::PoolingManager* pools = Core::PoolingManager::Instance()) {
        pools->GetObject(sound.Template.get(), position, rotation);
    }
}

} // namespace ka
