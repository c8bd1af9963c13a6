/*
 * Plays short stretches of the Hockey map and checks what the player sees and hears around a
 * fight: the hurt flash and health bar, the spin's swirl, the victory banner and the first-match
 * hints. Tests cause events through the game's own calls, such as TakeDamage, UseSkill or a button
 * click, then step the engine and look at the resulting objects. Timing matters throughout, since
 * most checks come at a chosen moment after the event. What the hints remember goes through
 * LocalDatabase, which a temporary folder backs for the length of a test.
 */
#include "content/effects/HurtLook.h"
#include "content/effects/SpinSwirl.h"
#include "content/scenes/GameScenes.h"
#include "content/ui/FirstMatchHints.h"
#include "content/ui/VictoryBeat.h"
#include "core/LocalDatabase.h"
#include "core/SaveKey.h"
#include "fighter/RagdollController.h"
#include "fighter/SkillHandle.h"
#include "match/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/TempDataFolder.h"
#include "platform/ui/Button.h"
#include "ui/battle/UI_Endgame.h"
#include "ui/battle/UI_InGame.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace engine;
using ka::UI_InGame;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The Hockey map as the game builds it, its match not started unless asked.
struct Hockey {
    // Declared ahead of the engine, so it is destroyed after it and the store's folder is still
    // there while the scene is torn down.
    testing_support::TempDataFolder data;
    Engine engine;
    ka::GameManager* match = nullptr;
    UI_InGame* hud = nullptr;

    Hockey() {
        ka::content::registerGameScenes(engine.scenes());
        engine.scenes().loadScene("Hockey");
        // The match and the HUD are looked up after two frames, once the loaded scene has had time
        // to start. The search includes inactive objects, so a HUD that is still hidden is found
        // as well.
        engine.runFrames(2, kStep);
        match = ka::GameManager::Instance();
        hud = engine.findObjectOfType<ka::UI_InGame>(true);
    }
    void start() {
        // Starts through the HUD's own handler instead of calling the match directly, so whatever
        // the HUD does at the start happens here too.
        hud->OnStartGame();
        engine.runFrames(1, kStep);
    }
    ka::RagdollController& player() const { return *match->Player(); }
    // Takes the second fighter in the match's list to be a bot.
    ka::RagdollController& bot() const { return *match->GetPlayers()[1]; }
    template <typename T>
    T* find() const {
        return engine.findObjectOfType<T>(true);
    }
};

// Every renderer of the fighter with the materials it draws with.
std::vector<std::pair<const MeshRenderer*, std::vector<std::shared_ptr<Material>>>>
materialsOf(const ka::RagdollController& fighter) {
    // The snapshot holds shared pointers, so comparing two of them asks whether the very same
    // material objects are in place, and the old ones stay alive for the comparison.
    std::vector<std::pair<const MeshRenderer*, std::vector<std::shared_ptr<Material>>>> all;
    for (const MeshRenderer* renderer : fighter.gameObject().getComponentsInChildren<MeshRenderer>()) {
        all.emplace_back(renderer, renderer->sharedMaterials());
    }
    return all;
}

TEST(FightLooksTest, AStruckFighterFlashesAndShowsItsHealthForAFewSeconds) {
    Hockey hockey;
    ka::RagdollController& bot = hockey.bot();
    ka::content::HurtLook* look = bot.gameObject().getComponent<ka::content::HurtLook>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->bar(), nullptr);
    EXPECT_FALSE(look->bar()->activeSelf()) << "no bar over an unhurt fighter";
    const auto before = materialsOf(bot);

    // A quarter of full health is taken, so the bar should show a share of 0.75.
    bot.TakeDamage(bot.MaxHealth() / 4);
    hockey.engine.runFrames(1, kStep);
    EXPECT_TRUE(look->flashing());
    for (const auto& [renderer, materials] : materialsOf(bot)) {
        for (const auto& material : materials) {
            EXPECT_GT(material->emissive.r, 0.5f) << "the whole body glows";
        }
    }
    ASSERT_TRUE(look->bar()->activeSelf());
    EXPECT_NEAR(look->barShare(), 0.75f, 0.01f);
    EXPECT_GT(look->bar()->transform().position().y, bot.transform().position().y + 1.0f) << "over the head";

    // A new skin put on during the flash stays on.
    MeshRenderer* dressed = bot.gameObject().getComponentsInChildren<MeshRenderer>().front();
    const std::shared_ptr<Material> skin = Material::create(Color(0.2f, 0.4f, 0.9f, 1.0f));
    dressed->setSharedMaterial(skin);

    // Together with the frame above this is a little over 0.3 s after the hit: long enough for the
    // flash to end, while the bar has to stay up.
    hockey.engine.runFor(0.3f, kStep);
    EXPECT_FALSE(look->flashing());
    auto expected = before;
    // The dressed renderer was the front of the same child search that filled the snapshot, so its
    // entry is the first one.
    expected.front().second = {skin};
    EXPECT_TRUE(materialsOf(bot) == expected) << "the body's own materials are back, the new skin kept";
    EXPECT_TRUE(look->bar()->activeSelf());
    hockey.engine.runFor(3.0f, kStep);
    EXPECT_FALSE(look->bar()->activeSelf()) << "the bar goes a few seconds after the hit";
}

