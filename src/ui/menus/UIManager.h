#pragma once

#include "core/SingletonMono.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/time/Coroutine.h"
#include "ui/menus/UIID.h"
#include "ui/menus/UIIdentify.h"

#include <vector>

namespace ka {

// The lobby's panel switcher: of the panels it collected before its first frame, it shows the ones
// with the id asked for and hides the others. It starts on the home panel.
//
// The animated switch shows the new panel at once and hides the old ones once the button's
// animation is over. Its timers run on real time, so they also run while the game is paused, and a
// newer switch cancels the hides that an older one still has pending: coming back to a panel before
// its hide was due leaves it shown.
class UIManager final : public SingletonMono<UIManager> {
    KA_COMPONENT(UIManager)
public:
    UIManager() = default;
    // A copy takes the panel list, not the pending hides.
    UIManager(const UIManager& other) : SingletonMono(other), listPanel(other.listPanel) {}

    // Every panel tag of the loaded scenes, active or not, collected before the first frame.
    std::vector<engine::Ref<UIIdentify>> listPanel;

    // Collects the panels, then ShowUI(Home).
    void Start() override;
    // Nothing for None; otherwise each panel's object is active exactly when its id is `p_ID`.
    void ShowUI(UIID p_ID);
    // Nothing for None; otherwise the panels with id `p_ID` are shown at once and the other active
    // ones are hidden `delay` seconds of real time later (panels already hidden are left alone).
    void ShowUI(UIID p_ID, float delay);
    // Waits `delay` seconds of real time, then sets `obj` active or inactive.
    engine::Coroutine Show(float delay, engine::Ref<engine::GameObject> obj, bool isActive);

private:
    void CancelPendingHides();

    std::vector<engine::CoroutineHandle> m_PendingHides;
};

} // namespace ka
