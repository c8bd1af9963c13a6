#pragma once

#include "content/sounds/Envelope.h"
#include "content/sounds/Oscillator.h"

#include <cstddef>
#include <cstdint>

namespace ka::content {

class SampleBuffer;

// A subtractive synthesizer voice: one or two detuned oscillators and an optional pure sine at the
// same pitch, through a low-pass filter whose cutoff opens with the envelope, shaped by an ADSR envelope.
struct Instrument {
    Waveform waveform = Waveform::Saw;
    // A second oscillator of the same waveform this many cents sharp; 0 for a single oscillator.
    float detuneCents = 0.0f;
    // For squares: fraction of the period spent high.
    float pulseWidth = 0.5f;
    // Level of a sine at the note's pitch under the oscillators: weight for basses. (Not an octave
    // below: phone speakers cannot play that, and it would only eat headroom.)
    float sineLevel = 0.0f;
    Envelope envelope;
    // Low-pass cutoff in Hz at silence, and how far (Hz) the envelope opens it at full level.
    float cutoff = 2000.0f;
    float cutoffEnvelope = 0.0f;
    // Vibrato depth in semitones and rate in Hz; it fades in over the first quarter second.
    float vibratoDepth = 0.0f;
    float vibratoRate = 5.0f;
    float gain = 0.3f;

    // Adds one note of MIDI pitch `midi`, held `held` seconds (its release rings on after that),
    // to `out` from `frame` on, at `velocity` (0..1) and `pan`.
    void play(SampleBuffer& out, std::size_t frame, float midi, float held, float velocity = 1.0f,
              float pan = 0.0f) const;
};

} // namespace ka::content
