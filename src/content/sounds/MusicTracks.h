#pragma once

#include "content/sounds/MusicTrack.h"

namespace ka::content {

// The game's music, as note tables.
class MusicTracks {
public:
    // Sunny and bouncy, for the lobby: C major, 116 beats per minute, offbeat keys.
    static MusicTrack lobby();
    // Driving, for a match: A minor, 132 beats per minute, four to the floor.
    static MusicTrack battle();
    // Tense and fast, for a match: E minor with its raised seventh, 160 beats per minute.
    static MusicTrack showdown();
};

} // namespace ka::content
