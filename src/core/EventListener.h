#pragma once

#include "core/EventPayload.h"
#include "platform/scene/Component.h"

#include <array>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

namespace ka {

// A subscription to the bus: an operation bound to an object. Its identity is (bound object,
// operation), so the same member function bound to the same object is the same listener wherever it
// was built, and a different member function of that object is another listener. A free callable
// gets a fresh identity when it is wrapped; keep the listener to remove it later.
//
// A listener fails when it throws or when its bound object has been destroyed; the bus drops failed
// listeners (see EventListenerTable).
template <typename... Payloads>
class BasicEventListener {
public:
    using Signature = void(engine::Component* sender, const Payloads&... payloads);

    // The null listener: calling it fails.
    BasicEventListener() = default;

    // `method` of `object`; fails once `object` is destroyed.
    template <typename Target, typename Owner>
    requires std::derived_from<Target, Owner> && std::derived_from<Target, engine::Object>
    BasicEventListener(Target* object, void (Owner::*method)(engine::Component*, const Payloads&...))
        : m_token(object != nullptr ? object->lifeToken() : nullptr), m_owner(&typeid(Owner)) {
        static_assert(sizeof(method) <= sizeof(m_operation), "member function pointers fit the identity");
        std::memcpy(m_operation.data(), &method, sizeof(method));
        if (object != nullptr) {
            Owner* target = object;
            m_call = [target, method](engine::Component* sender, const Payloads&... payloads) {
                (target->*method)(sender, payloads...);
            };
        }
    }

    // A callable bound to no object; it never fails for lack of an object.
    explicit BasicEventListener(std::function<Signature> callable) : m_call(std::move(callable)) {
        assignFreshIdentity();
    }

    // A callable tied to `object`: it fails (and leaves the bus) once `object` is destroyed.
    BasicEventListener(const engine::Object& object, std::function<Signature> callable)
        : m_token(object.lifeToken()), m_call(std::move(callable)) {
        assignFreshIdentity();
    }

    // True when there is nothing to call.
    bool isNull() const { return !m_call; }
    // True when the listener is tied to an object.
    bool isBound() const { return m_token != nullptr; }
    // True when the listener is tied to an object that has been destroyed.
    bool isTargetGone() const { return m_token != nullptr && m_token->object == nullptr; }
    // True when a call would reach an operation: not null and its object (if any) alive.
    bool canCall() const { return !isNull() && !isTargetGone(); }

    // Calls the operation; only valid when canCall(). Whatever the operation throws passes through.
    void operator()(engine::Component* sender, const Payloads&... payloads) const {
        m_call(sender, payloads...);
    }

    // Same bound object and same operation.
    bool operator==(const BasicEventListener& other) const {
        return m_token == other.m_token && m_owner == other.m_owner && m_operation == other.m_operation;
    }

private:
    void assignFreshIdentity() {
        static std::atomic<std::uint64_t> nextId{1};
        const std::uint64_t id = nextId.fetch_add(1, std::memory_order_relaxed);
        std::memcpy(m_operation.data(), &id, sizeof(id));
    }

    // The bound object's life token: shared by every handle to it and cleared when it is destroyed,
    // so it identifies the object even after its death.
    std::shared_ptr<engine::LifeToken> m_token;
    // The class that declares the member function (none for callables).
    const std::type_info* m_owner = nullptr;
    // The member function pointer's bytes, or a callable's id.
    std::array<unsigned char, 16> m_operation{};
    std::function<Signature> m_call;
};

// Listener of the one-value channel: called with (sender, payload).
using EventListener = BasicEventListener<EventPayload>;
// Listener of the two-value channel: called with (sender, payload, payload2).
using EventListener2 = BasicEventListener<EventPayload, EventPayload>;

} // namespace ka
