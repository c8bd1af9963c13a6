#pragma once

#include "platform/audio/AudioClip.h"

namespace ka::content {

// The game's short sounds, synthesized: mono, 44.1 kHz, peaks below full scale. Their lengths in
// seconds are constants, known without rendering them.
class SoundEffects {
public:
    static constexpr float kHitSeconds = 0.4f;
    static constexpr float kSwingSeconds = 0.35f;
    static constexpr float kFlySeconds = 0.9f;
    static constexpr float kStunSeconds = 1.2f;
    static constexpr float kClickSeconds = 0.06f;
    static constexpr float kCoinSeconds = 0.45f;
    static constexpr float kLevelUpSeconds = 1.1f;
    static constexpr float kSpinSeconds = 1.1f;

    // A punchy thud with a crack on top: a weapon landing.
    static engine::AudioClipPtr hit();
    // A whoosh: noise through a filter that sweeps open and shut.
    static engine::AudioClipPtr swing();
    // A rising whistle: a fighter launched into the air.
    static engine::AudioClipPtr fly();
    // Dizzy chimes circling over a tweeting warble: a fighter stunned.
    static engine::AudioClipPtr stun();
    // A spin: three whooshes in quick succession over a low hum that rises, the weapon going round.
    static engine::AudioClipPtr spin();
    // A short tick for buttons.
    static engine::AudioClipPtr click();
    // A two-note coin chime.
    static engine::AudioClipPtr coin();
    // A rising arpeggio that rings out: the player's level went up.
    static engine::AudioClipPtr levelUp();
};

} // namespace ka::content
