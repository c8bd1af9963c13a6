#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ka {

// Gives a sound emitter a random pitch, once in its life: a pooled emitter that is handed out again
// keeps the pitch it was first given.
class SoundEffect final : public engine::Component {
    KA_COMPONENT(SoundEffect)
public:
    // The emitter's source: the audio source on this object, taken when the component is created.
    engine::Ref<engine::AudioSource> sound;
    // Whether the pitch is drawn at all.
    bool isRandomPitch = false;
    // The lowest (x) and highest (y) pitch, both possible.
    engine::Vec2 rangPitch{1.0f, 1.0f};

    // Takes the audio source of this object.
    void Awake() override;
    // With isRandomPitch: sets the source's pitch to a uniform draw from rangPitch.
    void Start() override;
};

} // namespace ka
