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

    // A new, empty, active object at the identity pose under `parent`, or at the root of the active
    // scene (an implicit scene "Untitled" when none is loaded).
    static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);
    // A deep copy of `original` with all its children and components (and their field values) under
    // `parent` (or at the root of the active scene), keeping the original's local pose; its name gets
    // "(Clone)". Handles inside the copied hierarchy are rewired to the copies. Awake/OnEnable run on
    // the copy when it is active.
    static GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    // Destroys an object with its children, or a single component, at the end of the frame; null and
    // repeated requests are ignored, and so is a Transform, which goes only with its object.
    static void destroy(Object* target);
    static void destroy(Object& target) { destroy(&target); }

    // Names need not be unique; Transform::find returns the first match.
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    // The tag, "Untagged" by default; compareTag matches it exactly (case-sensitive).
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    // The physics layer, 0 to kLayerCount - 1 (checked only by an assertion); colliders and bodies
    // pick a change up at the next physics step.
    int layer() const { return m_layer; }
    void setLayer(int layer);
    // Sets the layer of this object and all its descendants.
    void setLayerRecursively(int layer);
    // Flags kept for game code; the engine reads none of them (nothing is hidden or skipped by them).
    int hideFlags() const { return m_hideFlags; }
    void setHideFlags(int flags) { m_hideFlags = flags; }

    // The object's own active flag, whatever its ancestors' flags are.
    bool activeSelf() const { return m_activeSelf; }
    // True when this object and all its ancestors are active.
    bool activeInHierarchy() const;
    // Activates or deactivates the object; OnEnable/OnDisable run on every affected component, and
    // deactivation stops their timed sequences (their delayed calls stay).
    void setActive(bool active);

    // The object's transform, which lives and dies with it.
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    // The scene that owns the object's root.
    Scene& scene() const;

    // Moves this object's whole root hierarchy (the root, when called on a child) to the scene that
    // survives scene loads; nothing happens when it is there already.
    void dontDestroyOnLoad();

    // Adds a new T made from `args`. On an active object its Awake and OnEnable run before this
    // returns; its Start comes at the next start-up pass, before its first Update.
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
            if (auto* typed = componentCast<T>(component.get()); typed != nullptr && !isNone(typed)) {
                return typed;
            }
        }
        return nullptr;
    }
    // Every component of type T on this object (enabled or not), in the order they were added.
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& component : m_components) {
            if (auto* typed = componentCast<T>(component.get()); typed != nullptr && !isNone(typed)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // First T (enabled or not) on this object or a descendant, depth first; inactive objects only when
    // asked, so an inactive object finds nothing, not even on itself.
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
    // Every T on this object and its descendants, depth first; inactive objects only when asked.
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collectInChildren(found, includeInactive);
        return found;
    }
    // First T on this object or the nearest ancestor that has one, active or not, enabled or not.
    template <typename T>
    T* getComponentInParent() const {
        for (const Transform* at = &m_transform; at != nullptr; at = at->parent()) {
            if (T* found = at->gameObject().getComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    // All components of the object, in the order they were added.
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
