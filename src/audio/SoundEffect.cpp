/*
 * Awake finds the source that Start then pitches; with no source or the flag off, the pitch stays
 * as it was.
 */
#include "audio/SoundEffect.h"

#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"

namespace ka {

void SoundEffect::Awake() {
    sound = getComponent<engine::AudioSource>();
}

void SoundEffect::Start() {
    engine::AudioSource* source = sound.get();
    if (isRandomPitch && source != nullptr) {
        source->setPitch(engine::Random::range(rangPitch.x, rangPitch.y));
    }
}

} // namespace ka