// Behind the lobby the map is loaded beside it, and the lobby, the active scene while the fighters
// start, goes when the match begins: the bars must belong to the map.
TEST(FightLooksTest, TheHealthBarsOutliveTheLobbyTheMapWasLoadedBeside) {
    testing_support::TempDataFolder data;
    Engine engine;
    ka::content::registerGameScenes(engine.scenes());
    engine.scenes().registerScene("Lobby", [](Scene&) { GameObject::create("Menus"); });
    engine.scenes().loadScene("Lobby");
    engine.runFrames(1, kStep);
    // Additive loading keeps the lobby in place; the default mode would replace it and leave
    // nothing to unload later.
    engine.scenes().loadScene("Hockey", LoadSceneMode::Additive);
    engine.runFrames(2, kStep);
    std::vector<ka::content::HurtLook*> looks = engine.findObjectsOfType<ka::content::HurtLook>(true);
    // Without this, an empty list would let the loop at the end pass with nothing checked.
    ASSERT_FALSE(looks.empty());
    // The unload is asynchronous, so frames are run before the bars are looked at.
    engine.scenes().unloadSceneAsync("Lobby");
    engine.runFrames(3, kStep);
    for (const ka::content::HurtLook* look : looks) {
        EXPECT_NE(look->bar(), nullptr) << "the bar went with the lobby";
    }
}

TEST(FightLooksTest, ASpinShowsAStreakCirclingTheFighterAndPlaysItsWhooshForTheTurnOnly) {
    Hockey hockey;
    hockey.start();
    ka::RagdollController& player = hockey.player();
    ka::content::SpinSwirl* swirl = player.gameObject().getComponentInChildren<ka::content::SpinSwirl>(true);
    ASSERT_NE(swirl, nullptr);
    ka::SkillHandle* skill = player.gameObject().getComponent<ka::SkillHandle>();
    // Mana is filled first so that a lack of it cannot keep the skill from starting.
    player.SetMana(player.MaxMana());
    skill->UseSkill();
    // Three moments are sampled after UseSkill: at 0.3 s the swirl is still hidden, at 0.8 s it is
    // turning and sounding, and at 1.8 s it is gone again.
    hockey.engine.runFor(0.3f, kStep);
    EXPECT_FALSE(swirl->gameObject().activeSelf()) << "not during the wind-up";

    hockey.engine.runFor(0.5f, kStep);
    ASSERT_TRUE(swirl->gameObject().activeSelf());
    const ParticleEmitter* streak = swirl->gameObject().getComponentInChildren<ParticleEmitter>();
    ASSERT_NE(streak, nullptr);
    EXPECT_GT(streak->particleCount(), 20) << "a trail of sparks";
    EXPECT_NE(swirl->angle(), 0.0f) << "the streak goes round";
    ASSERT_NE(swirl->sound, nullptr);
    EXPECT_TRUE(swirl->sound->isPlaying());

    hockey.engine.runFor(1.0f, kStep);
    EXPECT_FALSE(swirl->gameObject().activeSelf()) << "gone when the spin ends";
    EXPECT_FALSE(swirl->sound->isPlaying());
}

