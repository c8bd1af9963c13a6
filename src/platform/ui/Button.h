#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

// A push button: clicking it calls the `onClick` listeners in order.
class Button final : public Selectable {
    KA_COMPONENT(Button)
public:
    UiEvent<> onClick;

    // Calls the click listeners when interactable; returns whether it did.
    bool click() override;
};

} // namespace engine
