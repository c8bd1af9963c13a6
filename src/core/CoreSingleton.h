#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace ka::Core {

// Core::Singleton: base of a scene component that must be placed in the scene: the instance is only
// ever looked up, never created, and a component of this kind is registered only by being looked up.
// (Its namesake ka::Singleton, in Singleton.h, is a plain object made on first use; SingletonMono
// and SceneSingleton are the scene singletons that are made on demand.)
template <typename T>
class Singleton : public engine::Component {
public:
    // The registered instance, else the first active T of the loaded scenes; null when there is none.
    static T* Instance() {
        if (m_Instance == nullptr) {
            m_Instance = engine::Engine::current().findObjectOfType<T>();
        }
        return m_Instance.get();
    }

protected:
    Singleton() = default;
    Singleton(const Singleton& other) = default;

    static inline engine::Ref<T> m_Instance;
};

} // namespace ka::Core
