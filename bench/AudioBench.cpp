/*
 * Times sound synthesis and mixing separately. The synthesis benchmarks render music tracks or
 * build effect clips in every iteration and pass the results to DoNotOptimize so the work is kept.
 * The mixing benchmark hands its voices to the mixer once, then mixes repeatedly into the same
 * buffer.
 */
#include "content/sounds/MusicRenderer.h"
#include "content/sounds/MusicTracks.h"
#include "content/sounds/SoundEffects.h"
#include "platform/audio/AudioMixer.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace ka::content;

void BM_SynthesizeMusicLobby(benchmark::State& state) {
    for (auto _ : state) {
        // The track is requested inside the loop, so the cost of obtaining it counts along with
        // the rendering.
        benchmark::DoNotOptimize(MusicRenderer::render(MusicTracks::lobby()));
    }
}
BENCHMARK(BM_SynthesizeMusicLobby)->Unit(benchmark::kMillisecond);

void BM_SynthesizeMusicBattle(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(MusicRenderer::render(MusicTracks::battle()));
    }
}
BENCHMARK(BM_SynthesizeMusicBattle)->Unit(benchmark::kMillisecond);

void BM_SynthesizeMusicShowdown(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(MusicRenderer::render(MusicTracks::showdown()));
    }
}
BENCHMARK(BM_SynthesizeMusicShowdown)->Unit(benchmark::kMillisecond);

void BM_SynthesizeEffects(benchmark::State& state) {
    for (auto _ : state) {
        // One iteration makes all seven effects, so the reported time is their sum and not the
        // cost of a single effect.
        benchmark::DoNotOptimize(SoundEffects::hit());
        benchmark::DoNotOptimize(SoundEffects::swing());
        benchmark::DoNotOptimize(SoundEffects::fly());
        benchmark::DoNotOptimize(SoundEffects::stun());
        benchmark::DoNotOptimize(SoundEffects::click());
        benchmark::DoNotOptimize(SoundEffects::coin());
        benchmark::DoNotOptimize(SoundEffects::levelUp());
    }
}
BENCHMARK(BM_SynthesizeEffects)->Unit(benchmark::kMillisecond);

// One device buffer (1024 stereo frames at 48 kHz) with `range(0)` voices at off-unity pitch, so
// every voice resamples.
void BM_MixDeviceBuffer(benchmark::State& state) {
    const engine::AudioClipPtr clip = SoundEffects::stun();
    engine::AudioMixer mixer(48000);
    std::vector<engine::AudioMixer::VoiceState> voices(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < voices.size(); ++i) {
        voices[i].id = static_cast<int>(i);
        voices[i].clip = clip;
        // The pitch rises by 0.01 per voice: 0.90 to 0.97 with 8 voices, 0.90 to 1.21 with 32.
        voices[i].pitch = 0.9f + 0.01f * static_cast<float>(i);
        // Looping keeps a voice sounding however many iterations run; otherwise voices could end
        // and later iterations would mix fewer of them.
        voices[i].loop = true;
        voices[i].gain = {0.1f, 0.1f};
    }
    mixer.sync(voices);
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        // Each mix starts from silence, so levels cannot build up from one iteration to the next.
        // The clearing is part of the measured time.
        std::fill(out.begin(), out.end(), 0.0f);
        mixer.mix(out, 2);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(8)->Arg(32);

} // namespace
