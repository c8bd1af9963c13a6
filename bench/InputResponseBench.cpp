#include "ScratchDataFolder.h"
#include "content/arena/TestArena.h"
#include "fighter/Movement.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Joystick.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

using namespace engine;
using namespace ka::content;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;
// Longer than any response worth measuring: a fighter that never gets there reports this.
constexpr float kGiveUp = 2.0f;

// Game seconds from the frame the joystick is pushed along `stick` until the player's hips move at
// half of the walking speed along it, at 60 frames a second. The speed is the hips' displacement over
// the last physics step (a frame runs at most one 0.02 s step at 60 fps), not the velocity walking
// writes, which physics may take away again in the same step.
float responseSeconds(Engine& engine, const TestArenaObjects& arena, Vec2 stick) {
    arena.joystick->setDirection(stick);
    const Vec3 along = glm::normalize(Vec3(stick.x, 0.0f, stick.y));
    const float wanted = 0.5f * arena.player.movement->Speed();
    const Rigidbody& hips = *arena.player.body.hips;
    Vec3 previous = hips.position();
    for (float seconds = kFrame; seconds <= kGiveUp; seconds += kFrame) {
        engine.tick(kFrame);
        const Vec3 now = hips.position();
        if (now == previous) {
            continue;
        }
        const float speed = glm::dot(now - previous, along) / kStep;
        previous = now;
        if (speed >= wanted) {
            return seconds;
        }
    }
    return kGiveUp;
}

// The time from a push of the joystick until the player's fighter is visibly walking: its hips at half
// of the walking speed in the pushed direction. Three pushes: from standing still (`start_s`), turning
// round from a full walk the other way (`turn_s`, the hips must first stop), and from standing still
// with the fighter facing away from the push (`back_s`). One iteration builds the arena, lets the
// player stand, and measures all three; `game_s` is the slowest. The counters are game seconds (the time from
// a key to the screen is this plus at most one frame of the game loop).
void BM_InputResponse(benchmark::State& state) {
    ScratchDataFolder data;
    float start = 0.0f;
    float turn = 0.0f;
    float back = 0.0f;
    for (auto _ : state) {
        Engine engine;
        TestArenaOptions options;
        options.botCount = 0;
        TestArenaObjects arena = TestArena::build(options);
        engine.runFor(1.0f, kFrame);
        start = responseSeconds(engine, arena, Vec2(1.0f, 0.0f));
        engine.runFor(1.5f, kFrame);
        turn = responseSeconds(engine, arena, Vec2(-1.0f, 0.0f));
        engine.runFor(1.5f, kFrame);
        arena.joystick->setDirection(Vec2(0.0f));
        engine.runFor(1.0f, kFrame);
        back = responseSeconds(engine, arena, Vec2(1.0f, 0.0f));
    }
    state.counters["start_s"] = start;
    state.counters["turn_s"] = turn;
    state.counters["back_s"] = back;
    state.counters["game_s"] = std::max({start, turn, back});
}
BENCHMARK(BM_InputResponse)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
