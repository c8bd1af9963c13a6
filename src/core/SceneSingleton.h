#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace ka {

// Hide flags of an object made on demand: hidden in the hierarchy, saved neither in the editor nor in
// a build, not editable, never unloaded automatically.
inline constexpr int kHideAndDontSaveFlags = 61;

// Base of a scene component with one instance per type T that survives scene loads for the rest of the
// run. Later copies destroy their own object.
template <typename T>
class SceneSingleton : public engine::Component {
public:
    // The registered instance: an active T of the loaded scenes, else a T on a new hidden object that
    // survives scene loads. Never null.
    static T* Instance() {
        if (_instance == nullptr) {
            _instance = engine::Engine::current().findObjectOfType<T>();
        }
        if (_instance == nullptr) {
            engine::GameObject* object = engine::GameObject::create();
            object->setHideFlags(kHideAndDontSaveFlags);
            _instance = object->addComponent<T>();
        }
        return _instance.get();
    }

    // Creation step: moves this object to the survive-scene-loads scene, then registers this component
    // or, when an instance already exists, destroys this object. A subclass that overrides Awake calls
    // this first.
    void Awake() override {
        gameObject().dontDestroyOnLoad();
        if (_instance != nullptr) {
            engine::GameObject::destroy(&gameObject());
            return;
        }
        _instance = static_cast<T*>(this);
    }

protected:
    SceneSingleton() = default;
    SceneSingleton(const SceneSingleton& other) = default;

    static inline engine::Ref<T> _instance;
};

} // namespace ka
