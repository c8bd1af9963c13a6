#pragma once

#include "platform/scene/Object.h"
#include "platform/time/Coroutine.h"

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;

// Base of every behaviour attached to a scene object. The engine calls the hooks below in the usual
// order: Awake when created (on an active object), OnEnable/OnDisable, Start before the first frame,
// FixedUpdate every physics step, Update every frame, LateUpdate after it, the trigger hooks after
// each physics step, OnDestroy when the object or component is destroyed.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    // Enables or disables the hooks; OnEnable/OnDisable run when the effective state changes.
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // A copy of this component with all its field values (the engine wires it to the new object).
    virtual std::unique_ptr<Component> clone() const = 0;
    // The component's class name.
    virtual std::string_view typeName() const = 0;
    // Whether the class overrides OnTriggerEnter or OnTriggerExit. A trigger collider looks for what
    // is inside it only while a component on its object does: nobody else would hear of it.
    virtual bool listensForTriggers() const = 0;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Runs `sequence` at once until its first wait; it is resumed between frames after Update. It
    // stops when this component is destroyed or its object is deactivated.
    CoroutineHandle startCoroutine(Coroutine sequence);
    void stopCoroutine(CoroutineHandle& handle);
    void stopAllCoroutines();
    bool isRunning(const CoroutineHandle& handle) const;

    // Calls the method named `method` (see invokeByName) after `delay` seconds of game time.
    void invoke(std::string_view method, float delay);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;
    // The table of methods callable by name; a component that offers delayed calls overrides it and
    // returns true when it knew the name.
    virtual bool invokeByName(std::string_view /*method*/) { return false; }

    template <typename T>
    T* getComponent() const;

protected:
    Component() = default;
    Component(const Component& other);

private:
    friend class GameObject;
    friend class Engine;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false; // OnEnable ran and OnDisable has not yet
    bool m_startQueued = false;
};

// Declares the boilerplate every concrete component needs: its copy, its type name and whether it
// listens for triggers (a hook that the class or a base between it and Component overrides is a
// member of that class, so its pointer's type is no longer Component's).
#define KA_COMPONENT(Type)                                                                                   \
public:                                                                                                      \
    std::unique_ptr<::engine::Component> clone() const override {                                            \
        return std::make_unique<Type>(*this);                                                                \
    }                                                                                                        \
    std::string_view typeName() const override {                                                             \
        return #Type;                                                                                        \
    }                                                                                                        \
    bool listensForTriggers() const override {                                                               \
        using BaseHook = void (::engine::Component::*)(::engine::Collider&);                                 \
        return !std::is_same_v<decltype(&Type::OnTriggerEnter), BaseHook> ||                                 \
               !std::is_same_v<decltype(&Type::OnTriggerExit), BaseHook>;                                    \
    }                                                                                                        \
                                                                                                             \
private:

} // namespace engine
