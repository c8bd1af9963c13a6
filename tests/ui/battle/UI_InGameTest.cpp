/*
 * Drives a battle HUD through a match: waiting for the lobby, starting, showing the result and
 * returning to the lobby. The fixture builds a scene around a match manager; each test adds a HUD
 * and then fighters, runs a frame or more, and posts start and end events where it needs them. At
 * the end the experience is stored, the results panel opens and credits the gold, and the
 * analytics events are read back. HUD, fighters, panel and store work together here, so a change
 * in one can show up in the checks of another.
 */
#include "ui/battle/UI_InGame.h"

#include "analytics/AnalyticsSetup.h"
#include "analytics/AnalyticsTestLog.h"
#include "core/EventDispatcherExtension.h"
#include "core/GameConstant.h"
#include "core/LocalDatabase.h"
#include "fighter/ChangeSkin.h"
#include "fighter/FighterRig.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/time/Time.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using ka::EventID;
using ka::GameManager;
using ka::LocalDatabase;
using ka::SaveKey;
using ka::SkinName;
using ka::UI_InGame;

namespace {

int stored(SaveKey key) {
    return LocalDatabase::LoadInt(ka::toString(key), -999);
}
void store(SaveKey key, int value) {
    LocalDatabase::Save(ka::toString(key), value);
}

// Notes, when the results panel becomes active, what the store and the HUD looked like.
class ActivationProbe : public Component {
    KA_COMPONENT(ActivationProbe)
public:
    Ref<GameObject> hudRoot;
    // Both defaults fail the checks if the panel never opens, because at least 5 experience and a
    // shown HUD are expected.
    int expAtActivation = -1;
    bool hudShownAtActivation = false;
    void OnEnable() override {
        expAtActivation = stored(SaveKey::CurrentExp);
        hudShownAtActivation = hudRoot && hudRoot->activeSelf();
    }
};

// A map scene "Space" with its camera, match manager, music player, an arena object shown only during
// the match, and a battle HUD whose parts are plain widgets.
class UI_InGameTest : public ::testing::Test {
protected:
    UI_InGameTest() {
        // The scene's name is part of the results: it comes back as the map parameter and in the
        // event name game_result_Space.
        engine.scenes().createScene("Space");
        GameObject* camera = GameObject::create("Camera");
        camera->setTag("MainCamera");
        listener = camera->addComponent<AudioListener>();
        GameObject::create("Analytics")->addComponent<ka::AnalyticsSetup>();
        manager = GameObject::create("GameManager")->addComponent<GameManager>();
        music = GameObject::create("Music");
        manager->SetMusicManager(music);
        arena = GameObject::create("Arena");
        catalogue->Skins.push_back(
            {SkinName::Hitman, ka::WeaponName::Hockey, Sprite::solid("hitman", Vec4(1.0f)), 0, 0});
        catalogue->Skins.push_back(
            {SkinName::Hockey, ka::WeaponName::Hockey, Sprite::solid("hockey", Vec4(1.0f)), 0, 0});
    }
    // The destructor body runs before the members go, so the settings store is closed while the
    // engine and the analytics log still exist.
    ~UI_InGameTest() override { SettingsStore::close(); }

