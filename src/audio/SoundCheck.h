#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace ka {

// Keeps one audio source silent unless sound has been stored as on. Unlike the effect spawner it
// reads a never-stored setting as off, and it looks only when enabled: later changes reach the source
// the next time the component is enabled.
class SoundCheck final : public engine::Component {
    KA_COMPONENT(SoundCheck)
public:
    // The source it mutes: the audio source on this object, taken when the component is created.
    engine::Ref<engine::AudioSource> source;

    // Takes the audio source of this object.
    void Awake() override;
    // Mutes the source unless the stored "Sound" value is 1 (default 0).
    void OnEnable() override;
};

} // namespace ka
