/*
 * Shows a hint panel during a match and decides when it goes, for this match or for good. Enabling
 * loads the stored flag and restarts the timer; each update then checks for a win, follows the
 * pause state and counts game time. The time limit, the win and the button all end in hide(),
 * whose argument decides whether the choice is saved.
 */
#include "content/ui/FirstMatchHints.h"

#include "content/ui/UiBuilder.h"
#include "core/LocalDatabase.h"
#include "core/SaveKey.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ka::content {

void FirstMatchHints::OnEnable() {
    m_shownFor = 0.0f;
    m_done = LocalDatabase::Load(SaveKey::HintsDone, false);
    m_hiddenThisMatch = m_done;
    if (engine::GameObject* overlay = panel.get()) {
        overlay->setActive(!m_done);
    }
}

void FirstMatchHints::Update() {
    engine::GameObject* overlay = panel.get();
    if (overlay == nullptr || m_done) {
        return;
    }
    // The first win ends the hints for good, also when their time ran out earlier in the match.
    if (!GameManager::IsNull()) {
        const GameManager& match = *GameManager::Instance();
        if (const RagdollController* player = match.Player(); player != nullptr && match.IsWinner(player)) {
            hide(true);
            return;
        }
    }
    if (m_hiddenThisMatch) {
        return;
    }
    // Out of the pause panel's way while the game stands still, back when it runs on.
    const bool paused = engine::Time::timeScale() == 0.0f;
    // Equal values mean the panel is in the wrong state, up while paused or down while running, so
    // setActive() is called only on a change.
    if (overlay->activeSelf() == paused) {
        overlay->setActive(!paused);
    }
    if (paused) {
        return;
    }
    // Paused frames have returned above, so only running time counts: with the default 20 seconds
    // and steps of 0.02, the panel goes after about 1000 updates.
    m_shownFor += engine::Time::deltaTime();
    if (m_shownFor >= showSeconds) {
        hide(false);
    }
}

void FirstMatchHints::OnDismiss() {
    hide(true);
}

bool FirstMatchHints::showing() const {
    const engine::GameObject* overlay = panel.get();
    return overlay != nullptr && overlay->activeSelf();
}

// A timeout passes false and leaves both m_done and the save alone, so Update() goes on looking
// for a win. Passing true stops that as well.
void FirstMatchHints::hide(bool forGood) {
    m_hiddenThisMatch = true;
    m_done = m_done || forGood;
    if (engine::GameObject* overlay = panel.get()) {
        overlay->setActive(false);
    }
    if (forGood) {
        LocalDatabase::Save(true, SaveKey::HintsDone);
    }
}

FirstMatchHints* buildFirstMatchHints(engine::Transform& hud) {
    // Under the roster and clear of the kill counter and the pause button, which move below the
    // roster on a portrait screen.
    const engine::Vec2 size{1000.0f, 210.0f};
    engine::Image* back = UiBuilder::image("Hints", hud, {0.5f, 1.0f}, {0.0f, -175.0f}, size,
                                           engine::Vec4(0.06f, 0.08f, 0.14f, 0.55f));
    UiBuilder::portrait(*back, {0.5f, 1.0f}, {0.0f, -310.0f}, size);
    back->cornerRadius = 30.0f;
    back->raycastTarget = false;
    UiBuilder::text("HintText", back->transform(), {0.5f, 1.0f}, {0.0f, -12.0f}, {960.0f, 110.0f},
                    "drag or WASD to move — attacks are automatic\nSPIN when the ring is full", 38);
    engine::Button* gotIt =
        UiBuilder::roundButton("HintsGotIt", back->transform(), {0.5f, 0.0f}, {0.0f, 14.0f}, {260.0f, 66.0f},
                               engine::Vec4(1.0f, 0.55f, 0.12f, 1.0f), "GOT IT", 36);
    back->gameObject().setActive(false);
    // The component sits on the HUD object, not on the panel it hides, so hiding the panel does
    // not stop Update(), which must bring it back after a pause and notice a later win.
    auto* hints = hud.gameObject().addComponent<FirstMatchHints>();
    hints->panel = &back->gameObject();
    gotIt->onClick.addListener(*hints, &FirstMatchHints::OnDismiss);
    return hints;
}

} // namespace ka::content
