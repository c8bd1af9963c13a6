/*
 * Drives the frame loop and the component lifecycle. tick advances the clocks, runs scene loads,
 * Starts, fixed steps, updates and system passes in a set order, and ends by freeing what was
 * asked to go. Hooks may create, disable or destroy things while lists are being walked, so
 * destruction waits in m_pendingDestroy until destroyPending. Flags on each component keep Awake
 * and Start from running twice and pair OnEnable with OnDisable; they change before the hook they
 * guard runs.
 */
#include "platform/scene/Engine.h"

#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <unordered_set>

namespace engine {
namespace {

Engine* g_current = nullptr;

// The virtual wall clock starts at a fixed moment so that headless runs are repeatable.
constexpr std::int64_t kVirtualEpochSeconds = 1767225600; // 2026-01-01 00:00:00 UTC

void collectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) {
        collectTree(child->gameObject(), out);
    }
}

} // namespace

// True when the component or its object (or an ancestor of it) is waiting to be destroyed: such a
// component gets no more Start or per-frame calls. Only what is waiting in the destroy list can be
// marked, so with that list empty nothing is.
bool Engine::isDying(const Component& component) const {
    if (m_pendingDestroy.empty()) {
        return false;
    }
    if (component.isMarkedForDestroy()) {
        return true;
    }
    // requestDestroy marks the target alone, not what lies beneath it, so a doomed ancestor shows
    // up only by walking to the root.
    for (const Transform* at = &component.gameObject().transform(); at != nullptr; at = at->parent()) {
        if (at->gameObject().isMarkedForDestroy()) {
            return true;
        }
    }
    return false;
}

// Engines nest: m_previous keeps the one that was current, so they must be destroyed in reverse
// order of creation for g_current to stay right.
Engine::Engine(EngineOptions options) : m_previous(g_current) {
    g_current = this;
    Random::seed(options.seed);
    m_clocks.wallClockEpoch =
        options.systemWallClock
            ? std::chrono::system_clock::now()
            : std::chrono::system_clock::time_point(std::chrono::seconds(kVirtualEpochSeconds));
}

// Scenes go first, while the scheduler and systems still exist and g_current still names this
// engine, because the hooks of dying components may use them. The lookup cache is emptied before
// the systems it points to are freed.
Engine::~Engine() {
    m_scenes.destroyAll();
    m_scheduler.clear();
    m_systemsByType.clear();
    m_systems.clear();
    g_current = m_previous;
}

// The counter is shared by the whole process, so a type keeps its slot number from one engine to
// the next.
std::size_t Engine::nextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Engine& Engine::current() {
    assert(g_current != nullptr && "no engine is running");
    return *g_current;
}

Engine* Engine::currentOrNull() {
    return g_current;
}

bool Engine::isFound(const Component& component, bool includeInactive) {
    return !isNone(&component) && (includeInactive || component.isActiveAndEnabled());
}

void Engine::addSystem(std::unique_ptr<EngineSystem> system) {
    // Equal orders keep the order they were added in: with 0 and 10 present, a new 0 lands between
    // them. The search asks listed systems for order() again, so that answer must not change
    // later.
    auto at = std::upper_bound(m_systems.begin(), m_systems.end(), system->order(),
                               [](int order, const auto& entry) { return order < entry->order(); });
    m_systems.insert(at, std::move(system));
    // A lookup by a base type answers with the first system in order, which this one may now be.
    m_systemsByType.clear();
}

// A system made while the systems run (first used from a hook) takes part from the next pass on:
// inserting it by order into the list being walked would run another system twice.
std::vector<EngineSystem*> Engine::systemsSnapshot() const {
    std::vector<EngineSystem*> systems;
    systems.reserve(m_systems.size());
    for (const auto& system : m_systems) {
        systems.push_back(system.get());
    }
    return systems;
}

void Engine::registerComponent(Component& component) {
    m_components.push_back(&component);
    const unsigned hooks = component.frameHooks();
    if ((hooks & Component::kFixedUpdateHook) != 0) {
        m_fixedUpdaters.push_back(&component);
    }
    if ((hooks & Component::kUpdateHook) != 0) {
        m_updaters.push_back(&component);
    }
    if ((hooks & Component::kLateUpdateHook) != 0) {
        m_lateUpdaters.push_back(&component);
    }
}

void Engine::forgetComponents(const std::vector<const Component*>& gone) {
    const auto isGone = [&](const Component* component) {
        return std::binary_search(gone.begin(), gone.end(), component);
    };
    for (std::vector<Component*>* list :
         {&m_components, &m_pendingStarts, &m_fixedUpdaters, &m_updaters, &m_lateUpdaters}) {
        std::erase_if(*list, isGone);
    }
}

void Engine::awakeAndEnable(Component& component) {
    // The flag is set before the hook, so an Awake that leads back here does not run a second
    // time.
    if (!component.m_awoken) {
        component.m_awoken = true;
        component.Awake();
    }
    // Awake may have disabled the component or asked for its destruction, so its state is checked
    // after the hook.
    if (isNone(&component) || component.m_enabledCalled || !component.isActiveAndEnabled() ||
        component.isMarkedForDestroy()) {
        return;
    }
    component.m_enabledCalled = true;
    component.OnEnable();
    // A component disabled and enabled again before its Start ran is still queued; m_startQueued
    // prevents a second entry.
    if (!component.m_started && !component.m_startQueued) {
        component.m_startQueued = true;
        m_pendingStarts.push_back(&component);
    }
}

void Engine::disableComponent(Component& component) {
    if (!component.m_enabledCalled) {
        return;
    }
    component.m_enabledCalled = false;
    component.OnDisable();
}

void Engine::requestDestroy(Object& target) {
    if (target.m_markedForDestroy) {
        return;
    }
    target.m_markedForDestroy = true;
    m_pendingDestroy.push_back(&target);
}

void Engine::notifyComponentGone(Component& component) {
    for (const auto& system : m_systems) {
        system->componentGone(component);
    }
}

void Engine::runStarts() {
    // Start may create components that need a Start of their own in the same pass.
    for (std::size_t i = 0; i < m_pendingStarts.size(); ++i) {
        Component* component = m_pendingStarts[i];
        if (component == nullptr || isNone(component) || component->m_started || isDying(*component)) {
            continue;
        }
        if (!component->isActiveAndEnabled()) {
            continue; // stays queued until it is enabled again
        }
        component->m_started = true;
        component->m_startQueued = false;
        // The slot is emptied rather than erased, since erasing would shift the entries the loop
        // has yet to reach.
        m_pendingStarts[i] = nullptr;
        component->Start();
    }
    std::erase_if(m_pendingStarts,
                  [](Component* component) { return component == nullptr || component->m_started; });
}

void Engine::forEachComponent(const std::vector<Component*>& callers, void (Component::*hook)()) {
    // The count is fixed up front, so a component added by a hook waits for the next pass, and
    // indexing survives the list growing meanwhile. The m_started test below keeps Start ahead of
    // a component's first per-frame hook.
    const std::size_t count = callers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = callers[i];
        if (component->m_started && component->m_enabledCalled && !isDying(*component)) {
            (component->*hook)();
        }
    }
}

void Engine::runFixedSteps() {
    const double step = m_clocks.fixedDeltaTime;
    // Runs whole steps only and leaves the rest for later frames. With a step of 0.02, fixedTime 0
    // and time 0.05, steps run at 0.02 and 0.04, and 0.06 must wait. The 1e-9 keeps rounding from
    // delaying a step that is exactly due.
    while (m_clocks.fixedTime + step <= m_clocks.time + 1e-9) {
        m_clocks.fixedTime += step;
        m_clocks.fixedStepCount++;
        m_clocks.inFixedStep = true;
        forEachComponent(m_fixedUpdaters, &Component::FixedUpdate);
        for (EngineSystem* system : systemsSnapshot()) {
            system->fixedStep(m_clocks.fixedDeltaTime);
        }
        m_scheduler.resumeFixedStep();
        m_clocks.inFixedStep = false;
    }
}

void Engine::tick(float realSeconds) {
    realSeconds = std::max(realSeconds, 0.0f);
    m_clocks.frameCount++;
    m_clocks.unscaledDeltaTime = realSeconds;
    m_clocks.unscaledTime += realSeconds;
    // The cap applies before scaling: a frame of 1 second with a maximum of 0.25 and a scale of
    // 0.5 gives 0.125. This also limits the fixed steps one long frame can cause, while the
    // unscaled clocks take the full second.
    m_clocks.deltaTime = std::min(realSeconds, m_clocks.maximumDeltaTime) * m_clocks.timeScale;
    m_clocks.time += m_clocks.deltaTime;

    m_scenes.processPending();
    runStarts();
    runFixedSteps();
    // Runs again so that components created or enabled during the fixed steps get their Start
    // before this frame's Update; those that appear later wait for the next tick.
    runStarts();
    forEachComponent(m_updaters, &Component::Update);
    m_scheduler.resumeFrame(m_clocks);
    for (EngineSystem* system : systemsSnapshot()) {
        system->update(m_clocks.deltaTime);
    }
    forEachComponent(m_lateUpdaters, &Component::LateUpdate);
    for (EngineSystem* system : systemsSnapshot()) {
        system->lateUpdate(m_clocks.deltaTime);
    }
    destroyPending();
    m_scenes.finishUnloads();
}

