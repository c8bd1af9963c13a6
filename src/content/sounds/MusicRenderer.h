#pragma once

#include "content/sounds/MusicTrack.h"
#include "platform/audio/AudioClip.h"

namespace ka::content {

// Turns a track's note tables into a stereo clip that loops seamlessly: what rings on past the
// last bar is folded onto the first.
class MusicRenderer {
public:
    // The rendered loop; a step the tables cannot mean is logged as an error and left silent.
    static engine::AudioClipPtr render(const MusicTrack& track);
    // Length in seconds of the track's loop.
    static float loopSeconds(const MusicTrack& track) {
        return static_cast<float>(track.bars) * 4.0f * 60.0f / track.tempo;
    }
};

} // namespace ka::content
