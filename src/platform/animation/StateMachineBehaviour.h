#pragma once

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Game logic attached to a state of an animator controller. The controller keeps a configured
// prototype; every animator gets its own copy (made with the copy constructor), so a behaviour may keep
// per-fighter state in its fields.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    // The animator started playing the state: when a transition toward it begins, on play(), or when the
    // state is the entry state on the animator's first update.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    // Every animator update while the state plays (also while it fades in or out).
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    // The animator stopped playing the state: when a transition away from it completes, or on play().
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}

protected:
    StateMachineBehaviour() = default;
    StateMachineBehaviour(const StateMachineBehaviour&) = default;
    StateMachineBehaviour& operator=(const StateMachineBehaviour&) = default;
};

} // namespace engine
