#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

#include <vector>

namespace ka {

// The cooldown overlay of the skill button: its images cover the button while mana is missing, fully
// with an empty bar and not at all with a full one.
class UI_CoolDown final : public engine::Component {
    KA_COMPONENT(UI_CoolDown)
public:
    // The overlays, each filled from 0 to 1.
    std::vector<engine::Ref<engine::Image>> imageCDs;

    // Fills every overlay with 1 - amount / max. A maximum of 0 (or any value that would not give a
    // number) shows the overlay full, as an empty bar would.
    void UpdateFillAmountFlip(float amount, float max);
};

} // namespace ka
