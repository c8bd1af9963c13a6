/*
 * Sums parts into one float array, with stereo frames stored as left, right pairs, and turns the
 * result into a clip. Sums may pass 1 while parts are added, so normalize() belongs after the last
 * add(), mix() or foldTail(). toClip() comes last, since it moves the samples out.
 */
#include "content/sounds/SampleBuffer.h"

#include <algorithm>
#include <cmath>

namespace ka::content {

SampleBuffer::SampleBuffer(int channels, std::size_t frames)
    : m_channels(channels), m_samples(frames * static_cast<std::size_t>(channels), 0.0f) {}

void SampleBuffer::add(std::size_t frame, float value, float pan) {
    if (frame >= frames()) {
        return;
    }
    if (m_channels == 1) {
        m_samples[frame] += value;
        return;
    }
    // A pan of 0.5 gives left 0.5 and right 1; a pan of 0 leaves both at full level.
    m_samples[frame * 2] += value * std::min(1.0f, 1.0f - pan);
    m_samples[frame * 2 + 1] += value * std::min(1.0f, 1.0f + pan);
}

void SampleBuffer::add(std::size_t frame, std::span<const float> values, float pan) {
    // The comparison comes first because the sizes are unsigned: a start beyond the end would make
    // the difference wrap to a huge count.
    const std::size_t count = std::min(values.size(), frames() > frame ? frames() - frame : 0);
    if (m_channels == 1) {
        for (std::size_t i = 0; i < count; ++i) {
            m_samples[frame + i] += values[i];
        }
        return;
    }
    const float left = std::min(1.0f, 1.0f - pan);
    const float right = std::min(1.0f, 1.0f + pan);
    float* at = &m_samples[frame * 2];
    for (std::size_t i = 0; i < count; ++i) {
        at[2 * i] += values[i] * left;
        at[2 * i + 1] += values[i] * right;
    }
}

void SampleBuffer::mix(const SampleBuffer& mono, std::size_t frame, float gain, float pan) {
    const std::size_t count = std::min(mono.frames(), frames() > frame ? frames() - frame : 0);
    // Stepping by the source's channel count reads only its first channel.
    const auto stride = static_cast<std::size_t>(mono.m_channels);
    if (m_channels == 1) {
        for (std::size_t i = 0; i < count; ++i) {
            m_samples[frame + i] += mono.m_samples[i * stride] * gain;
        }
        return;
    }
    const float left = gain * std::min(1.0f, 1.0f - pan);
    const float right = gain * std::min(1.0f, 1.0f + pan);
    float* at = &m_samples[frame * 2];
    for (std::size_t i = 0; i < count; ++i) {
        at[2 * i] += mono.m_samples[i * stride] * left;
        at[2 * i + 1] += mono.m_samples[i * stride] * right;
    }
}

void SampleBuffer::foldTail(std::size_t loopFrames) {
    const std::size_t loopSamples = loopFrames * static_cast<std::size_t>(m_channels);
    // The modulo lets a tail longer than the loop wrap repeatedly: with a loop of 4 mono frames in
    // a buffer of 10, samples 4 to 9 land on 0, 1, 2, 3, 0, 1.
    for (std::size_t i = loopSamples; i < m_samples.size(); ++i) {
        m_samples[(i - loopSamples) % loopSamples] += m_samples[i];
    }
    // The minimum keeps a buffer shorter than the loop from being padded.
    m_samples.resize(std::min(loopSamples, m_samples.size()));
}

void SampleBuffer::normalize(float peak, float saturation) {
    auto loudest = [this] {
        float found = 0.0f;
        for (float s : m_samples) {
            found = std::max(found, std::abs(s));
        }
        return found;
    };
    float highest = loudest();
    // Silence has no peak to scale by, and going on would divide by zero.
    if (highest <= 0.0f) {
        return;
    }
    if (saturation > 0.0f) {
        // A cubic soft clip of the unit-scaled signal: flat at the top, so no new peak can appear.
        for (float& s : m_samples) {
            const float x = s / highest;
            // With saturation 1, an x of 0.5 becomes 0.6875 while 1 stays 1, so quieter parts gain
            // on the peaks.
            s = x + saturation * (0.5f * x - 0.5f * x * x * x);
        }
        // The samples were just divided by the old peak, so scaling by it again would give the
        // wrong level.
        highest = loudest();
    }
    const float scale = peak / highest;
    for (float& s : m_samples) {
        s *= scale;
    }
}

engine::AudioClipPtr SampleBuffer::toClip(std::string name) && {
    return engine::AudioClip::fromFloat(std::move(name), m_channels, kSampleRate, std::move(m_samples));
}

} // namespace ka::content
