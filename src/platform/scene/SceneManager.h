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
// effect); unloading destroys the scene's objects at the end of the frame, with the other destruction
// of that frame, and drops the scene right after. Objects that survive scene loads live in a scene of
// their own.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // Registers the builder of the scene `name` (replacing an earlier one).
    void registerScene(std::string name, SceneBuilder builder);
    // True when a builder is registered under `name`.
    bool hasScene(std::string_view name) const;
    // The names of the registered builders, sorted.
    std::vector<std::string> registeredScenes() const;

    // Queues a load for the start of the next frame; false (and an error logged) when no scene of that
    // name is registered. A single load first destroys the objects of every loaded scene but the
    // survive-scene-loads one, then builds the new scene, which becomes active; an additive load
    // leaves the active scene as it is.
    bool loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Starts unloading the loaded scene `name` (its objects go at the end of this frame); false when
    // no loaded scene has that name. The survive-scene-loads scene cannot be unloaded.
    bool unloadSceneAsync(std::string_view name);

    // The scene new objects go to: the first loaded scene unless one was made active. With no scene
    // loaded it makes an implicit scene "Untitled", so it never returns null.
    Scene* activeScene() const;
    // Makes `scene` the one new objects go to; false for a scene that is unloading and for the
    // survive-scene-loads scene.
    bool setActiveScene(Scene& scene);
    // The first loaded scene of that name; null when none (the survive-scene-loads scene is not found).
    Scene* sceneByName(std::string_view name) const;
    // Loaded scenes in load order (the survive-scene-loads scene last, when it exists).
    std::vector<Scene*> loadedScenes() const;
    // The number of loaded scenes, not counting the survive-scene-loads scene (loadedScenes() does).
    int sceneCount() const;
    // The scene that survives scene loads, named "DontDestroyOnLoad", made on first use.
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
