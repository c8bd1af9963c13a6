#include "content/fighter/FighterBones.h"

namespace ka::content {

namespace {

// A 1.8 m fighter: hips at 0.95 m, shoulders 0.54 m apart, arms hanging at its sides with a hand's
// width of air to the chest, so that a standing fighter's limbs do not rub against each other.
constexpr std::array<FighterBoneInfo, kFighterBoneCount> kBones{{
    {"Hips", -1, {0.0f, 0.95f, 0.0f}},
    {"Spine", 0, {0.0f, 1.05f, 0.0f}},
    {"Head", 1, {0.0f, 1.52f, 0.0f}},
    {"UpperArm_L", 1, {-0.27f, 1.45f, 0.0f}},
    {"LowerArm_L", 3, {-0.27f, 1.15f, 0.0f}},
    {"UpperArm_R", 1, {0.27f, 1.45f, 0.0f}},
    {"LowerArm_R", 5, {0.27f, 1.15f, 0.0f}},
    {"UpperLeg_L", 0, {-0.10f, 0.88f, 0.0f}},
    {"LowerLeg_L", 7, {-0.10f, 0.46f, 0.0f}},
    {"UpperLeg_R", 0, {0.10f, 0.88f, 0.0f}},
    {"LowerLeg_R", 9, {0.10f, 0.46f, 0.0f}},
}};

std::array<std::string, kFighterBoneCount> makePaths() {
    std::array<std::string, kFighterBoneCount> paths;
    for (std::size_t i = 0; i < kBones.size(); ++i) {
        const int parent = kBones[i].parent;
        paths[i] =
            parent < 0 ? kBones[i].name : paths[static_cast<std::size_t>(parent)] + "/" + kBones[i].name;
    }
    return paths;
}

} // namespace

const std::array<FighterBoneInfo, kFighterBoneCount>& fighterBones() {
    return kBones;
}

const FighterBoneInfo& boneInfo(FighterBone bone) {
    return kBones[boneIndex(bone)];
}

const std::string& bonePath(FighterBone bone) {
    static const std::array<std::string, kFighterBoneCount> paths = makePaths();
    return paths[boneIndex(bone)];
}

engine::Vec3 boneOffset(FighterBone bone) {
    const FighterBoneInfo& info = boneInfo(bone);
    return info.parent < 0 ? info.joint : info.joint - kBones[static_cast<std::size_t>(info.parent)].joint;
}

} // namespace ka::content
