/*
 * Measures the per-frame cost of playing and cross-fading clips on eight skeletons. One list of
 * bone paths both builds each object hierarchy and keys the clips, so the tracks name exactly the
 * objects below a skeleton's root. The animators share one controller, and the loop flips their
 * Attack parameter at intervals while engine.tick advances them.
 */
#include "platform/animation/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

using namespace engine;

namespace {

// A humanoid-sized chain of bones: Hips, then 14 bones in a few limbs.
const std::vector<std::string>& bonePaths() {
    // Parents must come before their children, because makeSkeleton looks each parent up with
    // at(), which throws when the path has not been made yet.
    static const std::vector<std::string> paths{
        "Hips",
        "Hips/Spine",
        "Hips/Spine/Chest",
        "Hips/Spine/Chest/Head",
        "Hips/Spine/Chest/UpperArm_L",
        "Hips/Spine/Chest/UpperArm_L/LowerArm_L",
        "Hips/Spine/Chest/UpperArm_R",
        "Hips/Spine/Chest/UpperArm_R/LowerArm_R",
        "Hips/Spine/Chest/UpperArm_R/LowerArm_R/Hand_R",
        "Hips/UpperLeg_L",
        "Hips/UpperLeg_L/LowerLeg_L",
        "Hips/UpperLeg_L/LowerLeg_L/Foot_L",
        "Hips/UpperLeg_R",
        "Hips/UpperLeg_R/LowerLeg_R",
        "Hips/UpperLeg_R/LowerLeg_R/Foot_R",
    };
    return paths;
}

GameObject* makeSkeleton(const std::string& name) {
    GameObject* root = GameObject::create(name);
    std::unordered_map<std::string, Transform*> made{{"", &root->transform()}};
    for (const std::string& path : bonePaths()) {
        const auto slash = path.rfind('/');
        // "Hips/Spine/Chest" splits into parent "Hips/Spine" and name "Chest". "Hips" has no
        // slash, so its parent is "", the root's entry, and slash + 1 wraps from npos to 0, which
        // keeps the whole name.
        const std::string parent = slash == std::string::npos ? "" : path.substr(0, slash);
        made[path] = &GameObject::create(path.substr(slash + 1), made.at(parent))->transform();
    }
    return root;
}

std::shared_ptr<AnimationClip> swingClip(std::string name, float amplitude) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), 0.8f, true);
    for (const std::string& path : bonePaths()) {
        // Nine keys span 0.0 to 0.8 s, the clip's whole length. 7.85 * 0.8 is about 6.28, one full
        // sine period, so the last key matches the first and the loop closes without a jump.
        for (int k = 0; k <= 8; ++k) {
            const float t = 0.1f * static_cast<float>(k);
            clip->rotationKey(path, t, eulerDegrees(amplitude * std::sin(t * 7.85f), 0, amplitude * 0.5f));
        }
    }
    clip->addEvent(0.3f, "OnStartAttack").addEvent(0.6f, "OnStopAttack");
    return clip;
}

// Eight fighters of fifteen bones, switching between two clips with cross-fades, one frame per
// iteration: the animation share of a fight's frame.
void BM_EightFightersAnimate(benchmark::State& state) {
    Engine engine;
    auto controller = std::make_shared<AnimatorController>();
    controller->addBool("Attack");
    controller->addFloat("SpeedFactor", 1.0f);
    controller->addState("Walk", swingClip("walk", 30.0f));
    controller->addState("Attack", swingClip("attack", 80.0f)).setSpeedParameter("SpeedFactor");
    controller->addTransition("Walk", "Attack").ifTrue("Attack").duration(0.1f);
    controller->addTransition("Attack", "Walk").ifFalse("Attack").duration(0.1f);
    std::vector<Animator*> animators;
    for (int i = 0; i < 8; ++i) {
        animators.push_back(makeSkeleton("Fighter" + std::to_string(i))->addComponent<Animator>(controller));
    }
    int frame = 0;
    for (auto _ : state) {
        // Frame 0 turns Attack on, frame 20 off, frame 40 on again. Twenty frames are a third of a
        // second, longer than the 0.1 s fades, which take about six frames.
        if (frame % 20 == 0) {
            for (Animator* animator : animators) {
                animator->setBool("Attack", (frame / 20) % 2 == 0);
            }
        }
        ++frame;
        engine.tick(1.0f / 60.0f);
    }
}
BENCHMARK(BM_EightFightersAnimate);

} // namespace
