/*
 * Drives the battle HUD through a match: match objects are hidden at set-up, shown when the start
 * event arrives, and the HUD gives way to the results when the end event comes. Start subscribes
 * two private handlers, which pass on to OnStartGame and OnEndgame. At the end, gold and
 * experience are worked out from the player's fighter and the stored level, handed to the results
 * panel and reported to analytics. This must happen before the panel is activated, because
 * activation credits whatever rewards it holds.
 */
#include "ui/battle/UI_InGame.h"

#include "analytics/AnalyticsSetup.h"
#include "core/EventDispatcherExtension.h"
#include "core/GameConstant.h"
#include "core/LocalDatabase.h"
#include "fighter/ChangeSkin.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/log/Log.h"
#include "platform/math/Saturating.h"
#include "platform/scene/Engine.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace ka {

namespace {

// Depth-first search that tests an object before its children. An inactive object ends the search
// of its whole branch, so an active child under an inactive parent is not found.
engine::GameObject* findActiveWithTag(engine::GameObject& object, std::string_view tag) {
    if (!object.activeSelf()) {
        return nullptr;
    }
    if (object.compareTag(tag)) {
        return &object;
    }
    for (engine::Transform* child : object.transform().children()) {
        if (engine::GameObject* found = findActiveWithTag(child->gameObject(), tag)) {
            return found;
        }
    }
    return nullptr;
}

// Goes through the loaded scenes in order and takes the first match, so with several objects of
// the same tag the scene and root order decides.
engine::GameObject* findActiveWithTag(std::string_view tag) {
    for (engine::Scene* scene : engine::Engine::current().scenes().loadedScenes()) {
        for (engine::GameObject* root : scene->rootObjects()) {
            if (engine::GameObject* found = findActiveWithTag(*root, tag)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace

void UI_InGame::Awake() {
    engine::GameObject* camera = findActiveWithTag("MainCamera");
    if (camera == nullptr) {
        engine::Log::error("UI_InGame: no object tagged MainCamera; the match plays without switching the "
                           "audio listener");
        return;
    }
    m_AudioListener = camera->getComponent<engine::AudioListener>();
}

void UI_InGame::Start() {
    EventDispatcherExtension::RegisterListener(this, EventID::EndGame,
                                               EventListener(this, &UI_InGame::OnEndGameEvent));
    EventDispatcherExtension::RegisterListener(this, EventID::OnStartGame,
                                               EventListener(this, &UI_InGame::OnStartGameEvent));
    // Undoes a slow motion or a pause left over from the previous scene.
    engine::Time::setTimeScale(1.0f);
    // This reset and the next come before the immediate start below. Run after it, they would hide
    // the objects OnStartGame has just shown and clear the started flag of a running match.
    OnEnableObject(false);
    GameManager::Instance()->IsStartGame = false;
    if (IsStartGame) {
        OnStartGame();
    }
}

void UI_InGame::OnEndGameEvent(engine::Component* /*sender*/, const EventPayload& won) {
    OnEndgame(won.asBool());
}

void UI_InGame::OnStartGameEvent(engine::Component* /*sender*/, const EventPayload& /*none*/) {
    OnStartGame();
}

void UI_InGame::AttachRagdoll(RagdollController* ragdoll) {
    if (engine::isNone(ragdoll) || m_RagdollItem == nullptr || m_ListRagdollParent == nullptr) {
        engine::Log::error(
            "UI_InGame: m_RagdollItem and m_ListRagdollParent must be set to list the fighters");
        return;
    }
    engine::GameObject* copy =
        engine::GameObject::instantiate(m_RagdollItem->gameObject(), m_ListRagdollParent.get());
    UI_RagdollItem* item = copy->getComponent<UI_RagdollItem>();
    // The fighter keeps its entry, so that a later skin change or its death can be shown there.
    ragdoll->itemAttach = item;
    const ChangeSkin* skin = ragdoll->GetChangeSkin();
    // A fighter without a ChangeSkin component is listed with the Luffy picture.
    item->SetData(skin != nullptr ? skin->CurrentSkin() : SkinName::Luffy, ragdoll->IsPlayer());
}

void UI_InGame::OnStartGame() {
    GameManager* manager = GameManager::Instance();
    manager->StartGame();
    OnEnableObject(true);
    // A missing player is only logged: by now the match is running and its objects are visible.
    if (RagdollController* player = manager->Player()) {
        player->Init();
    } else {
        engine::Log::error("UI_InGame: the match started without a player's fighter");
    }
}

void UI_InGame::OnEndgame(bool isWinner) {
    if (engine::Text* headline = result.get()) {
        headline->setText(std::string(isWinner ? GameConstant::WinnerText : GameConstant::LoserText));
    }
    // Has to run before the panel is activated: its OnEnable credits the gains it holds at that
    // moment, so the new ones must already be set.
    InitEndGameData(isWinner);
    if (UI_Endgame* panel = m_EndgameUI.get()) {
        panel->gameObject().setActive(true);
    }
    if (engine::GameObject* hud = m_HUD.get()) {
        hud->setActive(false);
    }
}

void UI_InGame::OnEnableObject(bool isEnable) {
    for (const engine::Ref<engine::GameObject>& object : m_StartObject) {
        if (engine::GameObject* shown = object.get()) {
            shown->setActive(isEnable);
        }
    }
    if (engine::GameObject* canvas = m_Canvas.get()) {
        canvas->setActive(isEnable);
    }
    if (engine::GameObject* music = GameManager::Instance()->MusicManager()) {
        music->setActive(isEnable);
    }
    // Awake may have left this reference empty, in which case the switch is skipped.
    if (engine::AudioListener* listener = m_AudioListener.get()) {
        listener->setEnabled(isEnable);
    }
}

void UI_InGame::OnRestart() {
    engine::Engine::current().scenes().loadScene(SceneName(Scene::Main), engine::LoadSceneMode::Single);
}

void UI_InGame::InitEndGameData(bool isWin) {
    GameManager* manager = GameManager::Instance();
    const RagdollController* player = manager->Player();
    UI_Endgame* panel = m_EndgameUI.get();
    if (panel == nullptr || player == nullptr) {
        // Nothing is half-credited: the experience and the gold are handed out together or not at all.
        engine::Log::error(
            "UI_InGame: m_EndgameUI and the player's fighter must exist to hand out the rewards");
        return;
    }
    // Without a kill label the panel gets an empty text.
    panel->SetKill(kill ? kill->text() : std::string());
    panel->SetBattleTime(manager->CalcBattleTime());

    // The win bonus is added on top of what the fighter earned; a loss adds 0.
    const int expGain = engine::saturatingAdd(player->ExpGain(), isWin ? GameConstant::ExpWin : 0);
    panel->SetGainExp(expGain);

    // Read before the panel applies this match's level-ups, so both the gold formula and the
    // report use the level the match was played at.
    const int level = LocalDatabase::LoadProgress(SaveKey::Level);
    const float levelF = static_cast<float>(level);
    // With made-up values of 50 fighter gold, 10 base gold per level, level 3, and a win bonus of
    // 5 per level plus 20, a win pays 50 + 30 + 15 + 20 = 115 and a loss 80. The fraction is
    // dropped afterwards, so 80.9 pays 80.
    const float gold =
        (player->GoldGain() + GameConstant::BaseLevelGold * levelF) +
        (isWin ? (GameConstant::GoldWinLevelMulti * levelF + static_cast<float>(GameConstant::GoldWin))
               : 0.0f);
    // A reward is never negative; a huge stored level gives the largest one the counter holds.
    const int goldGain = std::max(0, engine::saturatingCast<int>(std::trunc(gold)));
    panel->SetGainGold(goldGain);

    // Reports the clamped gold and the saturated experience, the same amounts the panel was given.
    TrackingResultData(goldGain, expGain, player->Kill(), isWin, level);
}

void UI_InGame::TrackingResultData(int goldGain, int expGain, int kill, bool isWin, int level) {
    const GameManager* manager = GameManager::Instance();
    const engine::Scene* active = engine::Engine::current().scenes().activeScene();
    AnalyticsSetup::MatchResult match;
    // With no active scene the map name is reported as empty.
    match.map = active != nullptr ? active->name() : std::string();
    match.isWin = isWin;
    match.battleTime = manager->BattleTime();
    match.goldGain = goldGain;
    match.expGain = expGain;
    match.kill = kill;
    match.level = level;
    match.playerHit = manager->t_PlayerHit;
    match.playerTakeHit = manager->t_PlayerIsHit;
    match.playerStun = manager->t_PlayerIsStun;
    AnalyticsSetup::Instance()->LogMatchResult(match);
}

} // namespace ka
