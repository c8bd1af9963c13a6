#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// The engine's clocks. Game time is scaled by the time scale; real time ignores it; the physics
// clock advances by the fixed step. Read them through the static accessors of Time.
struct Clocks {
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 0.333f;

    double time = 0.0;         // game time, seconds
    float deltaTime = 0.0f;    // game time of this frame
    double unscaledTime = 0.0; // real time since start, seconds
    float unscaledDeltaTime = 0.0f;
    double fixedTime = 0.0; // physics time
    float fixedDeltaTime = kFixedDeltaTime;
    float timeScale = 1.0f;
    float maximumDeltaTime = kMaximumDeltaTime;
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;
    std::chrono::system_clock::time_point wallClockEpoch{};
};

// Every accessor reads the current engine's clocks; with no engine they give the defaults (times 0,
// the fixed step 0.02 s, a time scale of 1, now() at the 1970 epoch).
class Time {
public:
    // Game time in seconds, already advanced by this frame's deltaTime when the frame's hooks run;
    // inside a physics step (FixedUpdate, trigger hooks) the time of that step.
    static float time();
    static double timeAsDouble();
    // Length of this frame in game time: the real length, capped at 0.333 s, times the time scale;
    // inside a physics step the fixed step.
    static float deltaTime();
    // Real time in seconds since the engine started: the sum of the frames' real lengths, not capped
    // and not scaled; the virtual frame clock when run headless.
    static float unscaledTime();
    // This frame's real length, not capped and not scaled.
    static float unscaledDeltaTime();
    // Same as unscaledTime(): it does not advance within a frame.
    static float realtimeSinceStartup();
    // The physics clock: the time of the last physics step, in game seconds.
    static float fixedTime();
    // The length of a physics step (0.02 s); the time scale changes how many steps run, never this.
    static float fixedDeltaTime();
    // The factor game time runs at: 1 by default, 0 while stopped.
    static float timeScale();
    // Scales game time and the physics clock; 0 stops both, negative values count as 0. Ignored
    // when no engine exists.
    static void setTimeScale(float scale);
    // Frames begun so far; the first frame reads 1 while it runs.
    static std::int64_t frameCount();
    // The wall clock: where the engine started plus the real time of the frames since, starting at the
    // operating system's clock in the windowed game and at a fixed virtual date (2026-01-01 UTC) when
    // run headless, so that measured durations mean the same in both.
    static std::chrono::system_clock::time_point now();
};

} // namespace engine
