/*
 * Keeps the named scene builders and the live scenes, and carries out loads and unloads in steps.
 * A load request is only queued; processPending later builds the queued scenes in order. An unload
 * marks the scene and requests destruction of its roots, and finishUnloads drops the scene once
 * its root list is empty, so destruction has to run between the two. m_active may be null, and
 * activeScene then picks a scene itself.
 */
#include "platform/scene/SceneManager.h"

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

void SceneManager::registerScene(std::string name, SceneBuilder builder) {
    m_builders[std::move(name)] = std::move(builder);
}

bool SceneManager::hasScene(std::string_view name) const {
    return m_builders.find(name) != m_builders.end();
}

std::vector<std::string> SceneManager::registeredScenes() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : m_builders) {
        names.push_back(name);
    }
    return names;
}

bool SceneManager::loadScene(std::string_view name, LoadSceneMode mode) {
    if (!hasScene(name)) {
        Log::error(fmt::format("Scene '{}' couldn't be loaded because it is not registered", name));
        return false;
    }
    m_pendingLoads.push_back({std::string(name), mode});
    return true;
}

bool SceneManager::unloadSceneAsync(std::string_view name) {
    // With two loaded scenes of one name, the first call unloads the older one and a second call
    // the other, because sceneByName skips scenes already unloading.
    Scene* scene = sceneByName(name);
    if (scene == nullptr || !scene->isLoaded()) {
        return false;
    }
    beginUnload(*scene);
    return true;
}

void SceneManager::beginUnload(Scene& scene) {
    scene.m_state = Scene::State::Unloading;
    // Clearing the pointer keeps new objects out of the dying scene and leaves no dangling pointer
    // once the scene is dropped.
    if (m_active == &scene) {
        m_active = nullptr;
    }
    Engine& engine = Engine::current();
    for (const auto& root : scene.m_roots) {
        engine.requestDestroy(*root);
    }
}

Scene* SceneManager::activeScene() const {
    if (m_active != nullptr) {
        return m_active;
    }
    for (const auto& scene : m_scenes) {
        if (scene->isLoaded()) {
            return scene.get();
        }
    }
    // Objects made before any scene was loaded go to an implicit one.
    auto* self = const_cast<SceneManager*>(this);
    // m_active stays null here; the next call finds this scene in the loop above, so no second
    // "Untitled" is made while it stays loaded.
    return &self->createScene("Untitled");
}

bool SceneManager::setActiveScene(Scene& scene) {
    if (!scene.isLoaded() || &scene == m_dontDestroy.get()) {
        return false;
    }
    m_active = &scene;
    return true;
}

Scene* SceneManager::sceneByName(std::string_view name) const {
    for (const auto& scene : m_scenes) {
        if (scene->name() == name && !scene->isUnloading()) {
            return scene.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : m_scenes) {
        if (scene->isLoaded()) {
            scenes.push_back(scene.get());
        }
    }
    if (m_dontDestroy) {
        scenes.push_back(m_dontDestroy.get());
    }
    return scenes;
}

int SceneManager::sceneCount() const {
    return static_cast<int>(
        std::count_if(m_scenes.begin(), m_scenes.end(), [](const auto& s) { return s->isLoaded(); }));
}

Scene& SceneManager::dontDestroyOnLoadScene() {
    if (!m_dontDestroy) {
        m_dontDestroy = std::make_unique<Scene>("DontDestroyOnLoad", m_nextHandle++);
    }
    return *m_dontDestroy;
}

bool SceneManager::busy() const {
    return !m_pendingLoads.empty() ||
           std::any_of(m_scenes.begin(), m_scenes.end(), [](const auto& s) { return s->isUnloading(); });
}

Scene& SceneManager::createScene(std::string name) {
    // Scenes are held by pointer, so the returned reference survives later growth of the list.
    m_scenes.push_back(std::make_unique<Scene>(std::move(name), m_nextHandle++));
    return *m_scenes.back();
}

void SceneManager::processPending() {
    Engine& engine = Engine::current();
    // The queue is emptied before any builder runs, so a load requested by a builder waits for the
    // next call instead of changing the list being walked.
    auto loads = std::move(m_pendingLoads);
    m_pendingLoads.clear();
    for (const PendingLoad& load : loads) {
        // A single load also removes scenes built earlier in the same batch: with A additive and
        // then B single queued, A is built and destroyed before B is made.
        if (load.mode == LoadSceneMode::Single) {
            // The old scenes go first, so their objects are destroyed before the new ones wake.
            for (const auto& scene : m_scenes) {
                if (scene->isLoaded()) {
                    beginUnload(*scene);
                }
            }
            engine.destroyPending();
            finishUnloads();
        }
        Scene& scene = createScene(load.name);
        Scene* previousActive = m_active;
        // The builder needs its own scene active, since objects created without a parent go to the
        // active scene.
        m_active = &scene;
        m_builders.find(load.name)->second(scene);
        // An additive load does not take the active role from a scene that still holds it.
        if (load.mode == LoadSceneMode::Additive && previousActive != nullptr && previousActive->isLoaded()) {
            m_active = previousActive;
        } else if (load.mode == LoadSceneMode::Additive) {
            // Null restores the state before the load, so activeScene falls back to the first
            // loaded scene, which is the new one only if no older scene is loaded.
            m_active = nullptr;
        }
    }
}

void SceneManager::finishUnloads() {
    // An unloading scene that still has roots is kept for a later call, because dropping it would
    // delete those objects along with it.
    std::erase_if(m_scenes, [](const auto& scene) { return scene->isUnloading() && scene->m_roots.empty(); });
}

void SceneManager::destroyAll() {
    Engine& engine = Engine::current();
    for (const auto& scene : m_scenes) {
        beginUnload(*scene);
    }
    if (m_dontDestroy) {
        beginUnload(*m_dontDestroy);
    }
    // Pending destruction has to finish while the scenes still exist; only then are their
    // containers cleared.
    engine.destroyPending();
    m_scenes.clear();
    m_dontDestroy.reset();
    m_active = nullptr;
}

} // namespace engine
