#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace ka::content {

// A light overlay over the first matches that tells a new player the three things to know: how to
// move, that attacks are automatic, and when to spin. It shows when a match starts until the
// player taps GOT IT (which stores "HintsDone"), the player first wins (which stores it too), or
// `showSeconds` of the match have passed (it comes back next match). It never pauses the game,
// steps aside while the pause panel is up, and catches no touches but its button's, so the
// joystick works through it.
class FirstMatchHints final : public engine::Component {
    KA_COMPONENT(FirstMatchHints)
public:
    // The overlay's panel, shown and hidden here.
    engine::Ref<engine::GameObject> panel;
    // Game seconds into a match after which it goes by itself.
    float showSeconds = 20.0f;

    // Shows the overlay unless the hints are done.
    void OnEnable() override;
    // Hides it after its time, and for good after the first win.
    void Update() override;
    // GOT IT: hides it and never shows it again.
    void OnDismiss();

    // Whether the overlay is up.
    bool showing() const;

private:
    void hide(bool forGood);

    float m_shownFor = 0.0f;
    // Gone for the rest of this match; the first win still ends the hints for good.
    bool m_hiddenThisMatch = false;
    // Gone for good: "HintsDone" is stored.
    bool m_done = false;
};

// Builds the overlay (hidden) and its FirstMatchHints under `hud`, the in-match panel.
FirstMatchHints* buildFirstMatchHints(engine::Transform& hud);

} // namespace ka::content