    void makeHud(bool isStartGame) {
        GameObject* root = GameObject::create("BattleHud");
        // Inactive until the references below are set and activated at the end of this function,
        // so the HUD does not wake up half wired.
        root->setActive(false);
        hud = root->addComponent<UI_InGame>();
        hud->IsStartGame = isStartGame;
        canvas = GameObject::create("Canvas", &root->transform());
        hudRoot = GameObject::create("HUD", &canvas->transform());
        hud->m_Canvas = canvas;
        hud->m_HUD = hudRoot;
        hud->m_StartObject = {arena};
        hud->kill = GameObject::create("Kills", &hudRoot->transform())->addComponent<Text>();
        hud->kill->setText("0");
        hud->result = GameObject::create("Headline", &canvas->transform())->addComponent<Text>();
        roster = &GameObject::create("Roster", &hudRoot->transform())->transform();
        hud->m_ListRagdollParent = roster;

        GameObject* holder = GameObject::create("Templates", &root->transform());
        // The roster entry is a template. Its holder stays inactive, so the template itself is not
        // displayed, and the entries that the tests count are children of the roster instead.
        holder->setActive(false);
        GameObject* itemObject = GameObject::create("Item", &holder->transform());
        auto* item = itemObject->addComponent<ka::UI_RagdollItem>();
        item->infos = catalogue;
        item->m_Image = GameObject::create("Picture", &itemObject->transform())->addComponent<Image>();
        // A roster entry keeps this picture when the catalogue has nothing for the fighter's skin.
        item->m_Image->sprite = Sprite::solid("template", Vec4(0.5f));
        item->m_PlayerBackground =
            GameObject::create("Highlight", &itemObject->transform())->addComponent<Image>();
        item->m_DeathUI = GameObject::create("Death", &itemObject->transform());
        item->m_DeathUI->setActive(false);
        hud->m_RagdollItem = item;

        GameObject* results = GameObject::create("Results", &canvas->transform());
        results->setActive(false);
        panel = results->addComponent<ka::UI_Endgame>();
        probe = results->addComponent<ActivationProbe>();
        // Set while the results object is still inactive, before the probe's OnEnable can run.
        probe->hudRoot = hudRoot;
        const auto label = [&](const char* name) {
            return GameObject::create(name, &results->transform())->addComponent<Text>();
        };
        panel->killText = label("Kills");
        panel->BattleTimeText = label("Time");
        panel->curLevel = label("Level");
        panel->nextLevel = label("Next");
        panel->goldText = label("Gold");
        panel->topGoldText = label("Total");
        panel->levelBar = GameObject::create("Bar", &results->transform())->addComponent<Slider>();
        hud->m_EndgameUI = panel;
        root->setActive(true);
    }

    katest::FighterRig fighter(const std::string& name, bool isPlayer, SkinName skin) {
        return katest::makeFighter(name, isPlayer, {0.0f, 0.5f, 0.0f}, [&](katest::FighterRig& rig) {
            auto* look = rig.object->addComponent<ka::ChangeSkin>();
            // With a random look the roster pictures could not be predicted, so the skin is fixed.
            look->IsRandom = false;
            look->ChooseSkin = skin;
            look->SetCurrentSkin(skin);
            rig.fighter->m_ChangeSkin = look;
        });
    }

    // Declared before the engine, so the log exists when the engine is built and is destroyed
    // after it.
    katest::AnalyticsTestLog analytics;
    Engine engine;
    GameManager* manager = nullptr;
    AudioListener* listener = nullptr;
    GameObject* music = nullptr;
    GameObject* arena = nullptr;
    std::shared_ptr<ka::SkinItemInfo> catalogue = std::make_shared<ka::SkinItemInfo>();
    UI_InGame* hud = nullptr;
    GameObject* canvas = nullptr;
    GameObject* hudRoot = nullptr;
    Transform* roster = nullptr;
    ka::UI_Endgame* panel = nullptr;
    ActivationProbe* probe = nullptr;
};

TEST_F(UI_InGameTest, WaitsWithTheMatchHiddenUntilTheLobbyStartsIt) {
    Time::setTimeScale(0.25f); // a slow motion left over from the previous map
    makeHud(false);
    const katest::FighterRig player = fighter("Player", true, SkinName::Hitman);
    fighter("Bot 1", false, SkinName::Hockey);
    fighter("Bot 2", false, SkinName::Spiderman); // missing from the catalogue
    engine.runFrames(2);

    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FALSE(arena->activeSelf());
    EXPECT_FALSE(music->activeSelf());
    EXPECT_FALSE(listener->enabled());
    EXPECT_FALSE(manager->IsStartGame);

    // One roster entry per fighter, in the order they initialised; only the player's is highlighted.
    ASSERT_EQ(roster->childCount(), 3);
    const char* pictures[] = {"hitman", "hockey", "template"};
    for (int i = 0; i < 3; ++i) {
        const auto* item = roster->child(i)->gameObject().getComponent<ka::UI_RagdollItem>();
        EXPECT_EQ(item->m_Image->spriteName(), pictures[i]) << i;
        EXPECT_EQ(item->m_PlayerBackground->enabled(), i == 0) << i;
    }
    EXPECT_EQ(player.fighter->itemAttach, roster->child(0)->gameObject().getComponent<ka::UI_RagdollItem>());

    // Without lowering the health first, the check for full health below would pass even if the
    // start event did nothing to the fighter.
    player.fighter->m_Health = 1;
    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::OnStartGame);
    EXPECT_TRUE(manager->IsStartGame);
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_TRUE(arena->activeSelf());
    EXPECT_TRUE(music->activeSelf());
    EXPECT_TRUE(listener->enabled());
    EXPECT_EQ(player.fighter->Health(), player.fighter->MaxHealth())
        << "the player's fighter was initialised";
    EXPECT_EQ(roster->childCount(), 3) << "initialising again adds no second entry";

