#include "content/fighter/FighterClips.h"

#include "content/fighter/FighterBones.h"

#include <string>
#include <vector>

namespace ka::content {

namespace {

using engine::AnimationClip;
using B = FighterBone;

// One bone's local rotation in a key pose, as Euler angles in degrees: pitch about the bone's X (negative
// swings a hanging arm or leg forward, positive bends a knee backward), yaw about Y (positive turns
// toward the fighter's right), roll about Z (positive lifts a limb toward the right).
struct BoneAngles {
    FighterBone bone;
    float pitch;
    float yaw = 0.0f;
    float roll = 0.0f;
};
using Pose = std::vector<BoneAngles>;

// Keys every bone but the hips at `time`: the listed ones at their angles, the others straight. Keying
// every bone in every pose keeps a clip's poses complete, so blending between clips never mixes in a
// stale angle.
void key(AnimationClip& clip, float time, const Pose& pose) {
    for (std::size_t i = 1; i < kFighterBoneCount; ++i) {
        const auto bone = static_cast<FighterBone>(i);
        engine::Quat rotation = engine::identityQuat();
        for (const BoneAngles& angles : pose) {
            if (angles.bone == bone) {
                rotation = engine::eulerDegrees(angles.pitch, angles.yaw, angles.roll);
            }
        }
        clip.rotationKey(bonePath(bone), time, rotation);
    }
}

void bobHips(AnimationClip& clip, float time, float lift) {
    clip.positionKey(bonePath(B::Hips), time, boneOffset(B::Hips) + engine::Vec3(0.0f, lift, 0.0f));
}

// The guard stance: left foot forward, knees soft, the free arm up as a guard, the weapon forward.
const Pose kReady{{B::Spine, 8},
                  {B::Head, -6},
                  {B::UpperArmL, -35, 0, -10},
                  {B::LowerArmL, -70},
                  {B::UpperArmR, -30, 0, 10},
                  {B::LowerArmR, -60},
                  {B::UpperLegL, -14, 0, -4},
                  {B::LowerLegL, 12},
                  {B::UpperLegR, 10, 0, 4},
                  {B::LowerLegR, 14}};

std::shared_ptr<const AnimationClip> makeIdle() {
    // Feet a little apart and knees almost straight, the same on both sides so that the standing body
    // rests on its legs without edging anywhere; `breath` (0..1) lifts the chest and the guard a little.
    const auto standing = [](float breath) {
        return Pose{{B::Spine, 3 + 2 * breath},
                    {B::Head, -3 - 2 * breath},
                    {B::UpperArmL, -10 - 2 * breath, 0, -8 - 2 * breath},
                    {B::LowerArmL, -30 - 4 * breath},
                    {B::UpperArmR, -25 - 3 * breath, 0, 8 + breath},
                    {B::LowerArmR, -55 - 3 * breath},
                    {B::UpperLegL, -1, 0, -3},
                    {B::LowerLegL, 4},
                    {B::UpperLegR, -1, 0, 3},
                    {B::LowerLegR, 4}};
    };
    auto clip = std::make_shared<AnimationClip>("Idle", 1.6f, true);
    key(*clip, 0.0f, standing(0.0f));
    key(*clip, 0.8f, standing(1.0f));
    key(*clip, 1.6f, standing(0.0f));
    return clip;
}

std::shared_ptr<const AnimationClip> makeWalk() {
    // Two steps in half a second: a brisk trot at walking speed. Contact poses have the legs spread
    // and the hips low; passing poses have the swinging knee lifted and the hips high.
    constexpr float kCycle = 0.5f;
    auto clip = std::make_shared<AnimationClip>("Walk", kCycle, true);
    const Pose leftContact{{B::Spine, 6, -6},   {B::Head, -4, 6},          {B::UpperArmL, 20, 0, -6},
                           {B::LowerArmL, -15}, {B::UpperArmR, -35, 0, 6}, {B::LowerArmR, -55},
                           {B::UpperLegL, -32}, {B::LowerLegL, 6},         {B::UpperLegR, 24},
                           {B::LowerLegR, 22}};
    const Pose rightPassing{{B::Spine, 6},
                            {B::Head, -4},
                            {B::UpperArmL, 0, 0, -6},
                            {B::LowerArmL, -18},
                            {B::UpperArmR, -20, 0, 6},
                            {B::LowerArmR, -60},
                            {B::UpperLegL, 0},
                            {B::LowerLegL, 4},
                            {B::UpperLegR, -8},
                            {B::LowerLegR, 45}};
    const Pose rightContact{{B::Spine, 6, 6},    {B::Head, -4, -6},       {B::UpperArmL, -30, 0, -6},
                            {B::LowerArmL, -25}, {B::UpperArmR, 5, 0, 6}, {B::LowerArmR, -50},
                            {B::UpperLegL, 24},  {B::LowerLegL, 22},      {B::UpperLegR, -32},
                            {B::LowerLegR, 6}};
    const Pose leftPassing{{B::Spine, 6},
                           {B::Head, -4},
                           {B::UpperArmL, -5, 0, -6},
                           {B::LowerArmL, -20},
                           {B::UpperArmR, -15, 0, 6},
                           {B::LowerArmR, -55},
                           {B::UpperLegL, -8},
                           {B::LowerLegL, 45},
                           {B::UpperLegR, 0},
                           {B::LowerLegR, 4}};
    key(*clip, 0.0f, leftContact);
    key(*clip, kCycle * 0.25f, rightPassing);
    key(*clip, kCycle * 0.5f, rightContact);
    key(*clip, kCycle * 0.75f, leftPassing);
    key(*clip, kCycle, leftContact);
    for (int k = 0; k <= 4; ++k) {
        bobHips(*clip, kCycle * 0.25f * static_cast<float>(k), k % 2 == 0 ? -0.02f : 0.02f);
    }
    return clip;
}

std::shared_ptr<const AnimationClip> makeReady() {
    auto clip = std::make_shared<AnimationClip>("AttackReady", 0.1f, false);
    key(*clip, 0.0f, kReady);
    key(*clip, 0.1f, kReady);
    return clip;
}

struct SwingTimes {
    float windUp;
    float strike;
    float followThrough;
    float length;
    float startAttack;
    float stopAttack;
};

// A swing from the guard stance and back: wind-up, strike, follow-through, recovery; the events open
// the hit window just after the wind-up and close it during the follow-through.
std::shared_ptr<const AnimationClip> makeSwing(std::string name, const SwingTimes& times, const Pose& windUp,
                                               const Pose& strike, const Pose& followThrough) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), times.length, false);
    key(*clip, 0.0f, kReady);
    key(*clip, times.windUp, windUp);
    key(*clip, times.strike, strike);
    key(*clip, times.followThrough, followThrough);
    key(*clip, times.length, kReady);
    clip->addEvent(times.windUp, "OnSwingAudio")
        .addEvent(times.startAttack, "OnStartAttack")
        .addEvent(times.stopAttack, "OnStopAttack");
    return clip;
}

