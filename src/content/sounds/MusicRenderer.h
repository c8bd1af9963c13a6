#pragma once

#include "content/sounds/MusicTrack.h"
#include "platform/audio/AudioClip.h"

#include <cstddef>

namespace ka::content {

// Turns a track's note tables into a stereo clip that loops seamlessly: what rings on past the
// last bar is folded onto the first.
class MusicRenderer {
public:
    // The rendered loop; a step the tables cannot mean is logged as an error and left silent.
    static engine::AudioClipPtr render(const MusicTrack& track);
    // Channels of a rendered loop.
    static constexpr int kChannels = 2;

    // Length in seconds of the track's loop.
    static float loopSeconds(const MusicTrack& track) {
        return static_cast<float>(track.bars) * 4.0f * 60.0f / track.tempo;
    }
    // Frames of the rendered loop, known without rendering it.
    static std::size_t loopFrames(const MusicTrack& track);
};

} // namespace ka::content
