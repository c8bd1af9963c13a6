#pragma once

#include "platform/audio/AudioClip.h"

namespace ka::content {

// The game's short sounds, synthesized: mono, 44.1 kHz, peaks below full scale.
class SoundEffects {
public:
    // A punchy thud with a crack on top: a weapon landing (0.4 s).
    static engine::AudioClipPtr hit();
    // A whoosh: noise through a filter that sweeps open and shut (0.35 s).
    static engine::AudioClipPtr swing();
    // A rising whistle: a fighter launched into the air (0.9 s).
    static engine::AudioClipPtr fly();
    // Dizzy chimes circling over a tweeting warble: a fighter stunned (1.2 s).
    static engine::AudioClipPtr stun();
    // A short tick for buttons (0.06 s).
    static engine::AudioClipPtr click();
    // A two-note coin chime (0.45 s).
    static engine::AudioClipPtr coin();
    // A rising arpeggio that rings out: the player's level went up (1.1 s).
    static engine::AudioClipPtr levelUp();
};

} // namespace ka::content
