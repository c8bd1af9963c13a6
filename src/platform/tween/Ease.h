#pragma once

namespace engine {

// The named easing curves. The numbering is the one scenes store (0 = no curve chosen), so keep the
// order when adding curves.
enum class Ease {
    Unset = 0, // the tween's default curve: OutQuad for value tweens, Linear for shakes and sequences
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curve a tween uses when none was chosen.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The curve's value at `t` (clamped to [0, 1]); exactly 0 at 0 and 1 at 1 for every curve. Back and
// elastic curves leave [0, 1] in between. Unset and unknown values evaluate as kDefaultEase.
float evaluateEase(Ease curve, float t);

} // namespace engine
