#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorParameter.h"
#include "platform/animation/AnimatorState.h"
#include "platform/animation/AnimatorTransition.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The shared description of an animation state machine: parameters with their defaults, states,
// transitions and the entry state. Authored once (in code), then shared between animators as
// std::shared_ptr<const AnimatorController>. Declare parameters before the states and transitions that
// use them. Authoring mistakes (duplicate or unknown names, wrong parameter types) throw
// std::invalid_argument with a message naming the culprit.
//
// Transitions are evaluated in the order added, any-state transitions before those of the current
// state; the first that holds fires.
class AnimatorController {
public:
    AnimatorController() = default;
    // States and transitions point back at their controller, so it stays where it was made.
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    // Declares a float parameter.
    void addFloat(std::string name, float defaultValue = 0.0f);
    // Declares an int parameter.
    void addInt(std::string name, int defaultValue = 0);
    // Declares a bool parameter.
    void addBool(std::string name, bool defaultValue = false);
    // Declares a trigger: a bool that stays set until a transition it enables fires.
    void addTrigger(std::string name);

    // The declared parameters, in declaration order.
    int parameterCount() const { return static_cast<int>(m_parameters.size()); }
    const AnimatorParameter& parameter(int index) const {
        return m_parameters[static_cast<std::size_t>(index)];
    }
    // Index of the parameter with this name hash (see animatorHash), or -1.
    int findParameter(int nameHash) const;
    // Index of the parameter with this name, or -1.
    int findParameter(std::string_view name) const;

    // Adds a state playing `clip` (null: hold the rest pose); the first state added is the entry state.
    AnimatorState& addState(std::string name, std::shared_ptr<const AnimationClip> clip);
    // Makes the state named `name` the one every animator starts in.
    void setEntryState(std::string_view name);
    // Index of the entry state, or -1 while there are no states.
    int entryState() const { return m_entryState; }

    // The states, in the order added.
    int stateCount() const { return static_cast<int>(m_states.size()); }
    const AnimatorState& state(int index) const { return m_states[static_cast<std::size_t>(index)]; }
    AnimatorState& state(int index) { return m_states[static_cast<std::size_t>(index)]; }
    // Index of the state with this name hash, or -1.
    int findState(int nameHash) const;
    // Index of the state with this name, or -1.
    int findState(std::string_view name) const;

    // Adds a transition from the state `from` to the state `to`.
    AnimatorTransition& addTransition(std::string_view from, std::string_view to);
    // Adds a transition to the state `to` that may fire whatever state is playing.
    AnimatorTransition& addAnyStateTransition(std::string_view to);

    // Every transition, in the order added (the order of evaluation).
    int transitionCount() const { return static_cast<int>(m_transitions.size()); }
    const AnimatorTransition& transition(int index) const {
        return m_transitions[static_cast<std::size_t>(index)];
    }

private:
    AnimatorParameter& declare(std::string name, AnimatorParameterType type);
    int requireState(std::string_view name) const;

    // Deques keep the references handed out by the builders valid while more are added.
    std::deque<AnimatorParameter> m_parameters;
    std::deque<AnimatorState> m_states;
    std::deque<AnimatorTransition> m_transitions;
    int m_entryState = -1;
};

} // namespace engine
