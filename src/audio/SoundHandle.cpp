/*
 * Turns a fighter's events into spawn requests: each method pairs one sound with a place and hands
 * both to a shared helper.
 */
#include "audio/SoundHandle.h"

#include "audio/SoundManager.h"
#include "platform/scene/Transform.h"

namespace ka {

namespace {

void spawn(SoundManager* spawner, const Core::SoundInfo& sound, const engine::Vec3& position,
           const engine::Quat& rotation) {
    // The spawner is looked up anew for each sound and may be null, in which case the request is
    // dropped.
    if (spawner != nullptr) {
        spawner->Spawn(sound, position, rotation);
    }
}

} // namespace

void SoundHandle::HitSound(const engine::Vec3& position, const engine::Quat& rotation) {
    spawn(m_SoundManager.get(), hitSound, position, rotation);
}

void SoundHandle::Fly(const engine::Vec3& position, const engine::Quat& rotation) {
    spawn(m_SoundManager.get(), flySound, position, rotation);
}

void SoundHandle::Stun(const engine::Vec3& position, const engine::Quat& rotation) {
    spawn(m_SoundManager.get(), stunSound, position, rotation);
}

void SoundHandle::Swing() {
    spawn(m_SoundManager.get(), swingWhooshSound, transform().position(), engine::identityQuat());
}

} // namespace ka
