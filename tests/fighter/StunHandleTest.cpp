/*
 * These tests feed timed hits to a fighter and check when they add up to a stun, what the stun
 * blocks and what it shows. Small hits are counted in a window of 5 s and the third one stuns,
 * while a large amount stuns at once. A stun of 1 s is followed by 3 s of grace in which no new
 * stun starts. The table covers the counting for a player; the other tests follow a bot through
 * the phases, the effects and a bad duration.
 */
#include "fighter/StunHandle.h"

#include "FighterRig.h"
#include "audio/SoundManager.h"
#include "core/PoolableObject.h"
#include "core/PoolingManager.h"
#include "match/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using namespace engine;
using ka::GameManager;
using katest::FighterRig;
using katest::makeFighter;

namespace {

// Advances game time to `seconds` in frames of at most a quarter second (exact in binary, so hit times
// land where the table says).
void advanceTo(Engine& engine, double seconds) {
    // The small slack keeps rounding from adding one more, almost empty frame. Going from 0 to 4.9
    // takes nineteen steps of 0.25 and one of 0.15.
    while (Time::timeAsDouble() + 1e-9 < seconds) {
        engine.tick(static_cast<float>(std::min(0.25, seconds - Time::timeAsDouble())));
    }
}

struct Hit {
    double time;
    int amount;
};

// The hits must be in rising time order, since the clock only moves forward. The two numbers are
// the player's stun total and the hit count left after the last hit.
struct StunCase {
    const char* what;
    std::vector<Hit> hits;
    int stuns;
    int countAfter;
};

// GoogleTest finds this overload by the argument's type and prints the description instead of raw
// bytes when a case fails.
void PrintTo(const StunCase& c, std::ostream* out) {
    *out << c.what;
}

class StunWindowTest : public ::testing::TestWithParam<StunCase> {
protected:
    StunWindowTest() { katest::makeGround(); }

    FighterRig stunnable(bool isPlayer) {
        return makeFighter(isPlayer ? "Player" : "Bot", isPlayer, {0, 0.5f, 0},
                           [](FighterRig& rig) { rig.stun->m_StunDuration = 1.0f; });
    }