    // The fighter is tied to its roster entry through itemAttach, whose type is more general than
    // UI_RagdollItem, hence the cast to reach the death mark.
    player.fighter->SetDeath(true);
    EXPECT_TRUE(dynamic_cast<ka::UI_RagdollItem*>(player.fighter->itemAttach.get())->m_DeathUI->activeSelf());
}

TEST_F(UI_InGameTest, StartsAtOnceWhenTheSceneSaysSo) {
    // No start event is posted in this test; the flag alone must open the match within one frame.
    makeHud(true);
    fighter("Player", true, SkinName::Hitman);
    engine.runFrames(1);
    EXPECT_TRUE(manager->IsStartGame);
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_TRUE(arena->activeSelf());
}

// The win at level 3 with two kills gives 10 * 2 + 50 = 70 experience and 15 * 2 + 2 * 3 + 60 = 96
// gold. The loss at level 5 with one kill of either kind gives 10 + 7 = 17 experience and 15 * 2 +
// 2 * 5 = 40 gold. Twice the highest level exceeds an int, so that reward is cut to the maximum.
struct ResultCase {
    const char* what;
    bool isWin;
    int level;
    int killsWithVictim;
    int killsWithoutVictim;
    int expGain;
    int goldGain;
    const char* headline;
    const char* thirdEvent;
};

// exp = 10k + 7o (+ 50 for a win); gold = 15(k + o) + 2L (+ 60 for a win) with the tuned rewards.
const ResultCase kResults[] = {
    {"a win at level 3 with two kills", true, 3, 2, 0, 70, 96, "YOU WON!", "win"},
    {"a loss at level 1 without kills", false, 1, 0, 0, 0, 2, "YOU LOSE!", "lose_game"},
    {"a loss at level 5, one kill through a kill zone", false, 5, 1, 1, 17, 40, "YOU LOSE!", "lose_game"},
    // A damaged store's level: the reward is the largest the counter holds, and so is the total.
    {"a loss at the highest level", false, std::numeric_limits<int>::max(), 0, 0, 0,
     std::numeric_limits<int>::max(), "YOU LOSE!", "lose_game"},
};

