/*
 * Tests how the registry makes pools, finds them by id and takes copies back after a delay in game
 * time. The fixture hangs a callback on the template that notes each returned copy and its time,
 * and the timing tests compare those notes with the frames they expect. Requests by template share
 * one pool, keyed by the template's instance id, and the settings from its first request stay in
 * force. The remaining tests cover failed lookups, placement, and the pools that a startup
 * component builds from its configuration.
 */
#include "core/PoolTestScene.h"
#include "core/PoolingStartup.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace engine;
using ka::Core::ObjectPool;
using ka::Core::PoolableObject;
using ka::Core::PoolingManager;

namespace {

// With an infinite delay the pool queues no returns of its own, which leaves the queue to the
// moments a test sets itself.
constexpr float kNever = std::numeric_limits<float>::infinity();

class PoolingManagerTest : public ::testing::Test, protected katest::PoolTestScene {
protected:
    // The scene base is built first, so the template already exists here; no pool does yet, so
    // copies made later carry the callback.
    PoolingManagerTest() {
        // Records the game time and order of every return.
        spark->addComponent<PoolableObject>()->OnReleasedEvent.push_back([this](PoolableObject& copy) {
            returns.push_back(&copy);
            returnTimes.push_back(Time::time());
        });
    }
    // Frames of a quarter second (exact in binary) up to game time `seconds`.
    void runUntil(float seconds) {
        // A target that is a multiple of a quarter is met exactly, and one already reached runs no
        // frame.
        while (Time::time() < seconds) {
            engine.tick(0.25f);
        }
    }
    // Entries at the same index in the two lists describe the same return.
    std::vector<PoolableObject*> returns;
    std::vector<float> returnTimes;
};

// The comparison is strict. A copy taken at 10.0 with a delay of 1 is due at 11.0, and the frame
// at exactly 11.0 leaves it out, so it returns at 11.25.
TEST_F(PoolingManagerTest, CopyReturnsInTheFirstFrameAfterItsMoment) {
    runUntil(10.0f);
    PoolableObject* copy = manager->GetObject(spark, {}, identityQuat(), nullptr, 1.0f);
    runUntil(11.0f);
    EXPECT_TRUE(copy->gameObject().activeSelf()) << "due at 11.0, not yet past it";
    engine.tick(0.25f);
    EXPECT_FALSE(copy->gameObject().activeSelf());
    EXPECT_EQ(returnTimes, (std::vector<float>{11.25f}));
}

TEST_F(PoolingManagerTest, CopiesTakenInOneFrameGetDistinctMoments) {
    runUntil(10.0f);
    manager->GetObject(spark, {}, identityQuat(), nullptr, 1.0f);
    manager->GetObject(spark, {}, identityQuat(), nullptr, 1.0f);
    EXPECT_EQ(manager->QueuedReleaseCount(), 2);
    // Fine steps locate each return closely, and the limit of 12.0 ends the loop if one never
    // comes.
    while (returns.size() < 2 && Time::time() < 12.0f) {
        engine.tick(0.01f);
    }
    ASSERT_EQ(returnTimes.size(), 2u);
    // Steps of 0.01 are not exact in binary and their rounding adds up, hence the tolerance.
    EXPECT_NEAR(returnTimes[0], 11.01f, 1e-3f);
    // Both copies asked for 11.0. Returning one per frame would alone bring the second back at
    // about 11.02, so a time past 11.05 shows that its moment itself was moved later.
    EXPECT_GT(returnTimes[1], 11.05f);
    EXPECT_LE(returnTimes[1], 11.51f);
}

TEST_F(PoolingManagerTest, DueCopiesReturnOnePerFrameEarliestFirst) {
    ObjectPool& pool = manager->CreatePool(spark, 3, 3, false, "p", kNever);
    PoolableObject* a = pool.GetObject();
    PoolableObject* b = pool.GetObject();
    PoolableObject* c = pool.GetObject();
    runUntil(10.0f);
    // Queued out of order, with moments a millisecond apart: 11.0 for a, 11.002 for b and 11.001
    // for c. All three have passed by the frame at 11.25.
    manager->QueueObjectRelease(a, 1.0f);
    manager->QueueObjectRelease(b, 1.002f);
    manager->QueueObjectRelease(c, 1.001f);
    runUntil(11.0f);
    EXPECT_TRUE(returns.empty());
    // One copy goes back in each frame even though all are due in the first, so the returns spread
    // over 11.25, 11.5 and 11.75.
    engine.runFrames(3, 0.25f);
    EXPECT_EQ(returns, (std::vector<PoolableObject*>{a, c, b}));
    EXPECT_EQ(returnTimes, (std::vector<float>{11.25f, 11.5f, 11.75f}));
}

TEST_F(PoolingManagerTest, ACopyHandedBackByHandIsNotReturnedAgainByItsOldMoment) {
    runUntil(10.0f);
    PoolableObject* copy = manager->GetObject(spark, {}, identityQuat(), nullptr, 4.0f);
    runUntil(11.0f);
    ASSERT_TRUE(manager->ReleaseObject(copy));
    EXPECT_EQ(manager->QueuedReleaseCount(), 0) << "its queued return went with it";

    // The second use starts at 12.0 and is due at 16.0. Had the first use's return stayed queued
    // for 14.0, the frame at 14.25 would have taken the copy from its second user.
    runUntil(12.0f);
    PoolableObject* again = manager->GetObject(spark, {}, identityQuat(), nullptr, 4.0f);
    ASSERT_EQ(again, copy) << "the copy returned last is handed out first";
    runUntil(15.0f);
    EXPECT_TRUE(again->gameObject().activeSelf()) << "the first use's moment (14.0) left it alone";
    runUntil(16.5f);
    EXPECT_FALSE(again->gameObject().activeSelf()) << "returned at its own moment (16.0)";
    EXPECT_EQ(returnTimes, (std::vector<float>{11.0f, 16.25f}));
}

TEST_F(PoolingManagerTest, MomentThatNeverComesQueuesNothing) {
    PoolableObject* copy = manager->GetObject(spark, {}, identityQuat());
    manager->QueueObjectRelease(copy, kNever);
    // NaN compares false with every number, so such a moment could never be found due and would
    // have no proper place in an ordered queue.
    manager->QueueObjectRelease(copy, std::nanf(""));
    EXPECT_EQ(manager->QueuedReleaseCount(), 0);
}

TEST_F(PoolingManagerTest, ReleaseNeedsAKnownPool) {
    LogCapture log;
    auto* stray = GameObject::create("Stray")->addComponent<PoolableObject>();
    // No pool has this id. The stamp is what leads a copy back to its pool, so the return fails
    // and the log names the missing key.
    stray->Init("999");
    EXPECT_FALSE(manager->ReleaseObject(stray));
    EXPECT_TRUE(log.contains(LogLevel::Info, "key not found: 999"));
    EXPECT_FALSE(manager->ReleaseObject(nullptr));
}

TEST_F(PoolingManagerTest, TemplateAlwaysMapsToTheSamePool) {
    manager->GetObject(spark, {}, identityQuat());
    manager->GetObject(spark, {}, identityQuat(), nullptr, 1.0f);
    EXPECT_EQ(manager->PoolCount(), 1);
    // A pool made from a template alone has the instance id in decimal as its id, and default
    // sizes of 10 and 30.
    ObjectPool* pool = manager->FindPool(std::to_string(spark->instanceId()));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->MinSize(), 10);
    EXPECT_EQ(pool->MaxSize(), 30);
    EXPECT_EQ(manager->QueuedReleaseCount(), 0) << "the first call's pool never auto-releases";

