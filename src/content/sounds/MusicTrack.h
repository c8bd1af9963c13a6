#pragma once

#include "content/sounds/Instrument.h"

#include <string>
#include <vector>

namespace ka::content {

// One part of a track: an instrument and what it plays, bar by bar. Every bar is written as sixteen
// whitespace-separated steps (sixteenth notes); '-' holds the previous note on, '.' is silence.
struct MusicPart {
    Instrument instrument;
    // Bars, used in turn and round again. What a step names depends on the part (see MusicTrack).
    std::vector<std::string> bars;
    // One character per bar of the track: 'x' where the part plays; empty for everywhere.
    std::string arrangement;
    float pan = 0.0f;
};

// The drums, bar by bar: sixteen characters per bar; 'x' a hit, 'o' a soft kick or snare or an open
// hat, 'c' a soft closed hat, '.' nothing.
struct DrumPart {
    std::vector<std::string> kick;
    std::vector<std::string> snare;
    std::vector<std::string> hats;
    // Bars that end a phrase (every `fillEvery` bars) play these instead.
    std::string kickFill;
    std::string snareFill;
    int fillEvery = 0;
    std::string arrangement;
    float hatPan = 0.25f;
};

// A loop of music written as note tables, rendered by MusicRenderer.
struct MusicTrack {
    std::string name;
    // Beats (quarter notes) per minute.
    float tempo = 120.0f;
    int bars = 16;
    // One chord name per bar (see NoteNames::chord), used in turn.
    std::vector<std::string> progression;
    // Steps are chord degrees in the bass register: 1 root, 3 third, 5 fifth, 7 seventh, 8 octave.
    MusicPart bass;
    // Steps are 'x': the bar's chord, voiced close around middle C.
    MusicPart chords;
    // Steps are note names ("E5").
    MusicPart lead;
    // Steps are 'x': the next tone of the bar's chord, climbing over two octaves from middle C up.
    MusicPart arpeggio;
    DrumPart drums;
    // The lead's echo: delay in steps, loudness of each repeat.
    float leadEchoSteps = 3.0f;
    float leadEchoFeedback = 0.3f;
    float leadEchoLevel = 0.35f;
};

} // namespace ka::content
