#include "content/Layers.h"
#include "content/fighter/FighterBody.h"
#include "content/fighter/FighterSkins.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace engine;
using namespace ka::content;

namespace {

// `state.range(0)` standing fighters on one floor, each driven by its idle animation; one iteration is
// one frame of one fixed step: animators, bone followers, drives and the physics step.
void BM_FighterBodies(benchmark::State& state) {
    Engine engine;
    setupLayerCollisions(PhysicsWorld::current());
    GameObject* ground = GameObject::create("Ground");
    ground->setLayer(Layers::Ground);
    ground->transform().setPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground->addComponent<BoxCollider>(Vec3(60.0f, 1.0f, 60.0f));
    FighterBodyOptions options;
    options.skins = buildFighterSkins();
    options.weapon = ka::WeaponName::Sword;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        options.name = "Fighter" + std::to_string(i);
        options.position = Vec3(static_cast<float>(i % 4) * 2.5f, 0.0f, static_cast<float>(i / 4) * 2.5f);
        buildFighterBody(nullptr, options);
    }
    engine.runFrames(25, 0.02f);
    for (auto _ : state) {
        engine.tick(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FighterBodies)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace
