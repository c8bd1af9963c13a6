#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: a name and its root objects, which it owns.
class Scene {
public:
    // The name it was loaded under; two loads of one name give two scenes of that name.
    const std::string& name() const { return m_name; }
    // A scene is loaded until an unload starts, then unloading until the end of that frame, when its
    // objects are destroyed and the scene itself goes.
    bool isLoaded() const { return m_state == State::Loaded; }
    bool isUnloading() const { return m_state == State::Unloading; }
    // A number unique among the scenes of one engine, never reused.
    int handle() const { return m_handle; }
    // The root objects, which the scene owns; rootObjects() is a copy of the list, in the order they
    // became roots.
    int rootCount() const { return static_cast<int>(m_roots.size()); }
    std::vector<GameObject*> rootObjects() const;

    // Scenes are made by the SceneManager (loadScene, createScene), not by game code.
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
