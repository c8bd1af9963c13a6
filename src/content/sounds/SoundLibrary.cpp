#include "content/sounds/SoundLibrary.h"

#include "content/sounds/MusicRenderer.h"
#include "content/sounds/MusicTracks.h"
#include "content/sounds/SoundEffects.h"
#include "platform/audio/WavFile.h"
#include "platform/log/Log.h"

#include <fmt/format.h>
#include <functional>
#include <map>
#include <string>

namespace ka::content {
namespace {

constexpr std::string_view kEffects[] = {"hit", "swing", "fly", "stun", "click", "coin", "levelup"};
constexpr std::string_view kMusic[] = {"music_lobby", "music_battle", "music_showdown"};

// How to make each sound.
engine::AudioClipPtr synthesize(std::string_view name) {
    static const std::map<std::string_view, std::function<engine::AudioClipPtr()>> kMakers = {
        {"hit", &SoundEffects::hit},
        {"swing", &SoundEffects::swing},
        {"fly", &SoundEffects::fly},
        {"stun", &SoundEffects::stun},
        {"click", &SoundEffects::click},
        {"coin", &SoundEffects::coin},
        {"levelup", &SoundEffects::levelUp},
        {"music_lobby", [] { return MusicRenderer::render(MusicTracks::lobby()); }},
        {"music_battle", [] { return MusicRenderer::render(MusicTracks::battle()); }},
        {"music_showdown", [] { return MusicRenderer::render(MusicTracks::showdown()); }},
    };
    const auto found = kMakers.find(name);
    return found != kMakers.end() ? found->second() : nullptr;
}

} // namespace

std::span<const std::string_view> SoundLibrary::effectNames() {
    return kEffects;
}

std::span<const std::string_view> SoundLibrary::musicNames() {
    return kMusic;
}

engine::AudioClipPtr SoundLibrary::clip(std::string_view name) {
    static std::map<std::string, engine::AudioClipPtr, std::less<>> made;
    if (const auto found = made.find(name); found != made.end()) {
        return found->second;
    }
    engine::AudioClipPtr clip = synthesize(name);
    if (!clip) {
        engine::Log::error(fmt::format("No sound called '{}'", name));
        return nullptr;
    }
    made.emplace(std::string(name), clip);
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
                allWritten =
                    engine::WavFile::write(*sound, folder / (std::string(name) + ".wav")) && allWritten;
            } else {
                allWritten = false;
            }
        }
    }
    return allWritten;
}

} // namespace ka::content
