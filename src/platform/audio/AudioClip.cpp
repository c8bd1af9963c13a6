/*
 * Builds immutable clips from float samples, 16-bit samples or silence. The three factories pass
 * their layout through the same check, log the reason and return null on failure, and otherwise
 * hand a float buffer to the private constructor. Code holding a clip can therefore rely on at
 * least one whole frame, one or two channels and a supported rate.
 */
#include "platform/audio/AudioClip.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

// Why a clip of this layout cannot be made, or empty when it can.
std::string layoutProblem(int channels, int frequency, std::size_t sampleCount) {
    // Checked first, because the remainder below would divide by zero with 0 channels.
    if (channels != 1 && channels != 2) {
        return fmt::format("{} channels (only mono and stereo are supported)", channels);
    }
    if (std::ranges::find(AudioClip::kSupportedRates, frequency) == std::end(AudioClip::kSupportedRates)) {
        return fmt::format("a rate of {} Hz (only 44100 and 48000 are supported)", frequency);
    }
    if (sampleCount == 0) {
        return "no samples";
    }
    // Five samples in stereo would leave half a frame at the end, so they are refused.
    if (sampleCount % static_cast<std::size_t>(channels) != 0) {
        return fmt::format("{} samples, which is not a whole number of {}-channel frames", sampleCount,
                           channels);
    }
    return {};
}

} // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : m_name(std::move(name)), m_channels(channels), m_frequency(frequency), m_samples(std::move(samples)) {}

AudioClipPtr AudioClip::fromFloat(std::string name, int channels, int frequency,
                                  std::vector<float> interleaved) {
    std::string problem = layoutProblem(channels, frequency, interleaved.size());
    // The scan runs only when the layout is good, so a layout problem is the one reported. Finite
    // values outside [-1, 1] are accepted unchanged.
    if (problem.empty() && !std::ranges::all_of(interleaved, [](float s) { return std::isfinite(s); })) {
        problem = "a sample that is not a finite number";
    }
    if (!problem.empty()) {
        Log::error(fmt::format("Audio clip '{}' not made: {}", name, problem));
        return nullptr;
    }
    // std::make_shared cannot reach the private constructor, hence the plain new.
    return AudioClipPtr(new AudioClip(std::move(name), channels, frequency, std::move(interleaved)));
}

AudioClipPtr AudioClip::fromPcm16(std::string name, int channels, int frequency,
                                  std::span<const std::int16_t> interleaved) {
    if (std::string problem = layoutProblem(channels, frequency, interleaved.size()); !problem.empty()) {
        Log::error(fmt::format("Audio clip '{}' not made: {}", name, problem));
        return nullptr;
    }
    std::vector<float> samples(interleaved.size());
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1, so no input leaves
    // [-1, 1].
    std::ranges::transform(interleaved, samples.begin(),
                           [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return AudioClipPtr(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

AudioClipPtr AudioClip::silence(std::string name, int channels, int frequency, std::size_t frames) {
    // A negative channel count is taken as 0 here, since casting it to size_t would give a huge
    // size. layoutProblem still gets the real count and reports it.
    const std::size_t sampleCount = frames * static_cast<std::size_t>(std::max(channels, 0));
    if (std::string problem = layoutProblem(channels, frequency, sampleCount); !problem.empty()) {
        Log::error(fmt::format("Audio clip '{}' not made: {}", name, problem));
        return nullptr;
    }
    return AudioClipPtr(new AudioClip(std::move(name), channels, frequency, std::vector<float>(sampleCount)));
}

} // namespace engine
