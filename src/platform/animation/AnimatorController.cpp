/*
 * Builds the lists of parameters, states and transitions, and resolves names to positions in them.
 * Names are checked before a list is touched, so a call rejected for its name throws and leaves
 * the controller as it was. Transitions hold state indices rather than names, so the states they
 * join must be added first. Entries are only ever appended, which keeps an index valid once handed
 * out.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/AnimatorHash.h"

#include <fmt/format.h>
#include <stdexcept>

namespace engine {

// Shared by the add functions, which write the default for their type through the returned
// reference. Duplicates are detected by hash alone, so a different name that hashes to the same
// value is rejected too; lookups by hash would otherwise reach only the first.
AnimatorParameter& AnimatorController::declare(std::string name, AnimatorParameterType type) {
    if (name.empty()) {
        throw std::invalid_argument("animator controller: a parameter needs a name");
    }
    // Taken while `name` is still intact, since it is moved into the parameter below.
    const int hash = animatorHash(name);
    if (findParameter(hash) >= 0) {
        throw std::invalid_argument(fmt::format("animator controller: parameter '{}' declared twice", name));
    }
    AnimatorParameter& parameter = m_parameters.emplace_back();
    parameter.name = std::move(name);
    parameter.nameHash = hash;
    parameter.type = type;
    return parameter;
}

void AnimatorController::addFloat(std::string name, float defaultValue) {
    declare(std::move(name), AnimatorParameterType::Float).defaultFloat = defaultValue;
}

void AnimatorController::addInt(std::string name, int defaultValue) {
    declare(std::move(name), AnimatorParameterType::Int).defaultInt = defaultValue;
}

void AnimatorController::addBool(std::string name, bool defaultValue) {
    declare(std::move(name), AnimatorParameterType::Bool).defaultBool = defaultValue;
}

void AnimatorController::addTrigger(std::string name) {
    declare(std::move(name), AnimatorParameterType::Trigger);
}

int AnimatorController::findParameter(int nameHash) const {
    for (std::size_t i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters[i].nameHash == nameHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Compares the name after the hash lookup, so an undeclared name whose hash matches a declared one
// gives -1 instead of the wrong parameter.
int AnimatorController::findParameter(std::string_view name) const {
    const int index = findParameter(animatorHash(name));
    return index >= 0 && m_parameters[static_cast<std::size_t>(index)].name == name ? index : -1;
}

AnimatorState& AnimatorController::addState(std::string name, std::shared_ptr<const AnimationClip> clip) {
    if (name.empty()) {
        throw std::invalid_argument("animator controller: a state needs a name");
    }
    if (findState(animatorHash(name)) >= 0) {
        throw std::invalid_argument(fmt::format("animator controller: state '{}' added twice", name));
    }
    m_states.emplace_back(*this, std::move(name), std::move(clip));
    // Only the first state sets this: it goes from -1 to 0, and later additions leave it, or a
    // choice made by setEntryState, alone.
    if (m_entryState < 0) {
        m_entryState = 0;
    }
    return m_states.back();
}

void AnimatorController::setEntryState(std::string_view name) {
    m_entryState = requireState(name);
}

int AnimatorController::findState(int nameHash) const {
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i].nameHash() == nameHash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::findState(std::string_view name) const {
    const int index = findState(animatorHash(name));
    return index >= 0 && m_states[static_cast<std::size_t>(index)].name() == name ? index : -1;
}

int AnimatorController::requireState(std::string_view name) const {
    const int index = findState(name);
    if (index < 0) {
        throw std::invalid_argument(fmt::format("animator controller: no state '{}'", name));
    }
    return index;
}

// With states "idle" and "run" added in that order, a transition from "run" to "idle" stores
// source 1 and destination 0.
AnimatorTransition& AnimatorController::addTransition(std::string_view from, std::string_view to) {
    const int source = requireState(from);
    const int destination = requireState(to);
    return m_transitions.emplace_back(*this, source, destination);
}

AnimatorTransition& AnimatorController::addAnyStateTransition(std::string_view to) {
    const int destination = requireState(to);
    return m_transitions.emplace_back(*this, AnimatorTransition::kAnyState, destination);
}

} // namespace engine
