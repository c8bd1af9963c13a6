#pragma once

#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace ka::content {

// Every sound of the game by name. A clip is synthesized the first time it is asked for and shared
// from then on (main thread only), so start-up pays only for the sounds a scene uses.
//
// A run that will never play a sound (the headless simulator) switches synthesis off: clip() then
// hands out silent stand-ins with each sound's name, channels, rate and length, made without
// rendering anything, so that playback runs exactly as it would (a music loop ends when the real
// one would, and the next one is drawn then).
class SoundLibrary {
public:
    // The effect clips: "hit", "swing", "fly", "stun", "click", "coin", "levelup".
    static std::span<const std::string_view> effectNames();
    // The music loops: "music_lobby", "music_battle", "music_showdown".
    static std::span<const std::string_view> musicNames();
    // The clip called `name`; null with an error logged when there is no such sound.
    static engine::AudioClipPtr clip(std::string_view name);
    // Every music loop, in musicNames() order: a playlist.
    static std::vector<engine::AudioClipPtr> music();
    // Writes every sound as <name>.wav into `folder` (which must exist); false when one failed.
    static bool writeAll(const std::filesystem::path& folder);
    // Whether clip() synthesizes the sounds (the default) or hands out silent stand-ins.
    static bool synthesizes();
    static void setSynthesizes(bool synthesizes);
};

} // namespace ka::content
