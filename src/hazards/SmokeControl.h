#pragma once

#include "platform/scene/Component.h"

namespace ka {

// A puff of smoke when something lands: a body whose object is tagged exactly "Ground" entering this
// object's trigger plays the emitter on this object. Purely visual; fighters are not affected.
class SmokeControl final : public engine::Component {
    KA_COMPONENT(SmokeControl)
public:
    // Plays this object's emitter when `other` belongs to an object tagged "Ground".
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace ka