std::shared_ptr<const AnimationClip> makeSlash() {
    // Arm cocked out to the right with the chest turned after it, then swept across to the left.
    return makeSwing("Attack0", {0.25f, 0.42f, 0.58f, 0.8f, 0.3f, 0.6f},
                     {{B::Spine, 6, 35},
                      {B::Head, -6, -25},
                      {B::UpperArmR, -85, 70},
                      {B::LowerArmR, -20},
                      {B::UpperArmL, -40, 0, -20},
                      {B::LowerArmL, -70},
                      {B::UpperLegL, -14, 0, -4},
                      {B::LowerLegL, 12},
                      {B::UpperLegR, 10, 0, 4},
                      {B::LowerLegR, 14}},
                     {{B::Spine, 12, -25},
                      {B::Head, -6, 15},
                      {B::UpperArmR, -90, -30},
                      {B::LowerArmR, -5},
                      {B::UpperArmL, -20, 0, -10},
                      {B::LowerArmL, -50},
                      {B::UpperLegL, -20, 0, -4},
                      {B::LowerLegL, 16},
                      {B::UpperLegR, 16, 0, 4},
                      {B::LowerLegR, 12}},
                     {{B::Spine, 14, -40},
                      {B::Head, -6, 25},
                      {B::UpperArmR, -70, -75},
                      {B::LowerArmR, -25},
                      {B::UpperArmL, -20, 0, -10},
                      {B::LowerArmL, -50},
                      {B::UpperLegL, -20, 0, -4},
                      {B::LowerLegL, 16},
                      {B::UpperLegR, 16, 0, 4},
                      {B::LowerLegR, 12}});
}

