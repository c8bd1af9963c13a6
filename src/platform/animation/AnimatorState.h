#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/StateMachineBehaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class AnimatorController;

// A state of an animator controller: a clip played at a speed, optionally multiplied by a float
// parameter, and the behaviours every animator attaches to it. Made by AnimatorController::addState.
class AnimatorState {
public:
    // A state at speed 1 without behaviours; made by the controller, which resolves parameter names.
    AnimatorState(const AnimatorController& owner, std::string name,
                  std::shared_ptr<const AnimationClip> clip);

    // The state's name and its hash (see animatorHash).
    const std::string& name() const { return m_name; }
    int nameHash() const { return m_nameHash; }
    // The clip, or null for a state that holds the skeleton at its rest pose.
    const std::shared_ptr<const AnimationClip>& clip() const { return m_clip; }
    // Length in seconds that normalized time refers to: the clip's, or 1 without a clip.
    float length() const { return m_clip ? m_clip->length() : 1.0f; }
    // Whether the state's clip loops.
    bool isLooping() const { return m_clip && m_clip->isLooping(); }

    // Playback speed before the speed parameter (1 by default).
    float speed() const { return m_speed; }
    // Playback speed of the state (1 plays the clip at its own pace); throws for a non-finite value.
    AnimatorState& setSpeed(float speed);
    // Index of the float parameter multiplying the speed, or -1.
    int speedParameter() const { return m_speedParameter; }
    // Multiplies the state's speed by the float parameter `name`; throws std::invalid_argument when the
    // controller has no float parameter of that name.
    AnimatorState& setSpeedParameter(std::string_view name);

    // Attaches a behaviour built from `args`; the returned prototype may be configured further, and
    // every animator bound afterwards gets its own copy of it.
    template <typename T, typename... Args>
    T& addBehaviour(Args&&... args) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T> && std::is_copy_constructible_v<T>,
                      "a state behaviour derives from StateMachineBehaviour and can be copied");
        auto prototype = std::make_shared<T>(std::forward<Args>(args)...);
        T& raw = *prototype;
        m_behaviours.push_back(
            Prototype{std::move(prototype),
                      [](const StateMachineBehaviour& original) -> std::unique_ptr<StateMachineBehaviour> {
                          return std::make_unique<T>(static_cast<const T&>(original));
                      }});
        return raw;
    }
    // Number of behaviours attached.
    int behaviourCount() const { return static_cast<int>(m_behaviours.size()); }
    // A fresh copy of every attached behaviour, for one animator.
    std::vector<std::unique_ptr<StateMachineBehaviour>> makeBehaviours() const;

private:
    struct Prototype {
        std::shared_ptr<StateMachineBehaviour> object;
        std::unique_ptr<StateMachineBehaviour> (*copy)(const StateMachineBehaviour&);
    };

    const AnimatorController* m_owner;
    std::string m_name;
    int m_nameHash;
    std::shared_ptr<const AnimationClip> m_clip;
    float m_speed = 1.0f;
    int m_speedParameter = -1;
    std::vector<Prototype> m_behaviours;
};

} // namespace engine