    // Reaches the existing pool through its id, so the sizes and delay passed here have no effect.
    ObjectPool& again = manager->CreatePool(spark, 1, 2, false, pool->Id(), 3.0f);
    EXPECT_EQ(&again, pool);
    EXPECT_EQ(again.MaxSize(), 30) << "an existing pool keeps its settings";
}

TEST_F(PoolingManagerTest, NullTemplateOrUnknownIdGivesNoneAndMakesNoPool) {
    // Several overloads are tried because a lookup that made a pool in passing would show in the
    // final count.
    EXPECT_EQ(manager->GetObject(nullptr, {}, identityQuat()), nullptr);
    EXPECT_EQ(manager->GetObject(nullptr, {}, identityQuat(), nullptr, 1.0f), nullptr);
    EXPECT_EQ(manager->GetObject("unknown"), nullptr);
    EXPECT_EQ(manager->GetObject("unknown", {}, identityQuat()), nullptr);
    EXPECT_EQ(manager->GetObject("unknown", {}, identityQuat(), &spark->transform()), nullptr);
    EXPECT_EQ(manager->PoolCount(), 0);
}

TEST_F(PoolingManagerTest, PoolByIdPlacesAndReparents) {
    manager->CreatePool(spark, 1, 2, false, "sparks", kNever);
    Transform& holder = GameObject::create("Holder")->transform();
    PoolableObject* placed = manager->GetObject("sparks", {0.0f, 5.0f, 0.0f}, identityQuat(), &holder);
    EXPECT_EQ(placed->transform().parent(), &holder);
    EXPECT_EQ(placed->transform().position(), Vec3(0.0f, 5.0f, 0.0f));
    // The first copy is still out, so the single stocked copy cannot serve this request and a
    // second is made. With no parent named, it stays under the registry.
    PoolableObject* unmoved = manager->GetObject("sparks");
    EXPECT_EQ(unmoved->transform().parent(), &manager->transform());
}

