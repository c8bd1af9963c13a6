/*
 * Backs the static time accessors with the clocks of whichever engine is current. The getters go
 * through one helper that falls back to a default set, so callers need no engine check; inside a
 * physics step the game-time getters switch to the physics values. The one setter needs an engine
 * and writes to its clocks directly.
 */
#include "platform/time/Time.h"

#include "platform/scene/Engine.h"

#include <chrono>

namespace engine {
namespace {

const Clocks& clocks() {
    static const Clocks none;
    Engine* engine = Engine::currentOrNull();
    return engine != nullptr ? engine->clocks() : none;
}

} // namespace

double Time::timeAsDouble() {
    const Clocks& c = clocks();
    return c.inFixedStep ? c.fixedTime : c.time;
}
float Time::time() {
    return static_cast<float>(timeAsDouble());
}
float Time::deltaTime() {
    const Clocks& c = clocks();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(clocks().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return clocks().unscaledDeltaTime;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(clocks().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(clocks().fixedTime);
}
float Time::fixedDeltaTime() {
    return clocks().fixedDeltaTime;
}
float Time::timeScale() {
    return clocks().timeScale;
}
void Time::setTimeScale(float scale) {
    if (Engine* engine = Engine::currentOrNull()) {
        engine->clocks().timeScale = scale < 0.0f ? 0.0f : scale;
    }
}
std::int64_t Time::frameCount() {
    return clocks().frameCount;
}
std::chrono::system_clock::time_point Time::now() {
    const Clocks& c = clocks();
    // With unscaledTime at 1.5 this is wallClockEpoch plus 1.5 s; the cast drops any fraction
    // below the clock's tick.
    return c.wallClockEpoch + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                  std::chrono::duration<double>(c.unscaledTime));
}

} // namespace engine
