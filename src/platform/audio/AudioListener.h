#pragma once

#include "platform/scene/Component.h"

namespace engine {

// The ears of the scene, usually on the camera: spatial sources are attenuated by their distance to
// it and panned by their side of it. With several enabled, the one enabled first is used.
class AudioListener final : public Component {
    KA_COMPONENT(AudioListener)
public:
    // Offers itself to the audio system as the listener.
    void OnEnable() override;
    // Stops being a listener.
    void OnDisable() override;
};

} // namespace engine