TEST(FightLooksTest, TheWinShowsAtOnceWithABannerAndConfettiBeforeTheResults) {
    Hockey hockey;
    hockey.start();
    ka::content::VictoryBeat* beat = hockey.find<ka::content::VictoryBeat>();
    ASSERT_NE(beat, nullptr);
    // A copy of the list, so the loop is not disturbed if the match changes its own list as
    // fighters fall.
    const std::vector<Ref<ka::RagdollController>> fighters = hockey.match->GetPlayers();
    for (const auto& fighter : fighters) {
        if (fighter.get() != &hockey.player()) {
            // Damage equal to full health brings a fighter down in one blow, whatever that health
            // is.
            fighter->TakeDamage(fighter->MaxHealth());
        }
    }
    hockey.engine.runFrames(2, kStep);
    ASSERT_TRUE(beat->shown());
    ASSERT_NE(beat->banner, nullptr);
    EXPECT_TRUE(beat->banner->activeInHierarchy());
    ASSERT_NE(beat->confetti(), nullptr);
    int pieces = 0;
    for (const ParticleEmitter* emitter : beat->confetti()->getComponentsInChildren<ParticleEmitter>()) {
        pieces += emitter->particleCount();
    }
    EXPECT_GT(pieces, 100);
    EXPECT_FALSE(hockey.find<ka::UI_Endgame>()->gameObject().activeSelf())
        << "the results come after the beat";
    // The second argument is the value returned when nothing is stored, so a true here must have
    // been saved.
    EXPECT_TRUE(ka::LocalDatabase::Load(ka::SaveKey::HintsDone, false)) << "the first win ends the hints";

    hockey.engine.runFor(0.5f, kStep);
    EXPECT_NEAR(beat->banner->transform().localScale().x, 1.0f, 1e-3f) << "popped to its size";
}

TEST(FightLooksTest, ALostMatchShowsNoBanner) {
    Hockey hockey;
    hockey.start();
    hockey.player().TakeDamage(hockey.player().MaxHealth());
    // A win has its banner up after two frames, so half a second without one is ample proof.
    hockey.engine.runFor(0.5f, kStep);
    EXPECT_FALSE(hockey.find<ka::content::VictoryBeat>()->shown());
}

// Most first wins come after the hints have gone by themselves: the win still ends them for good.
TEST(FightLooksTest, AWinAfterTheHintsWentByThemselvesEndsThemForGood) {
    Hockey hockey;
    hockey.start();
    ka::content::FirstMatchHints* hints = hockey.find<ka::content::FirstMatchHints>();
    ASSERT_NE(hints, nullptr);
    // Shortened after the match has begun, so that the one second below is enough for the hints to
    // time out.
    hints->showSeconds = 0.5f;
    hockey.engine.runFor(1.0f, kStep);
    ASSERT_FALSE(hints->showing());
    // Timing out hides the panel but must not store anything; otherwise the check after the win
    // would prove nothing.
    ASSERT_FALSE(ka::LocalDatabase::Load(ka::SaveKey::HintsDone, false)) << "only gone for this match";

    const std::vector<Ref<ka::RagdollController>> fighters = hockey.match->GetPlayers();
    for (const auto& fighter : fighters) {
        if (fighter.get() != &hockey.player()) {
            fighter->TakeDamage(fighter->MaxHealth());
        }
    }
    hockey.engine.runFrames(2, kStep);
    // Makes sure the match really counts as won before the stored flag is judged.
    ASSERT_TRUE(hockey.match->IsWinner(&hockey.player()));
    EXPECT_TRUE(ka::LocalDatabase::Load(ka::SaveKey::HintsDone, false));
}

TEST(FightLooksTest, TheHintsShowOnTheFirstMatchesUntilDismissed) {
    {
        Hockey hockey;
        hockey.start();
        ka::content::FirstMatchHints* hints = hockey.find<ka::content::FirstMatchHints>();
        ASSERT_NE(hints, nullptr);
        EXPECT_TRUE(hints->showing());
        hockey.engine.runFor(1.0f, kStep);
        EXPECT_GT(hockey.player().transform().position().y, 0.5f) << "the game runs on under them";
        EXPECT_TRUE(hints->showing());
        Button* gotIt = hints->panel->transform().find("HintsGotIt")->gameObject().getComponent<Button>();
        // The click's own result is asserted, so a button that does not take the press stops the
        // test here instead of at a later check.
        ASSERT_TRUE(gotIt->click());
        EXPECT_FALSE(hints->showing());
        EXPECT_TRUE(ka::LocalDatabase::Load(ka::SaveKey::HintsDone, false));

        // The next match, from the same store.
        hockey.engine.scenes().loadScene("Hockey");
        hockey.engine.runFrames(2, kStep);
        // The HUD pointer kept in the fixture dates from the first load, so the new one is
        // searched for here instead of calling start().
        hockey.engine.findObjectOfType<UI_InGame>(true)->OnStartGame();
        hockey.engine.runFrames(1, kStep);
        EXPECT_FALSE(hockey.find<ka::content::FirstMatchHints>()->showing()) << "dismissed for good";
    }
}

} // namespace