void Engine::runFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        tick(frameSeconds);
    }
}

void Engine::runFor(float seconds, float frameSeconds) {
    const double until = m_clocks.time + seconds;
    // Only whole frames are run, so it can overshoot: at a time scale of 1 and below the delta
    // cap, 1 second in frames of 0.3 takes four frames and ends at 1.2.
    while (m_clocks.time + 1e-9 < until) {
        tick(frameSeconds);
    }
}

void Engine::destroyComponentNow(Component& component) {
    disableComponent(component);
    m_scheduler.ownerGone(component);
    // A component that was never awoken gets no OnDestroy, but the systems are still told about
    // it. Removing it from the lists and freeing it is left to the caller.
    if (component.m_awoken) {
        component.OnDestroy();
    }
    notifyComponentGone(component);
}

void Engine::markGoing(const std::vector<GameObject*>& tree) {
    for (GameObject* member : tree) {
        // Sets the flags directly, because requestDestroy would also queue each member for a pass
        // of its own.
        member->m_markedForDestroy = true;
        for (const auto& component : member->m_components) {
            component->m_markedForDestroy = true;
        }
    }
}

void Engine::destroyNow(GameObject& object) {
    std::vector<GameObject*> tree;
    collectTree(object, tree);
    markGoing(tree);
    // Disable hooks first (children after parents, as deactivation does), then destruction hooks.
    for (GameObject* member : tree) {
        // The size is read on each turn because an OnDisable may attach another component to this
        // object.
        for (std::size_t i = 0; i < member->m_components.size(); ++i) {
            disableComponent(*member->m_components[i]);
        }
    }
    std::vector<const Component*> dying;
    for (GameObject* member : tree) {
        for (std::size_t i = 0; i < member->m_components.size(); ++i) {
            Component& component = *member->m_components[i];
            component.m_markedForDestroy = true; // one a hook added on the way
            destroyComponentNow(component);
            dying.push_back(&component);
        }
    }
    // forgetComponents needs sorted input for its binary search. It runs before the release below,
    // so that no list keeps a pointer to a freed component.
    std::sort(dying.begin(), dying.end());
    forgetComponents(dying);

    // Release ownership: from the parent or from the scene's roots.
    if (Transform* parent = object.transform().parent()) {
        // The parent's plain pointer goes before the owning entry, because erasing that entry
        // frees the object together with its transform.
        std::erase(parent->m_children, &object.transform());
        auto& owned = parent->gameObject().m_ownedChildren;
        std::erase_if(owned, [&](const auto& entry) { return entry.get() == &object; });
    } else {
        auto& roots = object.m_scene->m_roots;
        std::erase_if(roots, [&](const auto& entry) { return entry.get() == &object; });
    }
}

void Engine::destroyPending() {
    auto hasDyingAncestor = [](const GameObject& object, const std::unordered_set<const Object*>& batch) {
        for (const Transform* at = &object.transform(); at != nullptr; at = at->parent()) {
            if (batch.contains(&at->gameObject())) {
                return true;
            }
        }
        return false;
    };
    while (!m_pendingDestroy.empty()) {
        // Takes the whole list, so requests made by hooks during this pass gather in an empty one
        // and the outer loop handles them in the same frame. The clear is needed because a
        // moved-from vector has no promised contents.
        auto batch = std::move(m_pendingDestroy);
        m_pendingDestroy.clear();
        // Sort the batch out while every target is alive: a target inside an object that is also
        // being destroyed goes with that object.
        std::unordered_set<const Object*> inBatch(batch.begin(), batch.end());
        std::vector<GameObject*> objects;
        std::vector<Component*> components;
        for (Object* target : batch) {
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                // The search starts at the parent because the object itself is in the batch. If A,
                // its child B and a component on B were all requested, only A is kept.
                const Transform* parent = object->transform().parent();
                if (parent == nullptr || !hasDyingAncestor(parent->gameObject(), inBatch)) {
                    objects.push_back(object);
                }
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                if (!hasDyingAncestor(component->gameObject(), inBatch)) {
                    components.push_back(component);
                }
            }
        }
        for (GameObject* object : objects) {
            std::vector<GameObject*> tree;
            collectTree(*object, tree);
            markGoing(tree);
        }
        // Components whose owner is also going were left out above, so the owner here is still
        // alive when the erase frees the component.
        for (Component* component : components) {
            GameObject& owner = component->gameObject();
            destroyComponentNow(*component);
            forgetComponents({component});
            std::erase_if(owner.m_components, [&](const auto& entry) { return entry.get() == component; });
        }
        for (GameObject* object : objects) {
            destroyNow(*object);
        }
    }
}

} // namespace engine
