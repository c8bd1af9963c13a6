#pragma once

#include "core/SceneSingleton.h"

namespace ka {

// Placed on a user-interface canvas in the first scene: keeps that canvas alive across scene loads and
// destroys later copies of it.
class CanvasSingleton final : public SceneSingleton<CanvasSingleton> {
    KA_COMPONENT(CanvasSingleton)
};

} // namespace ka
