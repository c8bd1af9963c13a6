#pragma once

#include <string_view>
#include <vector>

namespace engine {

class AnimatorController;

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

// A transition of an animator controller from one state (or from any state) to another. It fires when
// all its conditions hold and, if it has an exit time, once the source state has played that far; the
// animator then cross-fades to the destination over `duration` seconds. Made by
// AnimatorController::addTransition / addAnyStateTransition and configured with the chained setters,
// which throw std::invalid_argument for an unknown parameter or one of the wrong type.
class AnimatorTransition {
public:
    static constexpr int kAnyState = -1;

    struct Condition {
        AnimatorConditionMode mode;
        int parameter; // index in the controller's parameters
        float threshold;
        int intThreshold;
    };

    // A transition without conditions; made by the controller, which resolves parameter names.
    AnimatorTransition(const AnimatorController& owner, int from, int to);

    // Holds while the bool (or trigger) `parameter` is true; a trigger is reset when this fires.
    AnimatorTransition& ifTrue(std::string_view parameter);
    // Holds while the bool `parameter` is false.
    AnimatorTransition& ifFalse(std::string_view parameter);
    // Holds while the int `parameter` equals `value`.
    AnimatorTransition& ifEquals(std::string_view parameter, int value);
    // Holds while the int `parameter` differs from `value`.
    AnimatorTransition& ifNotEquals(std::string_view parameter, int value);
    // Holds while the float or int `parameter` is strictly greater than `value`.
    AnimatorTransition& ifGreater(std::string_view parameter, float value);
    // Holds while the float or int `parameter` is strictly less than `value`.
    AnimatorTransition& ifLess(std::string_view parameter, float value);
    // Waits until the source state's normalized time reaches `normalizedTime`. Below 1 on a looping
    // state the exit point comes round every loop: the transition may fire from that point to the end
    // of each loop.
    AnimatorTransition& exitTime(float normalizedTime);
    // Cross-fade length in seconds of animator time; 0 switches at once.
    AnimatorTransition& duration(float seconds);
    // Whether an any-state transition may restart the state it leads to (off by default, so that a
    // condition that stays true does not restart its state every frame).
    AnimatorTransition& canTransitionToSelf(bool allowed);

    // Source state index, or kAnyState.
    int from() const { return m_from; }
    // Destination state index.
    int to() const { return m_to; }
    // The settings above, as read by the animator.
    const std::vector<Condition>& conditions() const { return m_conditions; }
    bool hasExitTime() const { return m_hasExitTime; }
    float exitTimeValue() const { return m_exitTime; }
    float durationValue() const { return m_duration; }
    bool canTransitionToSelfValue() const { return m_canTransitionToSelf; }

private:
    AnimatorTransition& add(std::string_view parameter, AnimatorConditionMode mode, float threshold,
                            int intThreshold);

    const AnimatorController* m_owner;
    int m_from;
    int m_to;
    std::vector<Condition> m_conditions;
    bool m_hasExitTime = false;
    float m_exitTime = 0.0f;
    float m_duration = 0.0f;
    bool m_canTransitionToSelf = false;
};

} // namespace engine