TEST_F(PoolingManagerTest, StartupPoolsFollowTheirConfiguration) {
    GameObject* beep = GameObject::create("Beep");
    GameObject* skipped = GameObject::create("Skipped");
    auto* startup = GameObject::create("Startup");
    // The component builds its pools as soon as it is active, so the object stays inactive until
    // the lists are filled. Added to an active object, it would run with empty ones.
    startup->setActive(false);
    auto* configuration = startup->addComponent<ka::Core::PoolingStartup>();
    // Three entries make two pools, because a minimum of 0 skips its entry whatever the maximum
    // says.
    configuration->startupEffects = {{spark, 3, 4, true, 2.0f}, {skipped, 0, 4, true, kNever}};
    configuration->startupSoundEffects = {{beep, 1, 1, false, kNever}};
    startup->setActive(true);

    EXPECT_EQ(manager->PoolCount(), 2);
    ObjectPool* sparks = manager->FindPool(PoolingManager::PoolIdOf(*spark));
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->AvailableCount(), 3);
    EXPECT_EQ(sparks->MaxSize(), 4);
    EXPECT_NE(manager->FindPool(PoolingManager::PoolIdOf(*beep)), nullptr);
    EXPECT_EQ(manager->FindPool(PoolingManager::PoolIdOf(*skipped)), nullptr) << "MinSize 0 makes no pool";

    // The request names no delay, so the queued return can come only from the 2 seconds in the
    // configuration.
    manager->GetObject(PoolingManager::PoolIdOf(*spark));
    EXPECT_EQ(manager->QueuedReleaseCount(), 1) << "the configured delay applies";
}

// Does without the fixture, whose scene would supply the registry. The capture opens before the
// component is added, since adding it is what logs the message.
TEST(PoolingStartupTest, WithoutARegistryItReportsAndMakesNothing) {
    Engine engine;
    LogCapture log;
    GameObject::create("Startup")->addComponent<ka::Core::PoolingStartup>();
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "PoolingStartup found no PoolingManager in the scene; no pools were created"));
}

} // namespace
