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
    // Where the system runs among the others; read once, when the system is added.
    virtual int order() const { return 0; }
    // After every component's FixedUpdate, once per physics step; `dt` is the fixed step.
    virtual void fixedStep(float /*dt*/) {}
    // After Update and the timed sequences, before LateUpdate; `dt` is this frame's game time.
    virtual void update(float /*dt*/) {}
    // After LateUpdate (tweens run here); `dt` is this frame's game time.
    virtual void lateUpdate(float /*dt*/) {}
    // A component is being destroyed (after its OnDisable and OnDestroy): drop references to it.
    // Deactivation does not call this; the component's own OnDisable handles that.
    virtual void componentGone(Component& /*component*/) {}
};

struct EngineOptions {
    // Seed of the engine's random generator.
    std::uint64_t seed = 1;
    // Start the wall clock at the operating system's time instead of a fixed virtual date (2026-01-01
    // UTC); either way it then advances with the real time of the frames (see Time::now).
    bool systemWallClock = false;
};

// The engine the game runs in: scenes, the component lifecycle, clocks, timed sequences and the
// systems. One engine is current at a time; tests make one each.
class Engine {
public:
    // Becomes the current engine (the one before it comes back when this one goes), seeds the random
    // generator and sets where the wall clock starts.
    explicit Engine(EngineOptions options = {});
    // Destroys every scene with its objects (running their hooks), then the systems.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; there must be one (asserted in debug builds only).
    static Engine& current();
    // The current engine, or null when none exists.
    static Engine* currentOrNull();

    // The engine's scenes.
    SceneManager& scenes() { return m_scenes; }
    // The clocks Time reads; writing them here bypasses Time's checks.
    Clocks& clocks() { return m_clocks; }
    // The timed sequences and delayed calls of every component (Component offers them per component).
    CoroutineScheduler& scheduler() { return m_scheduler; }

    // One frame that took `realSeconds` of real time (negative counts as 0): queued scene loads,
    // Starts, the fixed steps due, Update, timed sequences and delayed calls, the systems' update,
    // LateUpdate, the systems' lateUpdate, then end-of-frame destruction and finished unloads.
    void tick(float realSeconds);
    // Advances `frames` frames of `frameSeconds` of real time each.
    void runFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    // Advances frames until at least `seconds` of game time have passed; with a time scale of 0 (or a
    // frame length of 0) it never returns.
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
    // The system of type T; null when it was not made yet.
    template <typename T>
    T* findSystem() const {
        // Game code asks for the same few systems many times a step: each type's answer is kept in
        // a slot of its own once found, instead of testing every system's type again.
        const std::size_t slot = systemSlot<T>();
        if (slot < m_systemsByType.size() && m_systemsByType[slot] != nullptr) {
            return static_cast<T*>(m_systemsByType[slot]);
        }
        for (const auto& entry : m_systems) {
            if (auto* typed = dynamic_cast<T*>(entry.get())) {
                if (slot >= m_systemsByType.size()) {
                    m_systemsByType.resize(slot + 1, nullptr);
                }
                m_systemsByType[slot] = typed;
                return typed;
            }
        }
        return nullptr;
    }

    // Every component not yet destroyed, in the order they were added: disabled ones, those on
    // inactive objects and those waiting for the end of the frame to be destroyed included.
    const std::vector<Component*>& components() const { return m_components; }

    // First enabled component of type T on an active object, in the order they were added (any not
    // yet destroyed, when asked). T may also be an interface that components implement.
    template <typename T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (Component* component : m_components) {
            if (auto* typed = componentCast<T>(component)) {
                if (isFound(*component, includeInactive)) {
                    return typed;
                }
            }
        }
        return nullptr;
    }
    // Every component findObjectOfType would consider, in the order they were added.
    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* component : m_components) {
            if (auto* typed = componentCast<T>(component)) {
                if (isFound(*component, includeInactive)) {
                    found.push_back(typed);
                }
            }
        }
        return found;
    }

    // Lifecycle plumbing used by GameObject and Component.
    // Adds a component just attached to the per-frame lists; it runs no hook.
    void registerComponent(Component& component);
    // Marks `target` for destruction at the end of this frame; a second request is ignored.
    void requestDestroy(Object& target);
    // Tells every system that `component` is being destroyed.
    void notifyComponentGone(Component& component);
    // Runs Awake the first time, then, when the component is active and enabled, OnEnable (unless it
    // already ran) and queues its Start.
    void awakeAndEnable(Component& component);
    // Runs OnDisable when OnEnable ran last.
    void disableComponent(Component& component);

private:
    friend class SceneManager;

    // A lookup finds a live component that is active and enabled, or any live one when asked.
    static bool isFound(const Component& component, bool includeInactive);
    void addSystem(std::unique_ptr<EngineSystem> system);
    // A number of its own for every system type asked for, counted from 0 in the order first asked.
    template <typename T>
    static std::size_t systemSlot() {
        static const std::size_t slot = nextSystemSlot();
        return slot;
    }
    static std::size_t nextSystemSlot();
    std::vector<EngineSystem*> systemsSnapshot() const;
    void runStarts();
    void runFixedSteps();
    // Calls `hook` on every started, enabled, live component of `callers` there at the start.
    void forEachComponent(const std::vector<Component*>& callers, void (Component::*hook)());
    // Takes the components in `gone` (sorted) out of every list of components.
    void forgetComponents(const std::vector<const Component*>& gone);
    // Whether `component` is waiting to be destroyed, itself or with an ancestor of its object.
    bool isDying(const Component& component) const;
    void destroyPending();
    void destroyNow(GameObject& object);
    // Marks the objects of `tree` (a root and everything under it) and all of their components as
    // going. A destroy pass marks all it takes before any of its hooks runs, so that a hook asking
    // for a part of it to go (a sibling, a child, a child of another root of the same pass) asks for
    // nothing, rather than leave a request behind for something freed before the request is read.
    static void markGoing(const std::vector<GameObject*>& tree);
    void destroyComponentNow(Component& component);
    void compactComponents();

    Clocks m_clocks;
    SceneManager m_scenes;
    CoroutineScheduler m_scheduler;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    // The system found for each type's slot (see findSystem); null where none was found yet.
    mutable std::vector<EngineSystem*> m_systemsByType;
    std::vector<Component*> m_components;
    // The components that override FixedUpdate, Update and LateUpdate, in the order they were added.
    std::vector<Component*> m_fixedUpdaters;
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_lateUpdaters;
    std::vector<Component*> m_pendingStarts;
    std::vector<Object*> m_pendingDestroy;
    bool m_componentsDirty = false;
    double m_fixedAccumulator = 0.0;
    Engine* m_previous = nullptr;
};

} // namespace engine
