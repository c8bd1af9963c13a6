/*
 * Maps a tween's linear progress to the shaped progress of a named curve. Both ends are settled
 * first, so the formulas only see t strictly between 0 and 1. Power curves share three helpers,
 * the bounce curves reuse one outgoing bounce by mirroring or halving it, and the rest are written
 * out in the switch. Nothing is stored between calls.
 */
#include "platform/tween/Ease.h"

#include "platform/math/Math.h"

#include <cmath>

namespace engine {
namespace {

// Overshoot of the back curves and periods of the elastic ones: the customary values, which give a
// back curve about 10% of overshoot and an elastic one three wobbles.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
// The sine's argument runs at 10 t, so one wobble lasts 3 / 10 = 0.3 of the tween; the in-out
// version runs at 20 t and takes 4.5 / 20 = 0.225.
constexpr float kElasticPhase = 2.0f * kPi / 3.0f;
constexpr float kElasticInOutPhase = 2.0f * kPi / 4.5f;

// Four parabolas that meet at 1, because n equals d * d: at t = 1 / d the first gives 1, and the
// second gives n * (0.5 / d) * (0.5 / d) + 0.75 = 1. Changing n or d alone would open gaps.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float inPower(float t, float power) {
    return std::pow(t, power);
}
float outPower(float t, float power) {
    return 1.0f - std::pow(1.0f - t, power);
}
// Both halves meet at 0.5. With power 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
// 0.25 / 2 = 0.875.
float inOutPower(float t, float power) {
    return t < 0.5f ? std::pow(2.0f, power - 1.0f) * std::pow(t, power)
                    : 1.0f - std::pow(-2.0f * t + 2.0f, power) / 2.0f;
}

} // namespace

float evaluateEase(Ease curve, float t) {
    if (!(t > 0.0f)) {
        return 0.0f; // also catches NaN
    }
    // Without this OutExpo would stop at 1 - 2^-10, about 0.999, and the tween would miss its end
    // value.
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (curve) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return inPower(t, 2.0f);
    // Has to be kept in step with kDefaultEase by hand, as does the return after the switch.
    case Ease::Unset:
    case Ease::OutQuad:
        return outPower(t, 2.0f);
    case Ease::InOutQuad:
        return inOutPower(t, 2.0f);
    case Ease::InCubic:
        return inPower(t, 3.0f);
    case Ease::OutCubic:
        return outPower(t, 3.0f);
    case Ease::InOutCubic:
        return inOutPower(t, 3.0f);
    case Ease::InQuart:
        return inPower(t, 4.0f);
    case Ease::OutQuart:
        return outPower(t, 4.0f);
    case Ease::InOutQuart:
        return inOutPower(t, 4.0f);
    case Ease::InQuint:
        return inPower(t, 5.0f);
    case Ease::OutQuint:
        return outPower(t, 5.0f);
    case Ease::InOutQuint:
        return inOutPower(t, 5.0f);
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                        : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    case Ease::InElastic:
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticPhase);
    case Ease::OutElastic:
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticPhase) + 1.0f;
    case Ease::InOutElastic:
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) *
                            std::sin((20.0f * t - 11.125f) * kElasticInOutPhase)) /
                              2.0f
                        : std::pow(2.0f, -20.0f * t + 10.0f) *
                                  std::sin((20.0f * t - 11.125f) * kElasticInOutPhase) / 2.0f +
                              1.0f;
    case Ease::InBack:
        // Negative while t < 1.70158 / 2.70158, about 0.63, with the lowest point near -0.1 at t =
        // 0.42.
        return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::InOutBack: {
        constexpr float c = kBackInOutOvershoot;
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((c + 1.0f) * u - c) / 2.0f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
    }
    case Ease::InBounce:
        return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        // At t = 0.25 this is (1 - outBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
        return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached by a number that names no curve; the switch has no default, so compilers can warn
    // about an enumerator without a case.
    return outPower(t, 2.0f);
}

} // namespace engine
