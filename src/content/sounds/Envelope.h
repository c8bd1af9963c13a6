#pragma once

namespace ka::content {

// An ADSR envelope: a linear rise over `attack`, an exponential fall to `sustain` over `decay`, and an
// exponential fade over `release` once the note is let go. Times are in seconds; decay and release
// name the time to get within 1% of their target, which is how musicians hear "how long" a fade is.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    // Level in [0, 1] at `t` seconds after the note started, for a note held `held` seconds.
    float level(float t, float held) const;
    // Seconds after which a note held `held` seconds has faded out.
    float length(float held) const { return held + release; }
};

} // namespace ka::content
