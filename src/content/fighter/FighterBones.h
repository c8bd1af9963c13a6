#pragma once

#include "platform/math/Math.h"

#include <array>
#include <cstddef>
#include <string>

namespace ka::content {

// The fighter's bones. The animated skeleton and the physical body share this list: every physical
// limb follows the bone of the same index, so a bone index names a limb too.
enum class FighterBone {
    Hips,
    Spine,
    Head,
    UpperArmL,
    LowerArmL,
    UpperArmR,
    LowerArmR,
    UpperLegL,
    LowerLegL,
    UpperLegR,
    LowerLegR,
};

inline constexpr std::size_t kFighterBoneCount = 11;

// Where one bone sits in the standing fighter. The fighter faces +Z with +X on its right (the engine's
// forward and right), and its feet on y = 0.
struct FighterBoneInfo {
    const char* name;
    // Index of the parent bone, -1 for the hips.
    int parent;
    // The joint's position in the standing fighter, relative to the fighter's origin between the feet.
    engine::Vec3 joint;
};

// The table of every bone, parents before children; indexed by FighterBone.
const std::array<FighterBoneInfo, kFighterBoneCount>& fighterBones();

// The bone's entry in fighterBones().
const FighterBoneInfo& boneInfo(FighterBone bone);

// Index of the bone in fighterBones() and in every per-limb array.
constexpr std::size_t boneIndex(FighterBone bone) {
    return static_cast<std::size_t>(bone);
}

// The bone's path below the skeleton root ("Hips/Spine/Head"), as the animation clips address it.
const std::string& bonePath(FighterBone bone);

// The bone's offset from its parent's joint in the standing pose (the hips: from the fighter's origin).
engine::Vec3 boneOffset(FighterBone bone);

} // namespace ka::content
