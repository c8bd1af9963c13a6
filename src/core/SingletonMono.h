#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <mutex>
#include <string>

namespace ka {

// Base of a scene component with one reachable instance per type T (T derives from SingletonMono<T>).
// The instance is the first one created, or found on demand, or made on demand on a new object in the
// active scene. It does not survive the unloading of its scene unless T moves its object to the
// survive-scene-loads scene itself. The slot is a handle, so a destroyed instance (also one of an
// engine that has gone) reads as none.
template <typename T>
class SingletonMono : public engine::Component {
public:
    // The registered instance: an active T of the loaded scenes, else a T on a new object named after
    // the type in the active scene. Never null.
    static T* Instance() {
        std::lock_guard lock(syncRoot);
        if (instance == nullptr) {
            instance = engine::Engine::current().findObjectOfType<T>();
        }
        if (instance == nullptr) {
            engine::GameObject* object = engine::GameObject::create();
            T* made = object->addComponent<T>();
            instance = made;
            object->setName(std::string(made->typeName()));
        }
        return instance.get();
    }

    // True when no live instance is registered. Never looks up or creates one.
    static bool IsNull() { return instance == nullptr; }

    // Creation step: registers this component, or destroys its whole object when another instance is
    // already registered. A subclass that overrides Awake calls this first.
    void Awake() override {
        if (instance != nullptr && instance.get() != static_cast<T*>(this)) {
            engine::GameObject::destroy(&gameObject());
            return;
        }
        instance = static_cast<T*>(this);
    }

protected:
    SingletonMono() = default;
    SingletonMono(const SingletonMono& other) = default;

    // True when this component is the registered instance.
    bool IsRegisteredInstance() const { return instance.get() == static_cast<const T*>(this); }

    // Reentrant, as lookups may run a creation step that reaches Instance again.
    static inline std::recursive_mutex syncRoot;
    static inline engine::Ref<T> instance;
};

} // namespace ka
