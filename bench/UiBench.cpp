#include "content/ui/BattleHud.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiHitTest.h"

#include <benchmark/benchmark.h>

namespace {

// The battle HUD of an eight-fighter match, shown as during play.
ka::UI_InGame* battleHudWithEightEntries() {
    engine::GameObject::create("Camera")->setTag("MainCamera");
    ka::UI_InGame* hud = ka::content::BattleHud::build(nullptr);
    for (int i = 0; i < 8; ++i) {
        engine::GameObject::instantiate(hud->m_RagdollItem->gameObject(), hud->m_ListRagdollParent.get());
    }
    return hud;
}

// What a finger press costs to resolve: the skill button (near the front of the drawing order) and a
// press on the open arena that every widget must be tested against.
void BM_UiHitTest_BattleHud(benchmark::State& state) {
    engine::Engine engine;
    ka::UI_InGame* hud = battleHudWithEightEntries();
    const engine::Vec2 skill = hud->transform()
                                   .find("SkillButton")
                                   ->gameObject()
                                   .getComponent<engine::RectTransform>()
                                   ->screenRect()
                                   .center();
    const engine::Vec2 arena{900.0f, 500.0f};
    const engine::Vec2 point = state.range(0) == 0 ? skill : arena;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::UiHitTest::findAt(point));
    }
}
BENCHMARK(BM_UiHitTest_BattleHud)->Arg(0)->Arg(1)->ArgNames({"miss"});

// Laying out every widget of that HUD once, as a renderer drawing it each frame would.
void BM_UiLayout_BattleHud(benchmark::State& state) {
    engine::Engine engine;
    ka::UI_InGame* hud = battleHudWithEightEntries();
    const engine::Canvas* canvas = hud->m_Canvas->getComponent<engine::Canvas>();
    for (auto _ : state) {
        for (const engine::RectTransform* widget : canvas->widgetsInDrawOrder()) {
            benchmark::DoNotOptimize(widget->screenRect());
        }
    }
}
BENCHMARK(BM_UiLayout_BattleHud);

} // namespace