class UI_InGameResultTest : public UI_InGameTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(UI_InGameResultTest, TheEndShowsTheResultHandsOutTheRewardsAndReportsThem) {
    const ResultCase& c = GetParam();
    store(SaveKey::Level, c.level);
    // Starting from 5 keeps each case below its level's need. Otherwise opening the panel would
    // spend experience on a level, and the stored row would no longer be 5 plus the gain. The
    // largest sum is 75, at level 3, where 167.42 is needed.
    store(SaveKey::CurrentExp, 5);
    makeHud(false);
    const katest::FighterRig player = fighter("Player", true, SkinName::Hitman);
    fighter("Bot", false, SkinName::Hockey);
    engine.runFrames(1);
    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::OnStartGame);

    // The match's record, as the player's kills would have left it.
    const int kills = c.killsWithVictim + c.killsWithoutVictim;
    // No fight takes place, so the totals that kills would build up are written straight into the
    // fighter and the HUD counter. A loss without kills sets 0 gold here and still earns 2 at
    // level 1, so the part for the level is added when the match ends.
    player.fighter->m_ExpGain = 10 * c.killsWithVictim + 7 * c.killsWithoutVictim;
    player.fighter->m_GoldGain = (static_cast<float>(ka::GameConstant::GoldKill) +
                                  ka::GameConstant::GoldKillLevelMulti * static_cast<float>(c.level)) *
                                 static_cast<float>(kills);
    player.fighter->KillAmount = kills;
    hud->kill->setText(std::to_string(kills));
    // Three different numbers, so a mix-up between the counters would show in the last two events.
    manager->t_PlayerHit = 7;
    manager->t_PlayerIsHit = 4;
    manager->t_PlayerIsStun = 2;

    // No frame runs between the start event and this one, which is why the battle time is 0 and
    // the panel shows 00:00.
    ka::EventDispatcherExtension::PostEvent(manager, EventID::EndGame, ka::EventPayload(c.isWin));
    EXPECT_EQ(hud->result->text(), c.headline);
    EXPECT_EQ(stored(SaveKey::CurrentExp), 5 + c.expGain);
    EXPECT_EQ(probe->expAtActivation, 5 + c.expGain) << "the experience is stored before the panel opens";
    EXPECT_TRUE(probe->hudShownAtActivation) << "the HUD is hidden last";
    EXPECT_FALSE(hudRoot->activeSelf());
    EXPECT_EQ(panel->GainGold(), c.goldGain);
    EXPECT_EQ(stored(SaveKey::Gold), c.goldGain) << "the panel credits the gold when it opens";
    EXPECT_EQ(panel->killText->text(), std::to_string(kills));
    EXPECT_EQ(panel->BattleTimeText->text(), "00:00");

    using Json = nlohmann::ordered_json;
    const std::vector<Json> events = analytics.events();
    // Asserted before the loop indexes five events, because a shorter list would be read past its
    // end.
    ASSERT_EQ(events.size(), 5u);
    const Json result = c.isWin ? "win" : "lose";
    // Parameters are arrays of name and value pairs, so their order is compared along with their
    // values.
    const std::pair<std::string, Json> expected[] = {
        {"game_result_", Json::array({Json::array({"map", "Space"}), Json::array({"result", result}),
                                      Json::array({"battle_time", 0}), Json::array({"goldGain", c.goldGain}),
                                      Json::array({"expGain", c.expGain}), Json::array({"kill", kills})})},
        {"game_result_Space",
         Json::array({Json::array({"battle_time", 0}), Json::array({"result", result})})},
        {c.thirdEvent, Json::array({Json::array({"map", "Space"}), Json::array({"level", c.level})})},
        {"hit_count", Json::array({Json::array({"player_hit", 7}), Json::array({"player_take_hit", 4})})},
        {"stun_count", Json::array({Json::array({"player_stun", 2})})},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(events[i]["event"], expected[i].first) << i;
        EXPECT_EQ(events[i]["params"], expected[i].second) << i;
    }
}

// Test names may hold only letters, digits and underscores, so the what texts cannot serve. The
// index keeps the names distinct: Win0, Loss1, Loss2, Loss3.
INSTANTIATE_TEST_SUITE_P(Results, UI_InGameResultTest, ::testing::ValuesIn(kResults), [](const auto& info) {
    return std::string(info.param.isWin ? "Win" : "Loss") + std::to_string(info.index);
});

TEST_F(UI_InGameTest, RestartLoadsTheLobbyAndTheOldHudNeverPaysAgain) {
    // Main has to be registered before the restart, which loads it by that name.
    engine.scenes().registerScene("Main", [](Scene&) { GameObject::create("Lobby"); });
    makeHud(false);
    fighter("Player", true, SkinName::Hitman);
    engine.runFrames(1);
    hud->OnRestart();
    engine.runFrames(2);
    ASSERT_NE(engine.scenes().sceneByName("Main"), nullptr);
    EXPECT_EQ(engine.scenes().sceneByName("Space"), nullptr) << "single mode replaced the map";

    // Space has been replaced, so the fixture's pointers into it, such as hud, must not be
    // followed from here on. A win posted now would add 50 experience if the old HUD still
    // answered, and 5 would become 55.
    store(SaveKey::CurrentExp, 5);
    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::EndGame, ka::EventPayload(true));
    EXPECT_EQ(stored(SaveKey::CurrentExp), 5);
    EXPECT_TRUE(analytics.events().empty());
}

} // namespace