    testing_support::TempDataFolder folder;
    Engine engine;
};

// A stun lasts 1 s and is followed by the default grace time of 3 s.
TEST_P(StunWindowTest, CountsHitsInOneWindow) {
    const StunCase& c = GetParam();
    FighterRig player = stunnable(true);
    for (const Hit& hit : c.hits) {
        advanceTo(engine, hit.time);
        player.fighter->StunHit(hit.amount);
    }
    EXPECT_EQ(GameManager::Instance()->t_PlayerIsStun, c.stuns) << "counted once per stun started";
    EXPECT_EQ(player.stun->attackCount, c.countAfter);
}

// The window includes its end: a third hit at 5 s still stuns, one at 5.25 s opens a new window
// with a count of 1. A stun at 0 lasts until 1 and its grace until 4, so the large hit at 2 does
// nothing and the one at 4.5 stuns again. Hits in grace are still counted: three of them clear the
// count without a stun, and one at 3.5 followed by one at 4.5 leaves 2.
INSTANTIATE_TEST_SUITE_P(
    Hits, StunWindowTest,
    ::testing::Values(
        StunCase{"three hits within 5 s", {{0, 1}, {1, 1}, {2, 1}}, 1, 0},
        StunCase{"a new window after 5 s", {{0, 1}, {1, 1}, {6, 1}}, 0, 1},
        StunCase{"the third at 4.9 s", {{0, 1}, {1, 1}, {4.9, 1}}, 1, 0},
        StunCase{"the third at exactly 5 s", {{0, 1}, {1, 1}, {5, 1}}, 1, 0},
        StunCase{"the third just after the window", {{0, 1}, {1, 1}, {5.25, 1}}, 0, 1},
        StunCase{"hits while stunned are ignored", {{0, 10000}, {0.5, 1}, {0.75, 1}}, 1, 0},
        StunCase{"a jump pad in grace, then after it", {{0, 10000}, {2, 10000}, {4.5, 10000}}, 2, 0},
        StunCase{"three hits in grace reset the count", {{0, 10000}, {1.5, 1}, {2, 1}, {2.5, 1}}, 1, 0},
        StunCase{
            "the first hit after grace counts 1", {{0, 10000}, {1.5, 1}, {2, 1}, {2.5, 1}, {4.5, 1}}, 1, 1},
        StunCase{"a window opened in grace goes on after it", {{0, 10000}, {3.5, 1}, {4.5, 1}}, 1, 2}));

TEST_F(StunWindowTest, AStunFreezesLimpThenGivesGraceThenIsReady) {
    FighterRig bot = stunnable(false);
    // Starting at 1 s puts the end of the stun at 2 s and the end of the grace at 5 s. The checks
    // at 2.25, 4.75 and 5.5 lie on either side of those limits.
    advanceTo(engine, 1.0);
    bot.fighter->StunHit(1000);
    EXPECT_TRUE(bot.fighter->IsStuning());
    EXPECT_FALSE(bot.fighter->IsCanControl());
    EXPECT_EQ(GameManager::Instance()->t_PlayerIsStun, 0) << "bots' stuns are not counted";

    advanceTo(engine, 2.25);
    EXPECT_FALSE(bot.fighter->IsStuning());
    EXPECT_TRUE(bot.fighter->IsNonStun());
    EXPECT_TRUE(bot.fighter->IsCanControl()) << "the stun's own freeze gives movement back";
    advanceTo(engine, 4.75);
    EXPECT_TRUE(bot.fighter->IsNonStun());
    advanceTo(engine, 5.5);
    EXPECT_FALSE(bot.fighter->IsNonStun());
}

TEST_F(StunWindowTest, AStunShowsTheBurstTheAttachedEffectAndTheSound) {
    auto* pools = GameObject::create("Pools")->addComponent<ka::Core::PoolingManager>();
    auto* sounds = GameObject::create("Sounds")->addComponent<ka::SoundManager>();
    GameObject* burst = GameObject::create("Burst");
    GameObject* stars = GameObject::create("Stars");
    GameObject* whoop = GameObject::create("Whoop");
    // The templates are switched off, so an active object found later must be a copy and not the
    // template itself.
    for (GameObject* made : {burst, stars, whoop}) {
        made->setActive(false);
    }
    // An angle of its own shows that the copy keeps the template's rotation after it is attached
    // to the head.
    stars->transform().setRotation(eulerDegrees(0, 45, 0));
    GameObject* head = nullptr;
    FighterRig bot = makeFighter("Bot", false, {2, 0.5f, 0}, [&](FighterRig& rig) {
        rig.sound->m_SoundManager = sounds;
        head = GameObject::create("Head", &rig.object->transform());
        head->transform().setLocalPosition({0, 1.5f, 0});
        rig.stun->m_StunExplsotionEffect.Template = burst;
        rig.stun->m_StunEffect.Template = stars;
        rig.stun->m_VfxParent = &head->transform();
        rig.sound->stunSound.Template = whoop;
    });
    bot.fighter->StunHit(1000);

    const auto copiesOf = [&](const GameObject* original) {
        std::vector<GameObject*> found;
        for (auto* copy : engine.findObjectsOfType<ka::Core::PoolableObject>()) {
            // Copies are matched by the start of their name, so no template's name may begin with
            // another's, or their copies would be counted together.
            if (copy->gameObject().name().starts_with(original->name()) && copy->gameObject().activeSelf()) {
                found.push_back(&copy->gameObject());
            }
        }
        return found;
    };
    ASSERT_EQ(copiesOf(burst).size(), 1u);
    EXPECT_EQ(copiesOf(burst)[0]->transform().position(), Vec3(2, 0.5f, 0));
    ASSERT_EQ(copiesOf(stars).size(), 1u);
    EXPECT_EQ(copiesOf(stars)[0]->transform().parent(), &head->transform());
    EXPECT_LT(angleBetween(copiesOf(stars)[0]->transform().rotation(), eulerDegrees(0, 45, 0)), 0.01f);
    EXPECT_EQ(copiesOf(whoop).size(), 1u);
    (void)pools;
}

TEST_F(StunWindowTest, ANonPositiveDurationIsRefusedLoudlyInsteadOfStunningForever) {
    FighterRig bot =
        makeFighter("Bot", false, {0, 0.5f, 0}, [](FighterRig& rig) { rig.stun->m_StunDuration = 0; });
    // Capturing starts after the fighter is built, so the single line expected below can only come
    // from the hit.
    LogCapture log;
    bot.fighter->StunHit(1000);
    EXPECT_FALSE(bot.fighter->IsStuning());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().front().level, LogLevel::Error);
}

} // namespace
