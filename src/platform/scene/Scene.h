#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and its root objects, which it owns.
class Scene {
public:
    const std::string& name() const { return m_name; }
    bool isLoaded() const { return m_state == State::Loaded; }
    bool isUnloading() const { return m_state == State::Unloading; }
    int handle() const { return m_handle; }
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    std::vector<GameObject*> rootObjects() const;

    Scene(std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Engine;

    enum class State { Loaded, Unloading };

    std::string m_name;
    int m_handle;
    State m_state = State::Loaded;
    std::vector<std::unique_ptr<GameObject>> m_roots;
};

} // namespace engine
