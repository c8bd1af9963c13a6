#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Joystick.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// One frame of a dragging thumb and a second finger on a button: the events, the joystick's
// refresh and the end of the frame (the whole per-frame cost of touch input).
void BM_JoystickFrameWithTwoFingers(benchmark::State& state) {
    engine::Engine engine;
    engine::Input& input = engine::Input::current();
    input.handle(engine::WindowSizeEvent{1920, 1080});
    auto* joystick = engine::GameObject::create("joystick")->addComponent<engine::Joystick>();
    joystick->isOverUi = [](engine::Vec2 at) { return at.x > 1600.0f; };
    engine.tick(1.0f / 60.0f);
    input.handle(engine::PointerEvent{1, engine::PointerEvent::Phase::Down, {300.0f, 700.0f}});
    input.handle(engine::PointerEvent{2, engine::PointerEvent::Phase::Down, {1700.0f, 900.0f}});
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.05f;
        const engine::Vec2 thumb(300.0f + 100.0f * std::cos(angle), 700.0f + 100.0f * std::sin(angle));
        input.handle(engine::PointerEvent{1, engine::PointerEvent::Phase::Move, thumb});
        engine.tick(1.0f / 60.0f);
        benchmark::DoNotOptimize(joystick->Direction());
    }
}
BENCHMARK(BM_JoystickFrameWithTwoFingers);

} // namespace
