/*
 * Drives the battle HUD through a running engine, with events and clicks in place of a player. The
 * first test builds the HUD in a bare scene and follows a match from start to result and restart.
 * The other two load a full map and compare the skins that the fighters wear with the portraits in
 * their roster items. Stored settings are written before a scene is loaded, and frames are run
 * after loading so that the objects can set themselves up before they are inspected.
 */
#include "content/ui/BattleHud.h"

#include "content/scenes/GameScenes.h"
#include "content/ui/SkinCatalogue.h"
#include "core/EventDispatcherExtension.h"
#include "core/LocalDatabase.h"
#include "fighter/ChangeSkin.h"
#include "fighter/FighterRig.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiHitTest.h"
#include "ui/battle/UI_InGame.h"
#include "ui/battle/UI_RagdollItem.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

using namespace engine;
using ka::EventID;
using ka::EventPayload;
using ka::UI_InGame;

namespace {

// Brightness of a colour with the Rec. 709 weights, which add up to 1, so white gives 1 and black
// 0. Alpha is ignored.
float luminance(const Vec4& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Finds a part of the HUD by its object name, and gives null when there is no such object. The
// callers use the result without a check, so renaming a part in the HUD means changing it here as
// well.
RectTransform* part(const UI_InGame* hud, const char* name) {
    Transform* found = hud->transform().find(name);
    return found != nullptr ? found->gameObject().getComponent<RectTransform>() : nullptr;
}

TEST(BattleHudTest, AMatchPlaysThroughTheBuiltHud) {
    // Declared before the engine so that it is destroyed after it: the folder outlives whatever
    // the engine does while shutting down.
    testing_support::TempDataFolder data;
    Engine engine;
    // The safe area leaves out 120 pixels on the left and on the right of a 2400 pixel wide
    // screen, so a part placed at the very edge would fail the check below.
    const UiRect safe{{120.0f, 0.0f}, {2280.0f, 1080.0f}};
    Screen::current().setMetrics(ScreenMetrics::withSafeArea({2400.0f, 1080.0f}, safe));
    engine.scenes().registerScene("Main", [](Scene&) { GameObject::create("Lobby"); });
    engine.scenes().createScene("Space");
    GameObject* camera = GameObject::create("Camera");
    camera->setTag("MainCamera");
    camera->addComponent<AudioListener>();
    GameObject::create("GameManager")->addComponent<ka::GameManager>();
    // The HUD is built before the fighters exist; after one frame its roster must still have an
    // entry for both of them.
    UI_InGame* hud = ka::content::BattleHud::build(nullptr);
    katest::makeFighter("Player", true);
    katest::makeFighter("Bot", false);
    engine.runFrames(1);

    ASSERT_NE(hud->m_Canvas, nullptr);
    EXPECT_FALSE(hud->m_Canvas->activeSelf()) << "hidden until the match starts";
    ASSERT_EQ(hud->m_ListRagdollParent->childCount(), 2);
    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::OnStartGame);
    ASSERT_TRUE(hud->m_Canvas->activeSelf());
    engine.runFrames(1); // the skill button, shown just now, listens from its first frame on

    const UiRect first =
        hud->m_ListRagdollParent->child(0)->gameObject().getComponent<RectTransform>()->screenRect();
    const UiRect second =
        hud->m_ListRagdollParent->child(1)->gameObject().getComponent<RectTransform>()->screenRect();
    EXPECT_LT(first.max.x, second.min.x) << "roster entries stand side by side";
    for (const char* name : {"Roster", "KillCounter", "SkillButton"}) {
        // Cutting a rectangle with the safe area leaves it unchanged only if it lies wholly
        // inside.
        const UiRect rect = part(hud, name)->screenRect();
        EXPECT_EQ(rect.intersect(safe), rect) << name << " lies inside the safe area";
    }

    int skillClicks = 0;
    ka::EventDispatcherExtension::RegisterListener(
        nullptr, EventID::SkillClick,
        ka::EventListener([&](Component*, const EventPayload&) { ++skillClicks; }));
    // Kept for later: the same point must find nothing once the results are shown.
    const Vec2 skillPoint = part(hud, "SkillButton")->screenRect().center();
    EXPECT_TRUE(UiHitTest::clickAt(skillPoint));
    EXPECT_EQ(skillClicks, 1);

    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::ManaChange, EventPayload(25.0f),
                                            EventPayload(100.0f));
    // The cover shows the mana still missing: 1 - 25 / 100 = 0.75. That value is exact in binary,
    // so EQ is enough.
    EXPECT_EQ(part(hud, "CoolDown")->gameObject().getComponent<Image>()->fillAmount(), 0.75f);
    // The payload is the number of kills so far, not an increment. The results must repeat the
    // same 2 further down.
    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::OnPlayerKill, EventPayload(2));
    EXPECT_EQ(hud->kill->text(), "2");

    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::EndGame, EventPayload(true));
    EXPECT_EQ(hud->result->text(), "YOU WON!");
    // An empty experience bar still shows where it runs: its track stands out from the backdrop.
    const Image* track = part(hud, "LevelBar")->gameObject().getComponent<Image>();
    const Image* backdrop = part(hud, "Results")->gameObject().getComponent<Image>();
    // Makes sure that the object whose colour is measured is the bar the results screen really
    // uses; otherwise the checks below could pass on an unrelated image.
    ASSERT_EQ(hud->m_EndgameUI->levelBar.get(), track->getComponent<Slider>());
    // Luminance leaves alpha out, so comparing the colours says something about the screen only if
    // the track is opaque.
    EXPECT_EQ(track->color.a, 1.0f);
    EXPECT_GT(luminance(track->color) - luminance(backdrop->color), 0.1f);
    EXPECT_NE(hud->m_EndgameUI->levelBar->fillImage->color, track->color);
    EXPECT_TRUE(hud->m_EndgameUI->gameObject().activeInHierarchy());
    EXPECT_EQ(hud->m_EndgameUI->killText->text(), "2");
    EXPECT_EQ(UiHitTest::findAt(skillPoint), nullptr) << "the results cover the finished match";

    EXPECT_TRUE(UiHitTest::clickAt(part(hud, "RestartButton")->screenRect().center()));
    // The click asks for the scene change, and these frames give the engine time to load Main and
    // drop Space.
    engine.runFrames(2);
    EXPECT_NE(engine.scenes().sceneByName("Main"), nullptr);
    EXPECT_EQ(engine.scenes().sceneByName("Space"), nullptr);
}

