#pragma once

#include "platform/animation/AnimationClip.h"

#include <array>
#include <memory>

namespace ka::content {

// The fighter's animation clips: keyframed local rotations of the bones of FighterBones.h below the
// skeleton root. The hips are only bobbed (walk); their turn belongs to locomotion, which drives the
// physical hips directly.
//
// Each attack clip calls "OnSwingAudio" as the wind-up ends, "OnStartAttack" as the strike begins and
// "OnStopAttack" once the follow-through has carried the weapon past the target, so the weapon's hit
// window covers the fast part of the swing only.
struct FighterClips {
    // Loops: a standing fighter breathing, weapon held at the ready.
    std::shared_ptr<const engine::AnimationClip> idle;
    // Loops: legs swing in opposition, arms counter-swing, the skeleton's hips bob.
    std::shared_ptr<const engine::AnimationClip> walk;
    // Holds the guard stance every swing starts and ends in; played by the attack selector state.
    std::shared_ptr<const engine::AnimationClip> attackReady;
    // Plays once each: a horizontal slash, an overhead chop, a rising backhand.
    std::array<std::shared_ptr<const engine::AnimationClip>, 3> attacks;
    // Loops: arms spread wide and knees bent, the pose held while the body spins.
    std::shared_ptr<const engine::AnimationClip> skill;
};

// The clips, authored on first use and shared by every fighter.
const FighterClips& fighterClips();

} // namespace ka::content
