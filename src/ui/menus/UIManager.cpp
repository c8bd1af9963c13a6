/*
 * Collects the panel tags once at start, then switches panels by activating or deactivating the
 * objects that carry them. Both switches first cancel the hides still waiting, so the latest
 * request decides what ends up shown. Panels created after Start are not collected.
 */
#include "ui/menus/UIManager.h"

#include "platform/scene/Engine.h"

namespace ka {

void UIManager::Start() {
    listPanel.clear();
    for (UIIdentify* panel : engine::Engine::current().findObjectsOfType<UIIdentify>(true)) {
        listPanel.emplace_back(panel);
    }
    ShowUI(UIID::Home);
}

void UIManager::ShowUI(UIID p_ID) {
    if (p_ID == UIID::None) {
        return;
    }
    CancelPendingHides();
    for (const engine::Ref<UIIdentify>& entry : listPanel) {
        if (UIIdentify* panel = entry.get()) {
            panel->gameObject().setActive(panel->id == p_ID);
        }
    }
}

void UIManager::ShowUI(UIID p_ID, float delay) {
    if (p_ID == UIID::None) {
        return;
    }
    // A hide scheduled by an earlier switch would otherwise take down a panel this switch shows.
    CancelPendingHides();
    for (const engine::Ref<UIIdentify>& entry : listPanel) {
        UIIdentify* panel = entry.get();
        if (panel == nullptr) {
            continue;
        }
        engine::GameObject& object = panel->gameObject();
        if (panel->id == p_ID) {
            object.setActive(true);
        } else if (object.activeSelf()) {
            // The coroutine holds a Ref, so an object destroyed during the wait is skipped when it
            // wakes. With a delay of 0.3, the old panel stays active beside the new one for 0.3
            // real seconds.
            if (engine::CoroutineHandle hide = startCoroutine(Show(delay, &object, false))) {
                m_PendingHides.push_back(hide);
            }
        }
    }
}

engine::Coroutine UIManager::Show(float delay, engine::Ref<engine::GameObject> obj, bool isActive) {
    co_await engine::WaitForSecondsRealtime{delay};
    if (engine::GameObject* object = obj.get()) {
        object->setActive(isActive);
    }
}

void UIManager::CancelPendingHides() {
    for (engine::CoroutineHandle& hide : m_PendingHides) {
        stopCoroutine(hide);
    }
    m_PendingHides.clear();
}

} // namespace ka
