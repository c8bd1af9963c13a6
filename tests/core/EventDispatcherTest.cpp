/*
 * Pins down how the event bus registers, calls and drops listeners, and what its payloads may be
 * read as. Most tests create Subscriber components that write their labels into the fixture's
 * shared `calls` list, then post events and compare that list or the bus's listener counts with
 * what is expected. The list keeps the order of calls and repeats, so it shows skipped, doubled
 * and reordered listeners alike. Objects are destroyed through the engine, whose tick or frames
 * must run before the bus is checked for orphaned listeners.
 */
#include "core/EventDispatcher.h"

#include "core/EventDispatcherExtension.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using ka::EventDispatcher;
using ka::EventDispatcherExtension;
using ka::EventID;
using ka::EventListener;
using ka::EventListener2;
using ka::EventPayload;

namespace {

// A subscriber that records its calls into a shared list.
class Subscriber : public Component {
    KA_COMPONENT(Subscriber)
public:
    std::string label;
    // Points to a list owned elsewhere and starts out null, so it must be set before an event
    // reaches one of the methods below; the fixture's subscriber() does that.
    std::vector<std::string>* calls = nullptr;

    void OnEvent(Component* /*sender*/, const EventPayload& /*payload*/) { calls->push_back(label); }
    void OnOther(Component* /*sender*/, const EventPayload& /*payload*/) {
        calls->push_back(label + ".other");
    }
    // Records the call before throwing, so the list shows that the listener was reached even
    // though it failed.
    void OnFail(Component* /*sender*/, const EventPayload& /*payload*/) {
        calls->push_back(label);
        throw std::runtime_error("listener failed");
    }
    void OnBool(Component* /*sender*/, const EventPayload& payload) {
        // asBool runs before anything is added, so a payload of another kind throws and leaves no
        // trace in the list.
        calls->push_back(label + (payload.asBool() ? ".true" : ".false"));
    }
    void OnTwo(Component* /*sender*/, const EventPayload& payload, const EventPayload& payload2) {
        // std::to_string writes floats with six decimals, which is why 5 and 100 are expected as
        // "5.000000/100.000000".
        calls->push_back(label + "." + std::to_string(payload.asFloat()) + "/" +
                         std::to_string(payload2.asFloat()));
    }
};

class EventDispatcherTest : public ::testing::Test {
protected:
    // Gives each subscriber a GameObject of its own, so a test can destroy one without touching
    // the others.
    Subscriber* subscriber(const std::string& label) {
        auto* made = GameObject::create(label)->addComponent<Subscriber>();
        made->label = label;
        made->calls = &calls;
        return made;
    }
    EventDispatcher& bus() { return *EventDispatcher::Instance(); }

