/*
 * Configures a state through chainable setters that throw before storing an invalid value, and
 * produces fresh behaviour objects from the prototypes it holds. The owning controller is
 * consulted to resolve parameter names.
 */
#include "platform/animation/AnimatorState.h"

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorHash.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace engine {

// The hash reads m_name because `name` has been moved from; this relies on m_name being declared
// before m_nameHash, as members initialize in declaration order.
AnimatorState::AnimatorState(const AnimatorController& owner, std::string name,
                             std::shared_ptr<const AnimationClip> clip)
    : m_owner(&owner), m_name(std::move(name)), m_nameHash(animatorHash(m_name)), m_clip(std::move(clip)) {}

AnimatorState& AnimatorState::setSpeed(float speed) {
    // Rejects NaN and infinities only; zero and negative speeds are accepted.
    if (!std::isfinite(speed)) {
        throw std::invalid_argument(fmt::format("animator state '{}': speed is not finite", m_name));
    }
    m_speed = speed;
    return *this;
}

AnimatorState& AnimatorState::setSpeedParameter(std::string_view name) {
    const int index = m_owner->findParameter(name);
    if (index < 0 || m_owner->parameter(index).type != AnimatorParameterType::Float) {
        throw std::invalid_argument(
            fmt::format("animator state '{}': no float parameter '{}' for the speed", m_name, name));
    }
    // Stored as an index, so the parameter must be declared before this call.
    m_speedParameter = index;
    return *this;
}

std::vector<std::unique_ptr<StateMachineBehaviour>> AnimatorState::makeBehaviours() const {
    std::vector<std::unique_ptr<StateMachineBehaviour>> made;
    made.reserve(m_behaviours.size());
    for (const Prototype& prototype : m_behaviours) {
        made.push_back(prototype.copy(*prototype.object));
    }
    return made;
}

} // namespace engine
