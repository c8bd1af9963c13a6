/*
 * Fills in a transition through chained setters that check their arguments at once and throw on
 * bad ones. The condition setters funnel into add(), which turns the parameter name into an index
 * in the owner's parameters and checks its type, so the stored conditions carry indices rather
 * than names. The timing setters check their number and store it directly.
 */
#include "platform/animation/AnimatorTransition.h"

#include "platform/animation/AnimatorController.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace engine {
namespace {

// Triggers pass for If but not for IfNot, and equality is limited to ints, so floats can be
// compared only with Greater or Less.
bool accepts(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
    case AnimatorConditionMode::If:
        return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::IfNot:
        return type == AnimatorParameterType::Bool;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEquals:
        return type == AnimatorParameterType::Int;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
        return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    }
    return false;
}

} // namespace

AnimatorTransition::AnimatorTransition(const AnimatorController& owner, int from, int to)
    : m_owner(&owner), m_from(from), m_to(to) {}

// All checks come before the push_back, so a throw leaves the conditions as they were. Repeated
// calls append: ifGreater with 0 and then ifLess with 10 on one parameter stores two conditions,
// which together describe a range.
AnimatorTransition& AnimatorTransition::add(std::string_view parameter, AnimatorConditionMode mode,
                                            float threshold, int intThreshold) {
    const int index = m_owner->findParameter(parameter);
    if (index < 0) {
        throw std::invalid_argument(fmt::format("animator transition: no parameter '{}'", parameter));
    }
    if (!accepts(mode, m_owner->parameter(index).type)) {
        throw std::invalid_argument(fmt::format(
            "animator transition: parameter '{}' has the wrong type for this condition", parameter));
    }
    if (!std::isfinite(threshold)) {
        throw std::invalid_argument(
            fmt::format("animator transition: threshold of '{}' is not finite", parameter));
    }
    m_conditions.push_back(Condition{mode, index, threshold, intThreshold});
    return *this;
}

AnimatorTransition& AnimatorTransition::ifTrue(std::string_view parameter) {
    return add(parameter, AnimatorConditionMode::If, 0.0f, 0);
}

AnimatorTransition& AnimatorTransition::ifFalse(std::string_view parameter) {
    return add(parameter, AnimatorConditionMode::IfNot, 0.0f, 0);
}

AnimatorTransition& AnimatorTransition::ifEquals(std::string_view parameter, int value) {
    return add(parameter, AnimatorConditionMode::Equals, 0.0f, value);
}

AnimatorTransition& AnimatorTransition::ifNotEquals(std::string_view parameter, int value) {
    return add(parameter, AnimatorConditionMode::NotEquals, 0.0f, value);
}

// The bound stays a float even for an int parameter, and intThreshold is left at 0.
AnimatorTransition& AnimatorTransition::ifGreater(std::string_view parameter, float value) {
    return add(parameter, AnimatorConditionMode::Greater, value, 0);
}

AnimatorTransition& AnimatorTransition::ifLess(std::string_view parameter, float value) {
    return add(parameter, AnimatorConditionMode::Less, value, 0);
}

AnimatorTransition& AnimatorTransition::exitTime(float normalizedTime) {
    // NaN compares false with everything, so the sign test alone would let it through.
    if (!std::isfinite(normalizedTime) || normalizedTime < 0.0f) {
        throw std::invalid_argument(
            fmt::format("animator transition: exit time {} must be >= 0", normalizedTime));
    }
    // A separate flag is needed because 0 is a valid exit time: exitTime(0) still marks the
    // transition as having one.
    m_hasExitTime = true;
    m_exitTime = normalizedTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::duration(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        throw std::invalid_argument(fmt::format("animator transition: duration {} must be >= 0", seconds));
    }
    m_duration = seconds;
    return *this;
}

AnimatorTransition& AnimatorTransition::canTransitionToSelf(bool allowed) {
    m_canTransitionToSelf = allowed;
    return *this;
}

} // namespace engine
