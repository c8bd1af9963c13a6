/*
 * Builds, clones, activates and moves trees of game objects. Ownership runs downward: a scene owns
 * its roots through m_roots and a parent owns its children through m_ownedChildren, while
 * transforms hold plain pointers for walking the tree. A new object or cloned tree enters its
 * scene as a root and is then handed to setParent. Components are registered with the engine
 * before it runs their Awake, and destruction is only requested here, for the engine to carry out
 * later.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <cassert>

namespace engine {
namespace {

void reserveTokens(CloneScope& scope, const GameObject& original) {
    scope.reserve(original);
    scope.reserve(original.transform());
    for (const auto& component : original.components()) {
        scope.reserve(*component);
    }
    for (const Transform* child : original.transform().children()) {
        reserveTokens(scope, child->gameObject());
    }
}

void forEachInTree(GameObject& root, const std::function<void(GameObject&)>& visit) {
    visit(root);
    for (Transform* child : root.transform().children()) {
        forEachInTree(child->gameObject(), visit);
    }
}

} // namespace

GameObject::GameObject(std::string name, Scene& scene)
    : m_name(std::move(name)), m_scene(&scene), m_transform(*this) {}

// Copies the object's own state only; instantiate adds the components and children and links the
// copy to its parent.
GameObject::GameObject(const GameObject& other, Scene& scene)
    : Object(other), m_name(other.m_name), m_tag(other.m_tag), m_layer(other.m_layer),
      m_hideFlags(other.m_hideFlags), m_activeSelf(other.m_activeSelf), m_scene(&scene),
      m_transform(other.m_transform, *this) {}

GameObject::~GameObject() {
    // Children first, then components, so that no component outlives a child it may point at.
    m_transform.m_children.clear();
    // Frees the subtree; the plain pointers to these children were dropped just above, so none is
    // left dangling.
    m_ownedChildren.clear();
    m_components.clear();
}

GameObject* GameObject::create(std::string name, Transform* parent) {
    Engine& engine = Engine::current();
    Scene& scene = parent != nullptr ? parent->gameObject().scene() : *engine.scenes().activeScene();
    auto made = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject* raw = made.get();
    scene.m_roots.push_back(std::move(made));
    if (parent != nullptr) {
        raw->m_transform.setParent(parent, false);
    }
    return raw;
}

GameObject* GameObject::instantiate(const GameObject& original, Transform* parent) {
    Engine& engine = Engine::current();
    Scene& scene = parent != nullptr ? parent->gameObject().scene() : *engine.scenes().activeScene();

    std::unique_ptr<GameObject> copy;
    {
        CloneScope scope;
        reserveTokens(scope, original);
        std::function<std::unique_ptr<GameObject>(const GameObject&)> cloneTree =
            [&](const GameObject& source) {
                auto made = std::unique_ptr<GameObject>(new GameObject(source, scene));
                for (const auto& component : source.m_components) {
                    // Components are added directly, not through attach, which would register them
                    // and could run Awake on a half-built tree.
                    auto cloned = component->clone();
                    cloned->m_gameObject = made.get();
                    made->m_components.push_back(std::move(cloned));
                }
                for (const Transform* child : source.m_transform.children()) {
                    auto childCopy = cloneTree(child->gameObject());
                    // The parent pointer, child list and ownership are set together, since
                    // destroyNow relies on all three agreeing.
                    childCopy->m_transform.m_parent = &made->m_transform;
                    made->m_transform.m_children.push_back(&childCopy->m_transform);
                    made->m_ownedChildren.push_back(std::move(childCopy));
                }
                return made;
            };
        copy = cloneTree(original);
    }
    // Only the root is renamed: Crate becomes Crate(Clone), and its children keep their names.
    copy->m_name += "(Clone)";
    GameObject* raw = copy.get();
    scene.m_roots.push_back(std::move(copy));
    if (parent != nullptr) {
        raw->m_transform.setParent(parent, false);
    }

    // The whole tree is registered before the first hook runs, so an Awake can already look up
    // components elsewhere in the clone.
    forEachInTree(*raw, [&](GameObject& object) {
        for (const auto& component : object.m_components) {
            engine.registerComponent(*component);
        }
    });
    if (raw->activeInHierarchy()) {
        forEachInTree(*raw, [&](GameObject& object) {
            // Objects that are inactive within the clone are passed over; their components get
            // Awake when propagateActivation first reaches them.
            if (object.activeInHierarchy()) {
                for (std::size_t i = 0; i < object.m_components.size(); ++i) {
                    engine.awakeAndEnable(*object.m_components[i]);
                }
            }
        });
    }
    return raw;
}

void GameObject::destroy(Object* target) {
    // A null target is ignored. Otherwise the target is only queued, so it stays valid until
    // destroyPending frees it.
    if (target == nullptr || isNone(target)) {
        return;
    }
    Engine::current().requestDestroy(*target);
}

void GameObject::setLayer(int layer) {
    assert(layer >= 0 && layer < kLayerCount);
    m_layer = layer;
}

void GameObject::setLayerRecursively(int layer) {
    forEachInTree(*this, [&](GameObject& object) { object.setLayer(layer); });
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* at = &m_transform; at != nullptr; at = at->parent()) {
        if (!at->gameObject().m_activeSelf) {
            return false;
        }
    }
    return true;
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    const bool wasActive = activeInHierarchy();
    m_activeSelf = active;
    // Under an inactive parent only the flag changes: the object was inactive before and still is,
    // so no hook runs.
    if (activeInHierarchy() != wasActive) {
        propagateActivation(!wasActive);
    }
}

// Runs the enable or disable hooks on this object and every descendant whose own flag lets the
// change through.
void GameObject::propagateActivation(bool nowActive) {
    Engine& engine = Engine::current();
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component& component = *m_components[i];
        if (nowActive) {
            engine.awakeAndEnable(component);
        } else {
            engine.disableComponent(component);
            // Stops the component's timed sequences even when it was already disabled and
            // disableComponent had nothing to do.
            engine.scheduler().stopAll(component);
        }
    }
    // Walks a copy, because a hook may add or remove children. A child whose own flag is off is
    // skipped with its subtree, as its effective state has not changed.
    const std::vector<Transform*> children = m_transform.children();
    for (Transform* child : children) {
        if (child->gameObject().m_activeSelf) {
            child->gameObject().propagateActivation(nowActive);
        }
    }
}

Scene& GameObject::scene() const {
    return *m_scene;
}

void GameObject::setSceneRecursive(Scene& scene) {
    forEachInTree(*this, [&](GameObject& object) { object.m_scene = &scene; });
}

void GameObject::dontDestroyOnLoad() {
    // Scenes own whole trees through their roots, so calling this on a child moves everything
    // under its topmost ancestor.
    GameObject& root = m_transform.root().gameObject();
    Scene& target = Engine::current().scenes().dontDestroyOnLoadScene();
    if (root.m_scene == &target) {
        return;
    }
    auto& roots = root.m_scene->m_roots;
    auto it =
        std::find_if(roots.begin(), roots.end(), [&](const auto& entry) { return entry.get() == &root; });
    assert(it != roots.end());
    // The move leaves an empty entry that the erase then removes. The iterator survives the
    // push_back because the check above ensured that the two lists differ.
    target.m_roots.push_back(std::move(*it));
    roots.erase(it);
    root.setSceneRecursive(target);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& raw = *component;
    raw.m_gameObject = this;
    m_components.push_back(std::move(component));
    Engine& engine = Engine::current();
    engine.registerComponent(raw);
    // On an inactive object the component is only registered; its Awake waits until the object
    // becomes active.
    if (activeInHierarchy()) {
        engine.awakeAndEnable(raw);
    }
}

} // namespace engine
