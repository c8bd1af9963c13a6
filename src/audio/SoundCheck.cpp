/*
 * Applies the stored sound setting as a mute on one source, which Awake must find before OnEnable
 * uses it.
 */
#include "audio/SoundCheck.h"

#include "core/LocalDatabase.h"
#include "platform/scene/GameObject.h"

namespace ka {

void SoundCheck::Awake() {
    source = getComponent<engine::AudioSource>();
}

void SoundCheck::OnEnable() {
    if (engine::AudioSource* muted = source.get()) {
        muted->setMute(!LocalDatabase::Load(SaveKey::Sound, false));
    }
}

} // namespace ka
