#pragma once

#include "platform/scene/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single, Additive };

// Builds a scene's objects; runs with the new scene active.
using SceneBuilder = std::function<void(Scene&)>;

// Scenes by name. Loads take effect at the start of the next frame (a load is asynchronous in
// effect); unloading destroys the scene's objects at the start of the next frame and drops the scene
// the frame after. Objects that survive scene loads live in a scene of their own.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // Registers the builder of the scene `name` (replacing an earlier one).
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    std::vector<std::string> registeredScenes() const;

    // Queues a load; false (and an error logged) when no scene of that name is registered.
    bool loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Starts unloading a loaded scene; false when it is not loaded.
    bool unloadSceneAsync(std::string_view name);

    // The scene new objects go to: the first loaded scene unless one was made active.
    Scene* activeScene() const;
    bool setActiveScene(Scene& scene);
    Scene* sceneByName(std::string_view name) const;
    // Loaded scenes in load order (the survive-scene-loads scene last, when it exists).
    std::vector<Scene*> loadedScenes() const;
    int sceneCount() const;
    Scene& dontDestroyOnLoadScene();
    // True while loads or unloads are pending.
    bool busy() const;

    // Makes a scene now without a registered builder (tests and tools); it becomes active when
    // no other scene is loaded.
    Scene& createScene(std::string name);

private:
    friend class Engine;
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
    };

    void processPending(); // start of frame
    void finishUnloads();  // after destruction at the end of a frame
    void beginUnload(Scene& scene);
    void destroyAll();

    std::map<std::string, SceneBuilder, std::less<>> m_builders;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_dontDestroy;
    std::vector<PendingLoad> m_pendingLoads;
    Scene* m_active = nullptr;
    int m_nextHandle = 1;
};

} // namespace engine
