/*
 * Implements the part of a component that depends on the engine around it. Changes of the enabled
 * flag reach the current Engine only while the owning object is active, and coroutines and delayed
 * calls are forwarded to that engine's scheduler with this component as their owner.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace engine {

// Only the enabled flag is taken over; the owner stays null and the lifecycle flags false, so a
// copy has yet to be attached and awoken.
Component::Component(const Component& other) : Object(other), m_enabled(other.m_enabled) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return m_gameObject->transform();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    // Stored before the engine is called, so hooks run from there already see the new value.
    m_enabled = enabled;
    if (m_gameObject == nullptr || !m_gameObject->activeInHierarchy()) {
        return;
    }
    Engine& engine = Engine::current();
    if (enabled) {
        engine.awakeAndEnable(*this);
    } else {
        engine.disableComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject != nullptr && m_gameObject->activeInHierarchy();
}

CoroutineHandle Component::startCoroutine(Coroutine sequence) {
    return Engine::current().scheduler().start(*this, std::move(sequence));
}

void Component::stopCoroutine(CoroutineHandle& handle) {
    Engine::current().scheduler().stop(handle);
    handle.reset();
}

void Component::stopAllCoroutines() {
    Engine::current().scheduler().stopAll(*this);
}

bool Component::isRunning(const CoroutineHandle& handle) const {
    return Engine::current().scheduler().isRunning(handle);
}

void Component::invoke(std::string_view method, float delay) {
    // The scheduler gets an absolute due time: at 10 s, a delay of 1.5 gives 11.5.
    Engine::current().scheduler().invoke(*this, method, Time::timeAsDouble() + static_cast<double>(delay));
}

void Component::cancelInvoke(std::string_view method) {
    Engine::current().scheduler().cancelInvoke(*this, method);
}

void Component::cancelInvoke() {
    Engine::current().scheduler().cancelAllInvokes(*this);
}

bool Component::isInvoking(std::string_view method) const {
    return Engine::current().scheduler().isInvoking(*this, method);
}

} // namespace engine
