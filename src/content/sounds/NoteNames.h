#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace ka::content {

// A chord: its root's pitch class (C = 0) and its tones in semitones above the root.
struct Chord {
    int root = 0;
    std::vector<int> intervals;
};

// Reads the note and chord names that the music is written in.
class NoteNames {
public:
    // MIDI number of a note name such as "C4" (60), "F#5" or "Bb3"; none when it is not one.
    static std::optional<int> midi(std::string_view name);
    // Frequency in Hz of a (possibly fractional) MIDI note, A4 = 440 Hz.
    static float frequency(float midi);
    // A chord name: a root ("C", "F#", "Bb") and a kind: major (""), "m", "7", "m7", "maj7", "dim",
    // "sus4", "5" (power chord). None when it is not one.
    static std::optional<Chord> chord(std::string_view name);
};

} // namespace ka::content
