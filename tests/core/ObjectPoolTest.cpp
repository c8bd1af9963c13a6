/*
 * Exercises one object pool at a time, through its own calls and through the registry that creates
 * it. A test makes a pool with chosen minimum and maximum sizes, takes copies, hands them back,
 * and then compares the pool's counters with the state of the copies: active flag, parent and pool
 * id. Returns can come from the test or from a queue that runs on game time, so an infinite delay
 * is used wherever timed returns would disturb the counts. Shrinking also depends on game time,
 * which moves only when the test runs the engine.
 */
#include "core/ObjectPool.h"

#include "core/PoolTestScene.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>
#include <limits>

using namespace engine;
using ka::Core::ObjectPool;
using ka::Core::PoolableObject;

namespace {

// Release delay for copies that must stay out until a test hands them back. An infinite delay
// queues no return, so running the clock cannot change the counts.
constexpr float kNever = std::numeric_limits<float>::infinity();

// The scene's engine, registry and template are inherited, so test bodies use them by bare name.
// The fixture is built anew for each test, and no pool carries over.
class ObjectPoolTest : public ::testing::Test, protected katest::PoolTestScene {};

// A maximum below the minimum is raised to it: 5 and 3 give a pool of 5, all made at creation and
// waiting inactive.
TEST_F(ObjectPoolTest, MaximumIsNeverBelowTheMinimumAndTheStockIsInactive) {
    ObjectPool& pool = manager->CreatePool(spark, 5, 3, true, "p", kNever);
    EXPECT_EQ(pool.MaxSize(), 5);
    EXPECT_EQ(pool.CurrentSize(), 5);
    EXPECT_EQ(pool.AvailableCount(), 5);
    ASSERT_EQ(stock().size(), 5u);
    for (PoolableObject* copy : stock()) {
        EXPECT_FALSE(copy->gameObject().activeSelf());
        EXPECT_EQ(copy->PoolId(), "p");
    }
    EXPECT_EQ(spark->getComponent<PoolableObject>(), nullptr) << "the caller's template is never handed out";

    // A negative minimum counts as zero, so nothing is stocked. Four requests then make two copies
    // and reuse them, which leaves the size at the maximum of 2.
    ObjectPool& negative = manager->CreatePool(spark, -3, 2, true, "negative", kNever);
    EXPECT_EQ(negative.CurrentSize(), 0);
    for (int i = 0; i < 4; ++i) {
        negative.GetObject();
    }
    EXPECT_EQ(negative.CurrentSize(), 2) << "never more copies than the maximum";
}

// Call the two stocked copies A and B. The requests give B, A and a new copy C, which fills the
// pool; reuse then takes the front of the list (B), the back (C) and the front again (B). A sits
// in the middle and is not picked.
TEST_F(ObjectPoolTest, ExhaustedPoolAlternatesBetweenTheEndsOfTheInUseList) {
    ObjectPool& pool = manager->CreatePool(spark, 2, 3, false, "p", kNever);
    const auto made = stock();
    std::vector<PoolableObject*> taken;
    for (int i = 0; i < 6; ++i) {
        taken.push_back(pool.GetObject());
        ASSERT_NE(taken.back(), nullptr);
    }
    EXPECT_EQ(taken[0], made[1]) << "the last stock copy goes first";
    EXPECT_EQ(taken[1], made[0]);
    EXPECT_NE(taken[2], made[0]);
    EXPECT_NE(taken[2], made[1]);
    EXPECT_EQ(taken[3], taken[0]);
    EXPECT_EQ(taken[4], taken[2]);
    EXPECT_EQ(taken[5], taken[0]);
    // Six requests were served by three copies, and a copy handed out again is not counted twice
    // as in use.
    EXPECT_EQ(pool.CurrentSize(), 3);
    EXPECT_EQ(pool.InUseCount(), 3);
}

TEST_F(ObjectPoolTest, UseCallbacksRunOnTheActiveCopyBeforeItIsPlaced) {
    // Starts at a value that is neither the origin nor the final place, so the later check for the
    // origin also proves that the callback ran.
    Vec3 seenPosition{-1.0f};
    bool seenActive = false;
    int released = 0;
    // The callbacks go on the template before the first request, because that request makes the
    // pool and its copies carry what is configured here.
    auto* configured = spark->addComponent<PoolableObject>();
    configured->OnUseEvent.push_back([&](PoolableObject& copy) {
        seenActive = copy.gameObject().activeSelf();
        seenPosition = copy.transform().position();
    });
    configured->OnReleasedEvent.push_back([&](PoolableObject&) { released++; });
    Transform& holder = GameObject::create("Fighter")->transform();
    // Away from the origin on purpose: a requested position read as relative to the holder would
    // put the copy at x = 11 in the world instead of 1.
    holder.setPosition({10.0f, 0.0f, 0.0f});

    PoolableObject* copy = manager->GetObject(spark, {1.0f, 2.0f, 3.0f}, identityQuat(), &holder, kNever);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(seenActive);
    EXPECT_EQ(seenPosition, Vec3(0.0f));
    EXPECT_EQ(copy->transform().parent(), &holder);
    EXPECT_EQ(copy->transform().position(), Vec3(1.0f, 2.0f, 3.0f));

    EXPECT_TRUE(manager->ReleaseObject(copy));
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(copy->gameObject().activeSelf());
    EXPECT_EQ(copy->transform().parent(), &manager->transform());
}

TEST_F(ObjectPoolTest, FailuresAreLoggedAndChangeNothing) {
    LogCapture log;
    ObjectPool& own = manager->CreatePool(spark, 1, 1, false, "own", kNever);
    GameObject* other = GameObject::create("Other");
    other->setActive(false);
    PoolableObject* foreign = manager->CreatePool(other, 1, 1, false, "other", kNever).GetObject();

    // The copy carries the id of the other pool, so this one refuses it, leaves it active and
    // keeps its own count at 1.
    EXPECT_FALSE(own.TryPoolObject(foreign));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "You want to put an object back in this pool, but it doesn't belong here!!"));
    EXPECT_TRUE(foreign->gameObject().activeSelf());
    EXPECT_EQ(own.AvailableCount(), 1);

    EXPECT_FALSE(own.TryPoolObject(nullptr));
    EXPECT_TRUE(log.contains(LogLevel::Error, "The object you want to pool is null!!"));

    // The caller gets a pool even for a null template, so the failure shows only in the log and in
    // later calls. The request by id and the attempted return below each log the same line once,
    // hence the count of 2.
    ObjectPool& broken = manager->CreatePool(nullptr, 3, 3, false, "broken", kNever);
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "You want to create an object pool for an object that is null!!"));
    EXPECT_EQ(manager->FindPool("broken"), &broken) << "registered even though building failed";
    EXPECT_EQ(manager->GetObject("broken"), nullptr);
    EXPECT_FALSE(broken.TryPoolObject(foreign));
    EXPECT_EQ(log.count(LogLevel::Error, "This pool can not be used, it's not initialized properly!"), 2);

    // Unlike the broken pool, this one has a template, but it may make no copy and has none in use
    // to recycle, so it fails with a message of its own.
    ObjectPool& empty = manager->CreatePool(spark, 0, 0, false, "empty", kNever);
    EXPECT_EQ(empty.GetObject(), nullptr) << "a pool that may make no copy hands out none";
    EXPECT_TRUE(log.contains(LogLevel::Error, "This pool has no object to hand out!"));
}