    Engine engine;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(EventDispatcherTest, PostingWithoutListenersCreatesNoList) {
    bus().PostEvent(EventID::EndGame, nullptr, true);
    EXPECT_EQ(bus().ListenerCount(), 0);
}

TEST_F(EventDispatcherTest, ListenerRegisteredTwiceIsCalledTwiceAndRemovedOnePerRemoval) {
    Subscriber* a = subscriber("a");
    bus().RegisterListener(EventID::LevelUp, EventListener(a, &Subscriber::OnEvent));
    // An equal listener is not merged with the first: both registrations stay and both are called.
    bus().RegisterListener(EventID::LevelUp, EventListener(a, &Subscriber::OnEvent));
    bus().PostEvent(EventID::LevelUp, nullptr, 2);
    EXPECT_EQ(calls, (Calls{"a", "a"}));

    calls.clear();
    // The listener passed for removal is a newly built one. It matches by object and method, and
    // takes away one registration, not both.
    bus().RemoveListener(EventID::LevelUp, EventListener(a, &Subscriber::OnEvent));
    bus().PostEvent(EventID::LevelUp, nullptr, 3);
    EXPECT_EQ(calls, (Calls{"a"}));

    bus().RemoveListener(EventID::LevelUp, EventListener(a, &Subscriber::OnEvent));
    EXPECT_EQ(bus().ListenerCount(), 0) << "the id's entry goes with its last listener";
}

TEST_F(EventDispatcherTest, RemovalMatchesBoundObjectAndOperation) {
    Subscriber* a = subscriber("a");
    Subscriber* b = subscriber("b");
    // Kept in a variable because a callable without an object can be removed only through the same
    // listener or a copy of it; another lambda does not match.
    const EventListener freeCallable([this](Component*, const EventPayload&) { calls.push_back("free"); });
    struct Case {
        const char* what;
        EventListener removal;
        bool removed;
    };
    const Case cases[] = {
        {"same operation, same object", EventListener(a, &Subscriber::OnEvent), true},
        {"other operation, same object", EventListener(a, &Subscriber::OnOther), false},
        {"same operation, other object", EventListener(b, &Subscriber::OnEvent), false},
        {"a callable bound to no object", EventListener([](Component*, const EventPayload&) {}), false},
    };
    for (const Case& c : cases) {
        // Three of the cases leave their listener registered, so each round starts from an empty
        // bus.
        bus().ClearAllListener();
        bus().RegisterListener(EventID::OnDeath, EventListener(a, &Subscriber::OnEvent));
        bus().RemoveListener(EventID::OnDeath, c.removal);
        EXPECT_EQ(bus().ListenerCount(EventID::OnDeath), c.removed ? 0 : 1) << c.what;
    }

    // The last case removed nothing, so one listener is still registered for OnDeath. Adding the
    // free callable makes two, and removing it must bring the count back to exactly one.
    bus().RegisterListener(EventID::OnDeath, freeCallable);
    bus().RemoveListener(EventID::OnDeath, freeCallable);
    EXPECT_EQ(bus().ListenerCount(EventID::OnDeath), 1) << "a kept callable removes itself";
}

TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchWaitsForTheNextPost) {
    Subscriber* late = subscriber("late");
    // This listener registers `late` again on every run. The second post still calls `late` once,
    // because the copy added during that post has to wait for the next one.
    bus().RegisterListener(EventID::OnStartGame, EventListener([&](Component*, const EventPayload&) {
                               calls.push_back("first");
                               bus().RegisterListener(EventID::OnStartGame,
                                                      EventListener(late, &Subscriber::OnEvent));
                           }));
    bus().PostEvent(EventID::OnStartGame, nullptr, {});
    EXPECT_EQ(calls, (Calls{"first"}));
    calls.clear();
    bus().PostEvent(EventID::OnStartGame, nullptr, {});
    EXPECT_EQ(calls, (Calls{"first", "late"}));
}

TEST_F(EventDispatcherTest, FailingListenerIsDroppedAndTheOthersStillRun) {
    Subscriber* a = subscriber("A");
    Subscriber* b = subscriber("B");
    Subscriber* c = subscriber("C");
    bus().RegisterListener(EventID::OnDeath, EventListener(a, &Subscriber::OnEvent));
    bus().RegisterListener(EventID::OnDeath, EventListener(b, &Subscriber::OnFail));
    bus().RegisterListener(EventID::OnDeath, EventListener(c, &Subscriber::OnEvent));
    // The exception from B does not reach the poster: the call returns normally and C has still
    // been called after it.
    bus().PostEvent(EventID::OnDeath, nullptr, {});
    EXPECT_EQ(calls, (Calls{"A", "B", "C"}));
    calls.clear();
    // The second post shows that B was dropped for good after a single failure, while A and C keep
    // their order.
    bus().PostEvent(EventID::OnDeath, nullptr, {});
    EXPECT_EQ(calls, (Calls{"A", "C"}));
}

TEST_F(EventDispatcherTest, ListenerFailsByThrowingByMisreadingOrByLosingItsObject) {
    struct Case {
        const char* what;
        bool destroyObject;
        void (Subscriber::*method)(Component*, const EventPayload&);
        EventPayload payload;
    };
    // The three ways to fail: the method throws by itself, reading the int 7 with asBool throws,
    // or the bound object no longer exists when the event is posted.
    const Case cases[] = {
        {"throws", false, &Subscriber::OnFail, {}},
        {"reads an int payload as a bool", false, &Subscriber::OnBool, 7},
        {"its object was destroyed", true, &Subscriber::OnEvent, {}},
    };
    for (const Case& c : cases) {
        Subscriber* only = subscriber("only");
        bus().RegisterListener(EventID::OnPlayerKill, EventListener(only, c.method));
        if (c.destroyObject) {
            GameObject::destroy(&only->gameObject());
            // The destroyed object is cleared away during a tick; a step of zero does that without
            // moving time on.
            engine.tick(0.0f);
        }
        bus().PostEvent(EventID::OnPlayerKill, nullptr, c.payload);
        // An empty bus after each case also means that the next one starts without leftovers.
        EXPECT_EQ(bus().ListenerCount(), 0) << c.what << ": the failed listener took the id's entry along";
    }
}

TEST_F(EventDispatcherTest, RemovingListenersDuringDispatchSkipsNoneAndRepeatsNone) {
    struct Case {
        const char* what;
        int removedIndex; // which listener the second one removes while it runs
        Calls expected;
    };
    const Case cases[] = {
        {"removes the one already called", 0, {"0", "1", "2", "3"}},
        {"removes itself", 1, {"0", "1", "2", "3"}},
        {"removes the next one", 2, {"0", "1", "3"}},
    };
    for (const Case& c : cases) {
        bus().ClearAllListener();
        calls.clear();
        std::vector<EventListener> listeners;
        for (int i = 0; i < 4; ++i) {
            listeners.emplace_back(subscriber(std::to_string(i)), &Subscriber::OnEvent);
        }
        // Replaces the second subscriber with a listener bound to an object, so the entry in
        // `listeners` can be matched with the copy held by the bus. The vector is captured by
        // reference, so the listener can look up itself or a neighbour when it runs.
        listeners[1] = EventListener(*GameObject::create("remover"), [&](Component*, const EventPayload&) {
            calls.push_back("1");
            bus().RemoveListener(EventID::SkillClick, listeners[c.removedIndex]);
        });
        for (const EventListener& listener : listeners) {
            bus().RegisterListener(EventID::SkillClick, listener);
        }
        bus().PostEvent(EventID::SkillClick, nullptr, {});
        EXPECT_EQ(calls, c.expected) << c.what;
        // One of the four is gone in each case, whether or not it had already been called.
        EXPECT_EQ(bus().ListenerCount(EventID::SkillClick), 3) << c.what;
    }
}

TEST_F(EventDispatcherTest, ChannelsAreIndependent) {
    Subscriber* a = subscriber("a");
    // The same id carries two separate lists, one for listeners with one value and one for
    // listeners with two. The number of values posted decides which list is called.
    bus().RegisterListener(EventID::ManaChange, EventListener2(a, &Subscriber::OnTwo));
    bus().RegisterListener(EventID::ManaChange, EventListener(a, &Subscriber::OnEvent));
    bus().PostEvent(EventID::ManaChange, nullptr, 5.0f);
    EXPECT_EQ(calls, (Calls{"a"}));
    calls.clear();
    bus().PostEvent(EventID::ManaChange, nullptr, 5.0f, 100.0f);
    EXPECT_EQ(calls, (Calls{"a.5.000000/100.000000"}));
    EXPECT_EQ(bus().ListenerCount(), 1) << "only the one-value channel is counted";
}

TEST_F(EventDispatcherTest, RemoveRedundanciesDropsNullAndOrphanedListenersOnBothChannels) {
    Subscriber* alive = subscriber("alive");
    Subscriber* doomed = subscriber("doomed");
    bus().RegisterListener(EventID::EndGame, EventListener(alive, &Subscriber::OnEvent));
    bus().RegisterListener(EventID::EndGame, EventListener(doomed, &Subscriber::OnEvent));
    bus().RegisterListener(EventID::OnDeath, EventListener(doomed, &Subscriber::OnEvent));
    // An empty listener, with neither object nor callable, is accepted at registration and left
    // for the clean-up to drop.
    bus().RegisterListener(EventID::LevelUp, EventListener());
    // Bound to no object, this one cannot be orphaned and has to survive the clean-up.
    bus().RegisterListener(EventID::SkillClick, EventListener([](Component*, const EventPayload&) {}));
    bus().RegisterListener(EventID::ManaChange, EventListener2(doomed, &Subscriber::OnTwo));
    GameObject::destroy(&doomed->gameObject());
    engine.tick(0.0f);

    // Nothing has been posted, so no listener was dropped for failing and the clean-up alone
    // accounts for the change. Of the five one-value listeners, the doomed object's two and the
    // empty one go, which leaves two.
    bus().RemoveRedundancies();
    EXPECT_EQ(bus().ListenerCount(), 2) << "EndGame keeps its live listener, SkillClick its free callable";
    EXPECT_EQ(bus().ListenerCount(EventID::EndGame), 1);
    EXPECT_EQ(bus().TwoValueListenerCount(EventID::ManaChange), 0);

    bus().ClearAllListener();
    EXPECT_EQ(bus().ListenerCount(), 0);
}

TEST_F(EventDispatcherTest, ExtensionPassesSenderAndPayloadsThroughTheOneBus) {
    Component* seenSender = nullptr;
    std::vector<EventPayload> seen;
    GameObject* poster = GameObject::create("poster");
    // Serves only as a sender. None of its methods is registered, so its unset `calls` pointer is
    // never used.
    Component* sender = poster->addComponent<Subscriber>();
    EventDispatcherExtension::RegisterListener(
        sender, EventID::EndGame, EventListener([&](Component* from, const EventPayload& payload) {
            seenSender = from;
            seen.push_back(payload);
        }));
    EventDispatcherExtension::RegisterListener(
        sender, EventID::ManaChange,
        EventListener2([&](Component*, const EventPayload& p, const EventPayload& p1) {
            seen.push_back(p);
            seen.push_back(p1);
        }));
    EventDispatcherExtension::PostEvent(sender, EventID::EndGame, true);
    // Posted without a value, the event still reaches the one-value listener, with an empty
    // payload: the `{}` in the expected list.
    EventDispatcherExtension::PostEvent(sender, EventID::EndGame);
    EventDispatcherExtension::PostEvent(sender, EventID::ManaChange, 10.0f, 100.0f);
    EXPECT_EQ(seenSender, sender);
    EXPECT_EQ(seen, (std::vector<EventPayload>{true, {}, 10.0f, 100.0f}));
    // Registering and posting through the extension must share a single dispatcher and not create
    // one for each call.
    EXPECT_EQ(engine.findObjectsOfType<EventDispatcher>().size(), 1u);
}

TEST_F(EventDispatcherTest, BusSurvivesTheLobbyAndTheMapScenes) {
    engine.scenes().registerScene("Main", [](Scene&) {});
    // The listener is registered while the map is built and bound to an object of that scene, so
    // its life ends with the map's.
    engine.scenes().registerScene("Rooftop", [&](Scene&) {
        Subscriber* hud = subscriber("hud");
        EventDispatcherExtension::RegisterListener(hud, EventID::EndGame,
                                                   EventListener(hud, &Subscriber::OnBool));
    });
    engine.scenes().loadScene("Main");
    engine.tick(0.02f);
    EventDispatcher* made = EventDispatcher::Instance();
    EXPECT_EQ(made->gameObject().name(), "EventDispatcher");
    // The bus lives in the scene that is kept across loads, which is why unloading Main below does
    // not take it along.
    EXPECT_EQ(&made->gameObject().scene(), &engine.scenes().dontDestroyOnLoadScene());

    // The map is added beside the lobby before the lobby is unloaded, so the listener and the bus
    // must both come through the change of scenes.
    engine.scenes().loadScene("Rooftop", LoadSceneMode::Additive);
    engine.tick(0.02f);
    engine.scenes().unloadSceneAsync("Main");
    engine.runFrames(2);
    EventDispatcherExtension::PostEvent(nullptr, EventID::EndGame, true);
    EXPECT_EQ(calls, (Calls{"hud.true"}));
    EXPECT_EQ(EventDispatcher::Instance(), made);

    // Loaded without the additive mode, Main replaces the map and destroys its hud object.
    engine.scenes().loadScene("Main");
    engine.runFrames(2);
    // Had the listener survived, this post would have added "hud.false" to the list. By the end of
    // it, the orphaned entry must be gone from the bus as well.
    EventDispatcherExtension::PostEvent(nullptr, EventID::EndGame, false);
    EXPECT_EQ(calls, (Calls{"hud.true"})) << "the map's listener left with its scene";
    EXPECT_EQ(bus().ListenerCount(), 0);
}

TEST(EventPayloadTest, ReadsOnlyTheKindItHolds) {
    // The value 3 is set explicitly so that the enumerator and its integer can be compared in both
    // directions below.
    enum class Skin : std::int32_t { Red = 3 };
    EXPECT_TRUE(EventPayload().isNone());
    EXPECT_TRUE(EventPayload(true).asBool());
    EXPECT_EQ(EventPayload(42).asInt(), 42);
    EXPECT_EQ(EventPayload(2.5f).asFloat(), 2.5f);
    EXPECT_EQ(EventPayload(Skin::Red).asEnum<Skin>(), Skin::Red);
    EXPECT_EQ(EventPayload(Skin::Red).asInt(), 3) << "an enumeration value reads as its integer";
    EXPECT_EQ(EventPayload(3).asEnum<Skin>(), Skin::Red) << "and an integer as the enumerator";
    // There is no conversion between kinds: 1 is not read as true, true not as 1, and the int 1
    // not as 1.0f. Only integers and enumerations stand in for each other; every other mismatch
    // throws, as does reading an empty payload as a bool.
    EXPECT_THROW(EventPayload().asBool(), ka::EventPayloadError);
    EXPECT_THROW(EventPayload(1).asBool(), ka::EventPayloadError);
    EXPECT_THROW(EventPayload(true).asInt(), ka::EventPayloadError);
    EXPECT_THROW(EventPayload(1).asFloat(), ka::EventPayloadError);
    EXPECT_THROW(EventPayload(1.0f).asEnum<Skin>(), ka::EventPayloadError);
}

} // namespace
