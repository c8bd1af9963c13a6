#pragma once

#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <string>

namespace engine {

// Writes clips as RIFF/WAVE files, for listening to what the synthesizer made.
class WavFile {
public:
    // Writes `clip` to `path` as 16-bit PCM (samples limited to [-1, 1]). Returns false with an
    // error logged when the file cannot be written; an existing file is replaced only on success.
    static bool write(const AudioClip& clip, const std::filesystem::path& path);
};

} // namespace engine
