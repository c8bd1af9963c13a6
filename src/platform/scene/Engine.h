#pragma once

#include "platform/scene/SceneManager.h"
#include "platform/time/CoroutineScheduler.h"
#include "platform/time/Time.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class GameObject;

// A facility that the frame loop drives: physics, navigation, tweens. Lower order runs first.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int order() const { return 0; }
    // After every component's FixedUpdate, once per physics step.
    virtual void fixedStep(float /*dt*/) {}
    // After Update and the timed sequences, before LateUpdate.
    virtual void update(float /*dt*/) {}
    // After LateUpdate (tweens run here).
    virtual void lateUpdate(float /*dt*/) {}
    // A component is about to be destroyed (or its object deactivated): drop references to it.
    virtual void componentGone(Component& /*component*/) {}
};

struct EngineOptions {
    // Seed of the engine's random generator.
    std::uint64_t seed = 1;
    // Use the operating system's wall clock instead of a virtual one that starts at a fixed date.
    bool systemWallClock = false;
};

// The engine the game runs in: scenes, the component lifecycle, clocks, timed sequences and the
// systems. One engine is current at a time; tests make one each.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    SceneManager& scenes() { return m_scenes; }
    Clocks& clocks() { return m_clocks; }
    CoroutineScheduler& scheduler() { return m_scheduler; }

    // One frame that took `realSeconds` of real time: fixed steps, Update, timed sequences,
    // LateUpdate, systems, then end-of-frame destruction.
    void tick(float realSeconds);
    // Advances `frames` frames of `frameSeconds` each.
    void runFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    // Advances frames until at least `seconds` of game time have passed.
    void runFor(float seconds, float frameSeconds = 1.0f / 60.0f);

    // The system of type T, made on first use.
    template <typename T>
    T& system() {
        if (T* found = findSystem<T>()) {
            return *found;
        }
        auto made = std::make_unique<T>();
        T* raw = made.get();
        addSystem(std::move(made));
        return *raw;
    }
    template <typename T>
    T* findSystem() const {
        for (const auto& entry : m_systems) {
            if (auto* typed = dynamic_cast<T*>(entry.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    // Every live component whose object is in a loaded scene, in creation order.
    const std::vector<Component*>& components() const { return m_components; }

    // First component of type T on an active object of the loaded scenes (or any, when asked). T may
    // also be an interface that components implement.
    template <typename T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (Component* component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component)) {
                if (isFound(*component, includeInactive)) {
                    return typed;
                }
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* component : m_components) {
            if (auto* typed = dynamic_cast<T*>(component)) {
                if (isFound(*component, includeInactive)) {
                    found.push_back(typed);
                }
            }
        }
        return found;
    }

    // Lifecycle plumbing used by GameObject and Component.
    void registerComponent(Component& component);
    void requestDestroy(Object& target);
    void notifyComponentGone(Component& component);
    void awakeAndEnable(Component& component);
    void disableComponent(Component& component);

private:
    friend class SceneManager;

    // A lookup finds a live component that is active and enabled, or any live one when asked.
    static bool isFound(const Component& component, bool includeInactive);
    void addSystem(std::unique_ptr<EngineSystem> system);
    std::vector<EngineSystem*> systemsSnapshot() const;
    void runStarts();
    void runFixedSteps();
    void forEachComponent(void (Component::*hook)());
    void destroyPending();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void compactComponents();

    Clocks m_clocks;
    SceneManager m_scenes;
    CoroutineScheduler m_scheduler;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    std::vector<Component*> m_components;
    std::vector<Component*> m_pendingStarts;
    std::vector<Object*> m_pendingDestroy;
    bool m_componentsDirty = false;
    double m_fixedAccumulator = 0.0;
    Engine* m_previous = nullptr;
};

} // namespace engine
