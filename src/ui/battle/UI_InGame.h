#pragma once

#include "core/EventPayload.h"
#include "fighter/FighterRoster.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"
#include "ui/battle/UI_Endgame.h"
#include "ui/battle/UI_RagdollItem.h"

#include <vector>

namespace ka {

class RagdollController;

// The battle HUD's controller, one per map scene. It keeps the match-only objects hidden until the
// lobby starts the match (OnStartGame), keeps a roster entry per fighter, and when the match ends
// (EndGame) shows the headline, hands out the rewards and opens the results panel. It has no timer
// of its own: bus events and the fighters' calls drive it.
class UI_InGame final : public engine::Component, public FighterRoster {
    KA_COMPONENT(UI_InGame)
public:
    // Start the match as soon as the HUD is set up, without waiting for the lobby.
    bool IsStartGame = false;
    // The in-match HUD, hidden when the match ends.
    engine::Ref<engine::GameObject> m_HUD;
    // A UI root shown only while the match runs.
    engine::Ref<engine::GameObject> m_Canvas;
    // The listener on the object tagged "MainCamera", taken when the HUD is created; may be absent.
    engine::Ref<engine::AudioListener> m_AudioListener;
    // Further objects shown only while the match runs.
    std::vector<engine::Ref<engine::GameObject>> m_StartObject;
    // The results panel, inactive during the match.
    engine::Ref<UI_Endgame> m_EndgameUI;
    // The result headline.
    engine::Ref<engine::Text> result;
    // The kill count as displayed; copied to the results panel at the end.
    engine::Ref<engine::Text> kill;
    // Where roster entries are created, and the entry they are copies of.
    engine::Ref<engine::Transform> m_ListRagdollParent;
    engine::Ref<UI_RagdollItem> m_RagdollItem;

    // Creation step: takes the audio listener of the object tagged "MainCamera".
    void Awake() override;
    // Before the first frame: listens for EndGame and OnStartGame, sets the time scale to 1, hides the
    // match objects, clears the match manager's started flag and, with IsStartGame, starts at once.
    void Start() override;

    // A roster entry for `ragdoll`: a copy of the template as the last child of the roster, stored in
    // the fighter, showing the skin it wears and whether it is the player's.
    void AttachRagdoll(RagdollController* ragdoll) override;
    // Starts the match manager's clock, shows the match objects and initialises the player's fighter.
    void OnStartGame();
    // Shows "YOU WON!" or "YOU LOSE!", hands out the rewards (InitEndGameData), opens the results
    // panel and hides the HUD, in that order.
    void OnEndgame(bool isWinner);
    // Shows or hides the match objects, the canvas and the music player, and switches the listener.
    void OnEnableObject(bool isEnable);
    // Loads the lobby ("Main") in single mode: the restart button.
    void OnRestart();
    // Hands the match's experience and gold rewards to the results panel, which stores them, and
    // reports the result.
    void InitEndGameData(bool isWin);
    // Reports the five end-of-match analytics events.
    void TrackingResultData(int goldGain, int expGain, int kill, bool isWin, int level);

private:
    void OnEndGameEvent(engine::Component* sender, const EventPayload& won);
    void OnStartGameEvent(engine::Component* sender, const EventPayload& none);
};

} // namespace ka