TEST_F(ObjectPoolTest, SecondStampKeepsTheFirstPoolId) {
    LogCapture log;
    auto* copy = GameObject::create("Copy")->addComponent<PoolableObject>();
    copy->Init("first");
    copy->Init("second");
    EXPECT_EQ(copy->PoolId(), "first");
    EXPECT_TRUE(
        log.contains(LogLevel::Error,
                     "You are attempting to initialize a poolable object, but it's already initialized!!"));
}

TEST_F(ObjectPoolTest, CopyAlreadyBackIsNotTakenBackTwice) {
    // Reuse hands out a copy that is still queued for return, so it gets two returns.
    ObjectPool& pool = manager->CreatePool(spark, 1, 1, false, "p", 1.0f);
    PoolableObject* first = pool.GetObject();
    EXPECT_EQ(pool.GetObject(), first);
    EXPECT_EQ(manager->QueuedReleaseCount(), 2);
    // Both queued returns are gone after these two seconds, yet the copy is listed as available
    // once. Two entries would let the same copy go to two callers.
    engine.runFor(2.0f);
    EXPECT_EQ(manager->QueuedReleaseCount(), 0);
    EXPECT_EQ(pool.AvailableCount(), 1);
    EXPECT_FALSE(pool.TryPoolObject(first));
    EXPECT_EQ(pool.AvailableCount(), 1);
}

TEST_F(ObjectPoolTest, DestroyedCopyIsForgottenAndReplaced) {
    ObjectPool& pool = manager->CreatePool(spark, 1, 1, false, "p", kNever);
    PoolableObject* taken = pool.GetObject();
    GameObject::destroy(&taken->gameObject());
    // A frame of zero length lets the destruction take effect without moving game time.
    engine.tick(0.0f);
    // The destroyed copy must stop counting towards the maximum of 1, or the pool would seem full
    // with no live copy to give.
    PoolableObject* replacement = pool.GetObject();
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(replacement->gameObject().activeSelf());
    EXPECT_EQ(pool.CurrentSize(), 1);
}

TEST_F(ObjectPoolTest, IdlePoolShrinksOneCopyEveryHalfSecondDownToItsMinimum) {
    struct Case {
        bool autoShrink;
        int remaining;
    };
    for (const Case& c : {Case{true, 2}, Case{false, 5}}) {
        // The ids differ because asking for an existing id would return the first pool with its
        // old settings.
        ObjectPool& pool =
            manager->CreatePool(spark, 2, 6, c.autoShrink, c.autoShrink ? "shrinks" : "stays", kNever);
        // Five requests against a stock of 2 make three more copies, still below the maximum of 6,
        // so five are available once all are back.
        std::vector<PoolableObject*> taken;
        for (int i = 0; i < 5; ++i) {
            taken.push_back(pool.GetObject());
        }
        for (PoolableObject* copy : taken) {
            pool.TryPoolObject(copy);
        }
        engine.runFor(59.0f, 0.25f);
        pool.Update();
        EXPECT_EQ(pool.AvailableCount(), 5) << "a minute has not passed";
        // Brings the idle time to 61 seconds. The two updates that follow share one game time, so
        // only one of them may drop a copy: 5 becomes 4, not 3.
        engine.runFor(2.0f, 0.25f);
        pool.Update();
        pool.Update();
        EXPECT_EQ(pool.AvailableCount(), c.autoShrink ? 4 : 5) << "one copy per half second";
        // Ten half seconds would be enough to empty the pool, but shrinking goes 4, 3, 2 and stops
        // at the minimum.
        for (int i = 0; i < 10; ++i) {
            engine.runFor(0.5f, 0.25f);
            pool.Update();
        }
        EXPECT_EQ(pool.AvailableCount(), c.remaining);
        // Shrinking removes copies from the pool altogether, so the total falls along with the
        // available count.
        EXPECT_EQ(pool.CurrentSize(), c.remaining);
    }
}

} // namespace
