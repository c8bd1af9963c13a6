#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

inline constexpr int kLayerCount = 32;

// A scene object: a name, a tag, a layer, an active flag, a transform and its components. Objects
// are owned by their scene (roots) or their parent (children) and are made with create/instantiate.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new, empty, active object under `parent`, or at the root of the active scene.
    static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);
    // A deep copy of `original` with all its children and components (and their field values) under
    // `parent` (or at the root of the active scene). Handles inside the copied hierarchy are rewired
    // to the copies. Awake/OnEnable run on the copy when it is active.
    static GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    // Destroys an object with its children, or a single component, at the end of the frame.
    static void destroy(Object* target);
    static void destroy(Object& target) { destroy(&target); }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer);
    // Sets the layer of this object and all its descendants.
    void setLayerRecursively(int layer);
    int hideFlags() const { return m_hideFlags; }
    void setHideFlags(int flags) { m_hideFlags = flags; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    // Activates or deactivates the object; OnEnable/OnDisable run on every affected component.
    void setActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene& scene() const;

    // Moves this root object to the scene that survives scene loads.
    void dontDestroyOnLoad();

    template <typename T, typename... Args>
    T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    // First component of type T on this object (enabled or not); null when none.
    template <typename T>
    T* getComponent() const {
        for (const auto& component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !isNone(typed)) {
                return typed;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !isNone(typed)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // First T on this object or a descendant, depth first; inactive objects only when asked.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (T* own = getComponent<T>()) {
            return own;
        }
        for (Transform* child : m_transform.children()) {
            if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collectInChildren(found, includeInactive);
        return found;
    }
    // First T on this object or an ancestor.
    template <typename T>
    T* getComponentInParent() const {
        for (const Transform* at = &m_transform; at != nullptr; at = at->parent()) {
            if (T* found = at->gameObject().getComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend class Component;

    GameObject(std::string name, Scene& scene);
    GameObject(const GameObject& other, Scene& scene);

    void attach(std::unique_ptr<Component> component);
    template <typename T>
    void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (T* own : getComponents<T>()) {
            found.push_back(own);
        }
        for (Transform* child : m_transform.children()) {
            child->gameObject().collectInChildren(found, includeInactive);
        }
    }
    void setSceneRecursive(Scene& scene);
    void propagateActivation(bool nowActive);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    int m_hideFlags = 0;
    bool m_activeSelf = true;
    Scene* m_scene;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    // Owned children; m_transform.children() lists the same objects in order.
    std::vector<std::unique_ptr<GameObject>> m_ownedChildren;
};

template <typename T>
T* Component::getComponent() const {
    return m_gameObject->getComponent<T>();
}

} // namespace engine
