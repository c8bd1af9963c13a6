/*
 * Builds scenes and lists their roots; the destructor is defined here because deleting the owned
 * roots needs the full GameObject type.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int handle) : m_name(std::move(name)), m_handle(handle) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(m_roots.size());
    for (const auto& root : m_roots) {
        roots.push_back(root.get());
    }
    return roots;
}

} // namespace engine
