#pragma once

#include "platform/navigation/NavInputGeometry.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/scene/Component.h"

#include <functional>

namespace engine {

// The navigation mesh of a map scene: gathers the map's walkable geometry from `source` and builds
// the NavigationWorld's mesh from it when created (if a source is given by then) or on buildNow().
// Destroying the surface drops the mesh it built, unless another one replaced it meanwhile.
class NavMeshSurface final : public Component {
    KA_COMPONENT(NavMeshSurface)
public:
    NavMeshSurface() = default;
    // A surface that builds from `source` as soon as it is created.
    explicit NavMeshSurface(std::function<NavInputGeometry()> source, NavMeshBuildSettings settings = {});
    // Copies the source and settings; the copy builds a mesh of its own.
    NavMeshSurface(const NavMeshSurface& other);

    // Produces the world-space triangles to build from.
    std::function<NavInputGeometry()> source;
    NavMeshBuildSettings settings;

    // Builds the mesh now from `source`; false (with the reason in the log) when there is no source
    // or the build fails, in which case the current mesh stays.
    bool buildNow();
    // True while the world's current mesh is the one this surface built last.
    bool ownsCurrentMesh() const;

    // Builds when a source is already set.
    void Awake() override;
    // Clears the world's mesh if it is still the one built here.
    void OnDestroy() override;

private:
    int m_builtVersion = 0; // the world's mesh version after this surface's last build
};

} // namespace engine
