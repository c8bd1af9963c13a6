/*
 * Keeps the lists of enabled renderers, cameras, lights and emitters, and runs the per-frame step
 * of the effects. Components enter and leave through add and remove, and componentGone takes one
 * out of whichever list holds it. The lists are plain pointers that own nothing, so a component
 * has to leave them before it is destroyed.
 */
#include "platform/render/RenderWorld.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

#include <algorithm>

namespace engine {
namespace {

template <typename T>
void addOnce(std::vector<T*>& list, T& item) {
    // Adding twice leaves one entry, so nothing is drawn or simulated twice.
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

// Compares as Component pointers, so componentGone can try the lists of every type. An item that
// is not listed changes nothing, and the others keep their order.
template <typename T>
void removeFrom(std::vector<T*>& list, const Component* item) {
    std::erase_if(list, [item](const T* entry) { return static_cast<const Component*>(entry) == item; });
}

// Lowest instance id first, which is creation order.
template <typename T>
T* firstCreated(const std::vector<T*>& list) {
    // Lists are in enabling order, so the whole list is searched: ids 12, 5, 9 give 5. An empty
    // list gives null.
    T* first = nullptr;
    for (T* item : list) {
        if (first == nullptr || item->instanceId() < first->instanceId()) {
            first = item;
        }
    }
    return first;
}

} // namespace

RenderWorld& RenderWorld::current() {
    return Engine::current().system<RenderWorld>();
}

void RenderWorld::update(float dt) {
    // A copy, in case an emitter's simulation ever enables or disables an emitter.
    m_simulating = m_emitters;
    for (ParticleEmitter* emitter : m_simulating) {
        emitter->simulate(dt);
    }
    m_debugLines.expire(Time::timeAsDouble(), Time::frameCount());
}

void RenderWorld::componentGone(Component& component) {
    const Component* gone = &component;
    removeFrom(m_renderers, gone);
    removeFrom(m_cameras, gone);
    removeFrom(m_lights, gone);
    removeFrom(m_emitters, gone);
}

void RenderWorld::add(MeshRenderer& renderer) {
    addOnce(m_renderers, renderer);
}
void RenderWorld::remove(MeshRenderer& renderer) {
    removeFrom(m_renderers, &renderer);
}
void RenderWorld::add(Camera& camera) {
    addOnce(m_cameras, camera);
}
void RenderWorld::remove(Camera& camera) {
    removeFrom(m_cameras, &camera);
}
void RenderWorld::add(Light& light) {
    addOnce(m_lights, light);
}
void RenderWorld::remove(Light& light) {
    removeFrom(m_lights, &light);
}
void RenderWorld::add(ParticleEmitter& emitter) {
    addOnce(m_emitters, emitter);
}
void RenderWorld::remove(ParticleEmitter& emitter) {
    removeFrom(m_emitters, &emitter);
}

Camera* RenderWorld::mainCamera() const {
    return firstCreated(m_cameras);
}

Light* RenderWorld::mainLight() const {
    return firstCreated(m_lights);
}

} // namespace engine
