/*
 * Builds the whole WAV image in memory, a 44-byte header and then the samples as 16-bit integers,
 * and writes it out in one go. Numbers are split by shifts, low byte first as RIFF wants, whatever
 * the machine's byte order. The finished file takes the target's name only after the write has
 * been checked.
 */
#include "platform/audio/WavFile.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {
namespace {

void put16(std::vector<char>& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::vector<char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xff));
    }
}

// The array of 5 is four letters and the closing zero, which is not written; a tag longer than
// four letters does not compile.
void putTag(std::vector<char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

bool WavFile::write(const AudioClip& clip, const std::filesystem::path& path) {
    const auto channels = static_cast<std::uint16_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.frequency());
    const std::size_t dataBytes = clip.samples().size() * sizeof(std::int16_t);
    // The RIFF size field has 32 bits and holds 36 + dataBytes, so this bound keeps the sum from
    // wrapping.
    if (dataBytes > 0xffffffffu - 36u) {
        Log::error(fmt::format("Cannot write '{}': the clip '{}' is too long for a WAV file", path.string(),
                               clip.name()));
        return false;
    }

    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    putTag(bytes, "RIFF");
    put32(bytes, static_cast<std::uint32_t>(36 + dataBytes));
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    put32(bytes, 16);
    put16(bytes, 1); // integer PCM
    put16(bytes, channels);
    put32(bytes, rate);
    // Bytes per second: 48000 Hz in stereo gives 48000 * 2 * 2 = 192000. The next field is the
    // bytes per frame, here 4.
    put32(bytes, rate * channels * 2u);
    put16(bytes, static_cast<std::uint16_t>(channels * 2u));
    put16(bytes, 16);
    putTag(bytes, "data");
    put32(bytes, static_cast<std::uint32_t>(dataBytes));
    for (float sample : clip.samples()) {
        // Clamping first keeps the product within 16 bits: 1 gives 32767, -1 gives -32767, and 0.5
        // gives 16383.5, rounded to 16384.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        put16(bytes, static_cast<std::uint16_t>(value));
    }

    // Written beside the target and renamed over it, so a failed write never leaves half a file.
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        // The inner block closes the stream before the rename.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.good()) {
            Log::error(fmt::format("Cannot write '{}': {}", path.string(), std::strerror(errno)));
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        Log::error(fmt::format("Cannot write '{}': {}", path.string(), error.message()));
        // Reuses `error`, so the message has to be logged before this call.
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

} // namespace engine
