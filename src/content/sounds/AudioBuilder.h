#pragma once

#include "audio/MusicManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

namespace ka::content {

// Shorthands for the audio objects scenes author.
class AudioBuilder {
public:
    // Loudness of the music under the effects.
    static constexpr float kMusicVolume = 0.55f;

    // A music player object under `parent` (null: a root of the active scene) over `playlist`: its
    // source neither starts by itself nor loops, so the player decides every clip.
    static MusicManager* music(const std::string& name, std::vector<engine::AudioClipPtr> playlist,
                               engine::Transform* parent = nullptr);
    // An inactive sound-emitter template for a pool: a source that plays `clip` once whenever the copy
    // is activated, heard from where it is, with a pitch drawn once from `pitchRange` (x to y).
    static engine::GameObject* emitter(const std::string& name, engine::AudioClipPtr clip,
                                       const engine::Vec2& pitchRange = {0.9f, 1.1f},
                                       engine::Transform* parent = nullptr);
};

} // namespace ka::content
