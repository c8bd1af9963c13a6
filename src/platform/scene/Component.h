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

    // The object this component was added to, and its transform; a component never changes object.
    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;

    // The component's own flag, whatever the activity of its object.
    bool enabled() const { return m_enabled; }
    // Enables or disables the hooks; on an active object Awake (the first time) and OnEnable, or
    // OnDisable, run at once. Timed sequences and delayed calls keep running while disabled.
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // A copy of this component with all its field values (the engine wires it to the new object).
    virtual std::unique_ptr<Component> clone() const = 0;
    // The component's class name as given to KA_COMPONENT, without namespace.
    virtual std::string_view typeName() const = 0;
    // Whether the class overrides OnTriggerEnter or OnTriggerExit. A trigger collider looks for what
    // is inside it only while a component on its object does: nobody else would hear of it.
    virtual bool listensForTriggers() const = 0;
    // The per-frame hooks the class overrides (FrameHook bits): the engine calls only those, since
    // the others do nothing.
    virtual unsigned frameHooks() const = 0;
    // A key unique to the component's class (see componentCast).
    virtual const void* classKey() const = 0;
    enum FrameHook : unsigned { kFixedUpdateHook = 1u, kUpdateHook = 2u, kLateUpdateHook = 4u };

    // Once, the first time the component is on an active object (added, instantiated or activated),
    // before its first OnEnable; it runs even when the component itself is disabled.
    virtual void Awake() {}
    // Each time the component becomes enabled on an active object.
    virtual void OnEnable() {}
    // Each time it stops being enabled on an active object (disabled, object deactivated or destroyed).
    virtual void OnDisable() {}
    // Once, at the next start-up pass (the start of a frame, or after its physics steps), before the
    // component's first FixedUpdate or Update; it waits while the component is disabled.
    virtual void Start() {}
    // Every frame, after the physics steps.
    virtual void Update() {}
    // Every physics step (the fixed step, 0.02 s of game time by default), before the world steps.
    virtual void FixedUpdate() {}
    // Every frame, after Update, the timed sequences and the systems' updates.
    virtual void LateUpdate() {}
    // After a physics step in which `other` began to overlap a trigger collider on this object.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // After a physics step in which `other` stopped overlapping a trigger collider on this object, or at
    // once when either of the two is disabled or destroyed.
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // Once, at the end of the frame in which the component or its object was destroyed, after
    // OnDisable; only for components whose Awake ran.
    virtual void OnDestroy() {}
    // Meant for window focus changes, but the engine never calls it: no focus event reaches components.
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Runs `sequence` at once until its first wait; it is resumed between frames after Update. It
    // stops when this component is destroyed or its object is deactivated (not when the component is
    // disabled). The handle is empty when the sequence ended before its first wait.
    CoroutineHandle startCoroutine(Coroutine sequence);
    // Stops the sequence where it waits and empties `handle`; an empty or finished handle is ignored.
    void stopCoroutine(CoroutineHandle& handle);
    // Stops every sequence this component started; its delayed calls stay.
    void stopAllCoroutines();
    // True until the sequence has finished or was stopped; false for an empty handle.
    bool isRunning(const CoroutineHandle& handle) const;

    // Calls the method named `method` (see invokeByName) after `delay` seconds of game time, in the
    // pass after Update. It is called even while the component is disabled or its object inactive,
    // and dropped when the component is destroyed; a name invokeByName does not know is dropped silently.
    void invoke(std::string_view method, float delay);
    // Cancels every pending call of `method`.
    void cancelInvoke(std::string_view method);
    // Cancels every pending call of this component.
    void cancelInvoke();
    // True while a call of `method` is pending.
    bool isInvoking(std::string_view method) const;
    // The table of methods callable by name; a component that offers delayed calls overrides it and
    // returns true when it knew the name.
    virtual bool invokeByName(std::string_view /*method*/) { return false; }

    // The first T on this component's object, as GameObject::getComponent.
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

namespace detail {
// One per component class; its address is the class's key.
template <typename T>
inline constexpr char kComponentClassKey = 0;
} // namespace detail

// `component` as a T, or null when it is no T. The component lookups use it for every component
// they pass, so for a final class declared with KA_COMPONENT it compares class keys, which costs a
// small part of a dynamic_cast; for other classes it is a dynamic_cast.
template <typename T>
T* componentCast(Component* component) {
    if constexpr (std::is_final_v<T> && requires { typename T::ComponentClass; }) {
        if constexpr (std::is_same_v<typename T::ComponentClass, T>) {
            return component->classKey() == &detail::kComponentClassKey<T> ? static_cast<T*>(component)
                                                                           : nullptr;
        }
    }
    return dynamic_cast<T*>(component);
}

// Declares the boilerplate every concrete component needs: its copy, its type name and key, whether it
// listens for triggers and which per-frame hooks it has (a hook that the class or a base between it
// and Component overrides is a member of that class, so its pointer's type is no longer Component's).
#define KA_COMPONENT(Type)                                                                                   \
public:                                                                                                      \
    using ComponentClass = Type;                                                                             \
    const void* classKey() const override {                                                                  \
        return &::engine::detail::kComponentClassKey<Type>;                                                  \
    }                                                                                                        \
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
    unsigned frameHooks() const override {                                                                   \
        using FrameHookType = void (::engine::Component::*)();                                               \
        return (std::is_same_v<decltype(&Type::FixedUpdate), FrameHookType> ? 0u : kFixedUpdateHook) |       \
               (std::is_same_v<decltype(&Type::Update), FrameHookType> ? 0u : kUpdateHook) |                 \
               (std::is_same_v<decltype(&Type::LateUpdate), FrameHookType> ? 0u : kLateUpdateHook);          \
    }                                                                                                        \
                                                                                                             \
private:

} // namespace engine
