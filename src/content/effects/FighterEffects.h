#pragma once

#include "core/EffectInfo.h"
#include "core/SoundInfo.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace ka::content {

// The pooled effect and sound-emitter templates every fighter of a map shares, with their pool
// settings. The templates hang under one inactive holder, so that they neither play nor draw; the
// pools make active copies of them. Sizes are set for a match of up to eight fighters.
struct FighterEffects {
    // The inactive parent of every template.
    engine::GameObject* holder = nullptr;
    // A short burst of sparks where a weapon meets a body.
    Core::EffectInfo hitSparks;
    // A ring of debris thrown out when a fighter is stunned.
    Core::EffectInfo stunBurst;
    // Stars circling a stunned head; the stun takes it back when it ends.
    Core::EffectInfo stunStars;
    // Shown over a fighter that made a kill, one drawn at random.
    std::vector<Core::EffectInfo> positiveEmojis;
    // Shown over a fighter that died, one drawn at random.
    std::vector<Core::EffectInfo> negativeEmojis;
    // One-shot emitters of the synthesized clips "hit", "swing", "fly" and "stun".
    Core::SoundInfo hitSound;
    Core::SoundInfo swingSound;
    Core::SoundInfo flySound;
    Core::SoundInfo stunSound;

    // Every effect configuration, for a PoolingStartup.
    std::vector<Core::EffectInfo> allEffects() const;
    // Every sound configuration, for a PoolingStartup.
    std::vector<Core::SoundInfo> allSounds() const;
};

// Builds the templates under a new inactive holder "EffectTemplates" below `parent` (null: a root
// object of the active scene).
FighterEffects buildFighterEffects(engine::Transform* parent);

} // namespace ka::content
