/*
 * Registers the listener with the audio system while it is enabled; OnDisable copes with the
 * system being absent.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"

namespace engine {

void AudioListener::OnEnable() {
    Engine::current().system<AudioSystem>().add(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* system = Engine::current().findSystem<AudioSystem>()) {
        system->remove(*this);
    }
}

} // namespace engine
