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

class Time {
public:
    // Game time at the start of this frame (or of this physics step, inside FixedUpdate).
    static float time();
    static double timeAsDouble();
    // Length of this frame in game time; inside FixedUpdate the fixed step.
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float fixedTime();
    static float fixedDeltaTime();
    static float timeScale();
    // Scales game time and the physics clock; 0 stops both.
    static void setTimeScale(float scale);
    static std::int64_t frameCount();
    // The wall clock: the operating system's in the windowed game, a virtual one advancing with the
    // frames when run headless, so that measured durations mean the same in both.
    static std::chrono::system_clock::time_point now();
};

} // namespace engine
