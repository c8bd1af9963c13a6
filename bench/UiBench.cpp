#include "content/ui/BattleHud.h"
#include "platform/render/Renderer.h"
#include "platform/render/ui/UiDrawList.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Screen.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

using namespace engine;

namespace {

// The battle HUD during a match, after its first frame: its canvas shown, six fighters on the roster.
void buildMatchHud(Engine& engine) {
    GameObject::create("Camera")->setTag("MainCamera");
    ka::UI_InGame* hud = ka::content::BattleHud::build(nullptr);
    engine.tick(1.0f / 60.0f);
    hud->m_Canvas->setActive(true);
    for (int i = 0; i < 6; ++i) {
        GameObject::instantiate(hud->m_RagdollItem->gameObject(), hud->m_ListRagdollParent.get());
    }
}

// The CPU side of the user interface's frame: layout, poses and triangles of every widget.
void BM_UiDrawListBattleHud(benchmark::State& state) {
    Engine engine;
    buildMatchHud(engine);
    const ScreenMetrics screen = ScreenMetrics::full({1920.0f, 1080.0f});
    const UiDrawList::TextMeasure measure = [](const UiTextKey& key) {
        return Vec2(0.6f * static_cast<float>(key.pixelSize * static_cast<int>(key.text.size())),
                    1.2f * static_cast<float>(key.pixelSize));
    };
    UiDrawList list;
    for (auto _ : state) {
        list.build(screen, measure);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices().size());
    state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_UiDrawListBattleHud)->Unit(benchmark::kMicrosecond);

// The user interface drawn over an empty frame on the GL the machine has, texts already cached.
void BM_UiDrawBattleHud(benchmark::State& state) {
    WindowOptions options;
    options.width = 1280;
    options.height = 720;
    options.hidden = true;
    options.offscreen = true;
    options.samples = 0;
    options.vsync = false;
    std::string error;
    auto window = Window::create(options, &error);
    auto ui = window ? UiRenderer::create({}, &error) : nullptr;
    if (!ui) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    Engine engine;
    Screen::current().setSize({1280.0f, 720.0f});
    buildMatchHud(engine);
    ui->drawOver(1280, 720);
    for (auto _ : state) {
        ui->drawOver(1280, 720);
        glFinish();
    }
    state.counters["drawCalls"] = ui->drawCalls();
    ui.reset();
}
BENCHMARK(BM_UiDrawBattleHud)->Unit(benchmark::kMillisecond);

} // namespace
