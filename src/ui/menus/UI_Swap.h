#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

#include <vector>

namespace ka {

// A two-state switch between two sets of objects: in the default state every `Defaults` object is
// shown and every `Targets` object hidden, in the other state the reverse. A button flips it with
// OnSwap; OnSwapEnd, called after every change, is where the sound and music toggles and the pause
// switch act on the new state.
class UI_Swap : public engine::Component {
    KA_COMPONENT(UI_Swap)
public:
    std::vector<engine::Ref<engine::GameObject>> Defaults;
    std::vector<engine::Ref<engine::GameObject>> Targets;
    // The state: true shows Defaults.
    bool IsDefault = true;

    // Flips the state (bound to a button); OnSwapEnd(new state, false).
    void OnSwap();
    // Sets the state to `isSwap`; OnSwapEnd(isSwap, isAwake).
    void Swap(bool isSwap, bool isAwake);
    // After every change of state; `isAwake` is true when the component set its initial state.
    virtual void OnSwapEnd(bool current, bool isAwake);

private:
    void Show(bool isDefault);
};

} // namespace ka