std::shared_ptr<const AnimationClip> makeChop() {
    // Weapon raised over the head and cocked behind it with the chest leaning back, then brought down
    // in front with the whole upper body.
    return makeSwing("Attack1", {0.3f, 0.45f, 0.62f, 0.9f, 0.35f, 0.65f},
                     {{B::Spine, -12, 10},
                      {B::Head, 4},
                      {B::UpperArmR, -170, 0, 8},
                      {B::LowerArmR, -70},
                      {B::UpperArmL, -60, 0, -20},
                      {B::LowerArmL, -40},
                      {B::UpperLegL, -14, 0, -4},
                      {B::LowerLegL, 12},
                      {B::UpperLegR, 10, 0, 4},
                      {B::LowerLegR, 14}},
                     {{B::Spine, 22},
                      {B::Head, -10},
                      {B::UpperArmR, -60, -5},
                      {B::LowerArmR, -10},
                      {B::UpperArmL, -20, 0, -15},
                      {B::LowerArmL, -50},
                      {B::UpperLegL, -20, 0, -4},
                      {B::LowerLegL, 16},
                      {B::UpperLegR, 16, 0, 4},
                      {B::LowerLegR, 12}},
                     {{B::Spine, 26},
                      {B::Head, -10},
                      {B::UpperArmR, -25, -8},
                      {B::LowerArmR, -10},
                      {B::UpperArmL, -20, 0, -15},
                      {B::LowerArmL, -50},
                      {B::UpperLegL, -20, 0, -4},
                      {B::LowerLegL, 16},
                      {B::UpperLegR, 16, 0, 4},
                      {B::LowerLegR, 12}});
}

std::shared_ptr<const AnimationClip> makeBackhand() {
    // Weapon drawn low across the body to the left, then whipped up and out to the right.
    return makeSwing("Attack2", {0.22f, 0.4f, 0.56f, 0.8f, 0.26f, 0.56f},
                     {{B::Spine, 10, -35},
                      {B::Head, -6, 25},
                      {B::UpperArmR, -35, -55},
                      {B::LowerArmR, -40},
                      {B::UpperArmL, -10, 0, -30},
                      {B::LowerArmL, -30},
                      {B::UpperLegL, -14, 0, -4},
                      {B::LowerLegL, 12},
                      {B::UpperLegR, 10, 0, 4},
                      {B::LowerLegR, 14}},
                     {{B::Spine, 0, 30},
                      {B::Head, -6, -20},
                      {B::UpperArmR, -125, 45},
                      {B::LowerArmR, -10},
                      {B::UpperArmL, -40, 0, -25},
                      {B::LowerArmL, -60},
                      {B::UpperLegL, -8, 0, -4},
                      {B::LowerLegL, 8},
                      {B::UpperLegR, -6, 0, 4},
                      {B::LowerLegR, 10}},
                     {{B::Spine, -6, 40},
                      {B::Head, -4, -25},
                      {B::UpperArmR, -150, 70},
                      {B::LowerArmR, -15},
                      {B::UpperArmL, -40, 0, -25},
                      {B::LowerArmL, -60},
                      {B::UpperLegL, -8, 0, -4},
                      {B::LowerLegL, 8},
                      {B::UpperLegR, -6, 0, 4},
                      {B::LowerLegR, 10}});
}

std::shared_ptr<const AnimationClip> makeSkill() {
    // Arms straight out so the weapon sweeps the widest circle; a slow wobble keeps the pose alive.
    auto clip = std::make_shared<AnimationClip>("Skill", 0.6f, true);
    const auto spread = [](float wobble) {
        return Pose{{B::Spine, -4},
                    {B::Head, -2},
                    {B::UpperArmR, -5 + wobble, 0, 88 + wobble},
                    {B::LowerArmR, -10},
                    {B::UpperArmL, -5 + wobble, 0, -88 - wobble},
                    {B::LowerArmL, -10},
                    {B::UpperLegL, -14, 0, -8},
                    {B::LowerLegL, 22},
                    {B::UpperLegR, -14, 0, 8},
                    {B::LowerLegR, 22}};
    };
    key(*clip, 0.0f, spread(0.0f));
    key(*clip, 0.3f, spread(5.0f));
    key(*clip, 0.6f, spread(0.0f));
    return clip;
}

} // namespace

const FighterClips& fighterClips() {
    static const FighterClips clips{
        makeIdle(), makeWalk(), makeReady(), {makeSlash(), makeChop(), makeBackhand()}, makeSkill()};
    return clips;
}

} // namespace ka::content
