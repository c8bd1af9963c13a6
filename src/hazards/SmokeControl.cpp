/*
 * Plays the particle emitter on this object when a collider with the ground tag enters its
 * trigger, if there is an emitter.
 */
#include "hazards/SmokeControl.h"

#include "platform/physics/Collider.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/GameObject.h"

namespace ka {

void SmokeControl::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Ground")) {
        return;
    }
    if (auto* smoke = getComponent<engine::ParticleEmitter>()) {
        smoke->play();
    }
}

} // namespace ka
