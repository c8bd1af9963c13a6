/*
 * Turns a sound's name into a shared clip through a table of recipes, each pairing a way to make
 * the clip with a way to tell its length without making it. A request tries the cache for the
 * current mode first, then the recipes, and stores a new clip before returning it. The synthesis
 * flag is read on each request, so it must be set before the first request it should affect. The
 * playlist and the export to disk fetch their clips the same way.
 */
#include "content/sounds/SoundLibrary.h"

#include "content/sounds/MusicRenderer.h"
#include "content/sounds/MusicTracks.h"
#include "content/sounds/SampleBuffer.h"
#include "content/sounds/SoundEffects.h"
#include "platform/audio/WavFile.h"
#include "platform/log/Log.h"

#include <fmt/format.h>
#include <functional>
#include <map>
#include <string>

namespace ka::content {
namespace {

// A name added here needs an entry of the same spelling in recipe(); without it clip() returns
// null and writeAll() reports failure.
constexpr std::string_view kEffects[] = {"hit", "swing", "fly", "stun", "click", "coin", "levelup", "spin"};
constexpr std::string_view kMusic[] = {"music_lobby", "music_battle", "music_showdown"};

// How to make each sound, and its shape, which a silent stand-in takes without the sound being made.
struct Recipe {
    int channels;
    std::function<std::size_t()> frames;
    std::function<engine::AudioClipPtr()> make;
};

Recipe effect(float seconds, engine::AudioClipPtr (*make)()) {
    return {1, [seconds] { return SampleBuffer::frameAt(seconds); }, make};
}

// Takes the function rather than a finished track, so filling the table builds no music; track()
// runs when the frames or the clip are asked for.
Recipe music(MusicTrack (*track)()) {
    return {MusicRenderer::kChannels, [track] { return MusicRenderer::loopFrames(track()); },
            [track] { return MusicRenderer::render(track()); }};
}

const Recipe* recipe(std::string_view name) {
    // Built on the first call and never changed, so the pointers handed out stay valid. The keys
    // view string literals, which outlive the map.
    static const std::map<std::string_view, Recipe> kRecipes = {
        {"hit", effect(SoundEffects::kHitSeconds, &SoundEffects::hit)},
        {"swing", effect(SoundEffects::kSwingSeconds, &SoundEffects::swing)},
        {"fly", effect(SoundEffects::kFlySeconds, &SoundEffects::fly)},
        {"stun", effect(SoundEffects::kStunSeconds, &SoundEffects::stun)},
        {"click", effect(SoundEffects::kClickSeconds, &SoundEffects::click)},
        {"coin", effect(SoundEffects::kCoinSeconds, &SoundEffects::coin)},
        {"levelup", effect(SoundEffects::kLevelUpSeconds, &SoundEffects::levelUp)},
        {"spin", effect(SoundEffects::kSpinSeconds, &SoundEffects::spin)},
        {"music_lobby", music(&MusicTracks::lobby)},
        {"music_battle", music(&MusicTracks::battle)},
        {"music_showdown", music(&MusicTracks::showdown)},
    };
    const auto found = kRecipes.find(name);
    return found != kRecipes.end() ? &found->second : nullptr;
}

bool g_synthesizes = true;

} // namespace

std::span<const std::string_view> SoundLibrary::effectNames() {
    return kEffects;
}

std::span<const std::string_view> SoundLibrary::musicNames() {
    return kMusic;
}

engine::AudioClipPtr SoundLibrary::clip(std::string_view name) {
    // Kept apart, so that switching synthesis back on never hands out a stand-in.
    static std::map<std::string, engine::AudioClipPtr, std::less<>> made;
    static std::map<std::string, engine::AudioClipPtr, std::less<>> standIns;
    auto& cache = g_synthesizes ? made : standIns;
    if (const auto found = cache.find(name); found != cache.end()) {
        return found->second;
    }
    const Recipe* how = recipe(name);
    engine::AudioClipPtr clip;
    if (how != nullptr) {
        clip = g_synthesizes ? how->make()
                             : engine::AudioClip::silence(std::string(name), how->channels,
                                                          SampleBuffer::kSampleRate, how->frames());
    }
    // Null here means an unknown name or a recipe that made nothing. Neither is cached, so a
    // repeated request tries again and logs again.
    if (!clip) {
        engine::Log::error(fmt::format("No sound called '{}'", name));
        return nullptr;
    }
    cache.emplace(std::string(name), clip);
    return clip;
}

std::vector<engine::AudioClipPtr> SoundLibrary::music() {
    std::vector<engine::AudioClipPtr> playlist;
    for (std::string_view name : kMusic) {
        playlist.push_back(clip(name));
    }
    return playlist;
}

bool SoundLibrary::writeAll(const std::filesystem::path& folder) {
    bool allWritten = true;
    for (const auto names : {effectNames(), musicNames()}) {
        for (std::string_view name : names) {
            if (const engine::AudioClipPtr sound = clip(name)) {
                // The write stands left of && so that it runs even after a failure: if "hit"
                // fails, "swing" is still written, and the result stays false.
                allWritten =
                    engine::WavFile::write(*sound, folder / (std::string(name) + ".wav")) && allWritten;
            } else {
                allWritten = false;
            }
        }
    }
    return allWritten;
}

bool SoundLibrary::synthesizes() {
    return g_synthesizes;
}

void SoundLibrary::setSynthesizes(bool synthesizes) {
    g_synthesizes = synthesizes;
}

} // namespace ka::content
