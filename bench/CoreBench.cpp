/*
 * Measures two services inside a live engine: delivering an event to its listeners, and taking an
 * object from a pool and returning it. Listeners and pool are set up once before the loop, which
 * then repeats the operation alone.
 */
#include "core/EventDispatcher.h"
#include "core/PoolingManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <benchmark/benchmark.h>
#include <limits>

namespace {

class Counter final : public engine::Component {
    KA_COMPONENT(Counter)
public:
    int calls = 0;
    // Each post carries 1, so calls ends up as the number of posts received. Reading it after the
    // loop keeps the additions from being optimised away.
    void OnEvent(engine::Component* /*sender*/, const ka::EventPayload& payload) { calls += payload.asInt(); }
};

// One post reaching ten member-function listeners on ten objects.
void BM_PostEvent_10Listeners(benchmark::State& state) {
    engine::Engine engine;
    ka::EventDispatcher* bus = ka::EventDispatcher::Instance();
    std::vector<Counter*> counters;
    for (int i = 0; i < 10; ++i) {
        counters.push_back(engine::GameObject::create("Listener")->addComponent<Counter>());
        bus->RegisterListener(ka::EventID::OnPlayerKill,
                              ka::EventListener(counters.back(), &Counter::OnEvent));
    }
    for (auto _ : state) {
        bus->PostEvent(ka::EventID::OnPlayerKill, nullptr, 1);
    }
    benchmark::DoNotOptimize(counters.front()->calls);
    // One post counts as ten items, so the item rate is listener calls per second, not posts.
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_PostEvent_10Listeners);

// Taking a copy from a pool by id and handing it back: activation, use and release callbacks, re-parenting.
void BM_PoolTakeRelease(benchmark::State& state) {
    engine::Engine engine;
    auto* manager = engine::GameObject::create("Pools")->addComponent<ka::Core::PoolingManager>();
    engine::GameObject* spark = engine::GameObject::create("Spark");
    spark->setActive(false);
    manager->CreatePool(spark, 10, 30, false, "spark", std::numeric_limits<float>::infinity());
    for (auto _ : state) {
        ka::Core::PoolableObject* copy =
            manager->GetObject("spark", {1.0f, 2.0f, 3.0f}, engine::identityQuat());
        benchmark::DoNotOptimize(copy);
        // Releasing within the same iteration means at most one copy is out at a time, so the loop
        // cannot drain the pool.
        manager->ReleaseObject(copy);
    }
}
BENCHMARK(BM_PoolTakeRelease);

} // namespace