TEST(BattleHudTest, EveryRosterItemShowsThePortraitOfTheSkinItsFighterWears) {
    testing_support::TempDataFolder data;
    Engine engine;
    // Stored before the scene is loaded, since the player's skin is taken from the saved value
    // during set-up.
    ka::LocalDatabase::Save(toString(ka::SaveKey::SkinEquiped), static_cast<int>(ka::SkinName::Hitman));
    ka::content::registerGameScenes(engine.scenes());
    engine.scenes().loadScene("Hockey");
    engine.runFrames(2);

    const ka::SkinItemInfoRef catalogue = ka::content::SkinCatalogue::skins();
    // The enum value serves as the index into the catalogue, so the catalogue must list its skins
    // in the order of SkinName.
    const auto pictureOf = [&catalogue](ka::SkinName skin) {
        return catalogue->Skins[static_cast<std::size_t>(skin)].Image;
    };
    const auto fighters = ka::GameManager::Instance()->GetPlayers();
    ASSERT_GE(fighters.size(), 2u);
    int highlighted = 0;
    for (const auto& fighter : fighters) {
        // A fighter refers to its roster item through a more general type. The cast gives null if
        // the item is missing or of another kind, and the ASSERT stops before it is used.
        const auto* item = dynamic_cast<const ka::UI_RagdollItem*>(fighter->itemAttach.get());
        ASSERT_NE(item, nullptr);
        const ka::SkinName worn = fighter->GetChangeSkin()->CurrentSkin();
        EXPECT_EQ(item->m_Image->sprite, pictureOf(worn)) << fighter->gameObject().name();
        if (fighter->IsPlayer()) {
            EXPECT_EQ(worn, ka::SkinName::Hitman) << "the player wears the stored skin";
        }
        // Counted over all fighters and compared with 1 afterwards, so a missing highlight fails
        // as well as a second one.
        highlighted += item->m_PlayerBackground->enabled() ? 1 : 0;
    }
    EXPECT_EQ(highlighted, 1) << "only the player's own item";
}

TEST(BattleHudTest, EveryFighterOfAMatchWearsItsOwnSkinAndTheRosterFollowsAChange) {
    testing_support::TempDataFolder data;
    Engine engine;
    ka::LocalDatabase::Save(toString(ka::SaveKey::SkinEquiped), static_cast<int>(ka::SkinName::Luffy));
    ka::content::registerGameScenes(engine.scenes());
    engine.scenes().loadScene("Hockey");
    engine.runFrames(2);

    const ka::SkinItemInfoRef catalogue = ka::content::SkinCatalogue::skins();
    const auto fighters = ka::GameManager::Instance()->GetPlayers();
    ASSERT_EQ(fighters.size(), 6u) << "fewer fighters than skins";
    // Reads the current skins anew on each call, so it can be used before and after the change. A
    // set drops duplicates: if two of the six fighters looked alike, its size would be 5.
    const auto wornSkins = [&fighters] {
        std::set<ka::SkinName> worn;
        for (const auto& fighter : fighters) {
            worn.insert(fighter->GetChangeSkin()->CurrentSkin());
        }
        return worn;
    };
    EXPECT_EQ(wornSkins().size(), fighters.size()) << "no two fighters look alike";

    // In the lobby, with the map already loaded, the shop puts a bot's skin on the player.
    const ka::RagdollController* bot = fighters.back().get();
    // Copied before the event, because the bot gives this skin up while the event is handled. The
    // test counts on the last fighter being a bot, not the player.
    const ka::SkinName taken = bot->GetChangeSkin()->CurrentSkin();
    ka::EventDispatcherExtension::PostEvent(nullptr, EventID::OnChangeSkin, EventPayload(taken));
    // No frame is run after the event, so the player, the bot and the portraits must all have
    // changed by the time PostEvent returns.
    EXPECT_EQ(ka::GameManager::Instance()->Player()->GetChangeSkin()->CurrentSkin(), taken);
    EXPECT_EQ(wornSkins().size(), fighters.size()) << "the bot changed into a skin nobody wears";
    for (const auto& fighter : fighters) {
        const auto* item = dynamic_cast<const ka::UI_RagdollItem*>(fighter->itemAttach.get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_Image->sprite,
                  catalogue->Skins[static_cast<std::size_t>(fighter->GetChangeSkin()->CurrentSkin())].Image)
            << fighter->gameObject().name() << "'s portrait shows what it wears";
    }
}

} // namespace
