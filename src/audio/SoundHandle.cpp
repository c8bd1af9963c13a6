#include "audio/SoundHandle.h"

#include "match/GameManager.h"
#include "platform/scene/GameObject.h"

namespace ka {

void SoundHandle::HitSound(const engine::Vec3& position, const engine::Quat& rotation) {
    GameManager::Instance()->SpawnSound(hitSound, position, rotation);
}

void SoundHandle::Fly(const engine::Vec3& position, const engine::Quat& rotation) {
    GameManager::Instance()->SpawnSound(flySound, position, rotation);
}

void SoundHandle::Stun(const engine::Vec3& position, const engine::Quat& rotation) {
    GameManager::Instance()->SpawnSound(stunSound, position, rotation);
}

void SoundHandle::Swing() {
    GameManager::Instance()->SpawnSound(swingWhooshSound, transform().position(), engine::identityQuat());
}

} // namespace ka
