#pragma once

#include "platform/animation/Animator.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

// A skeleton of two bones, "Rig/Hips/Spine", with the animator going on "Rig".
class TwoBoneRig : public ::testing::Test {
protected:
    Engine engine;
    GameObject* rig = GameObject::create("Rig");
    GameObject* hips = GameObject::create("Hips", &rig->transform());
    GameObject* spine = GameObject::create("Spine", &hips->transform());

    Animator* addAnimator(std::shared_ptr<const AnimatorController> controller) {
        return rig->addComponent<Animator>(std::move(controller));
    }

    // Turns the hips about the vertical axis from `from` to `to` degrees over the clip.
    static std::shared_ptr<AnimationClip> turnClip(std::string name, float from, float to,
                                                   float length = 1.0f, bool loop = true) {
        auto clip = std::make_shared<AnimationClip>(std::move(name), length, loop);
        clip->rotationKey("Hips", 0.0f, eulerDegrees(0, from, 0))
            .rotationKey("Hips", length, eulerDegrees(0, to, 0));
        return clip;
    }

    // The bone's local turn in degrees (0..180).
    static float turnOf(const GameObject* bone) {
        return angleBetween(identityQuat(), bone->transform().localRotation());
    }
};

// Records the clip events it knows; every other method name is left to other components.
class EventRecorder : public Component {
    KA_COMPONENT(EventRecorder)
public:
    std::vector<std::string> calls;
    bool invokeByName(std::string_view method) override {
        if (method == "OnStartAttack" || method == "OnStopAttack" || method == "Mark") {
            calls.emplace_back(method);
            return true;
        }
        return false;
    }
};

} // namespace engine::testing
