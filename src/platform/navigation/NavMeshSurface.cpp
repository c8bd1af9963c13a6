/*
 * Builds the world's navigation mesh from a callback's triangles and remembers the version number
 * of that build. The number is the only proof of ownership: buildNow() records it, and OnDestroy()
 * clears the mesh only while it still matches.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/log/Log.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/GameObject.h"

#include <fmt/format.h>

namespace engine {

NavMeshSurface::NavMeshSurface(std::function<NavInputGeometry()> source, NavMeshBuildSettings settings)
    : source(std::move(source)), settings(settings) {}

// m_builtVersion stays 0 in the copy, so destroying the copy leaves the original's mesh alone.
NavMeshSurface::NavMeshSurface(const NavMeshSurface& other)
    : Component(other), source(other.source), settings(other.settings) {}

bool NavMeshSurface::buildNow() {
    if (!source) {
        Log::error(fmt::format("Navigation surface '{}' has no geometry source", gameObject().name()));
        return false;
    }
    NavigationWorld& world = Engine::current().system<NavigationWorld>();
    if (!world.build(source(), settings)) {
        return false;
    }
    m_builtVersion = world.meshVersion();
    return true;
}

bool NavMeshSurface::ownsCurrentMesh() const {
    const NavigationWorld* world = Engine::current().findSystem<NavigationWorld>();
    // Without the zero test, a surface that built nothing would match a world still at version 0.
    return world != nullptr && m_builtVersion != 0 && world->meshVersion() == m_builtVersion;
}

void NavMeshSurface::Awake() {
    // A surface made empty and given its source afterwards builds on buildNow().
    if (source) {
        buildNow();
    }
}

void NavMeshSurface::OnDestroy() {
    if (ownsCurrentMesh()) {
        Engine::current().findSystem<NavigationWorld>()->clear();
    }
}

} // namespace engine
