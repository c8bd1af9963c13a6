#pragma once

#include "platform/math/Math.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace ka::content {

// Authoring shorthands for the static world of a map scene. Everything that can be stood on is a
// static collider on the ground layer tagged "Ground", so the fighters' ground and off-map rays find
// it and the navigation mesh is built from it; scenery far away is drawn only.
class ArenaBuilder {
public:
    // The tag on every walkable static solid.
    static constexpr const char* kGroundTag = "Ground";
    // How deep the collider of a floor reaches below its top, however thin it is drawn. A limb
    // driven into a thin slab past its middle is pushed out of the bottom and stays caught there,
    // hanging the fighter from its own leg; in a deep one it is always pushed back up.
    static constexpr float kSolidDepth = 3.0f;

    // An empty object under `parent` (null: a root of the scene being built).
    static engine::GameObject* group(const std::string& name, engine::Transform* parent = nullptr);

    // A walkable block: a box collider of `size` round `center`, turned by `rotation`, drawn as a box
    // of that size (bevelled by `bevel`) with `material` tiled every `tile` metres.
    static engine::GameObject* groundBox(const std::string& name, engine::Transform& parent,
                                         const engine::Vec3& center, const engine::Vec3& size,
                                         std::shared_ptr<engine::Material> material, float tile = 2.0f,
                                         float bevel = 0.0f,
                                         const engine::Quat& rotation = engine::identityQuat());
    // A floor drawn as `groundBox` draws it, whose box collider reaches kSolidDepth below its top.
    static engine::GameObject* groundSlab(const std::string& name, engine::Transform& parent,
                                          const engine::Vec3& center, const engine::Vec3& size,
                                          std::shared_ptr<engine::Material> material, float tile = 2.0f,
                                          float bevel = 0.0f);
    // A walkable solid of any convex shape: drawn with `mesh` and colliding as the convex hull of its
    // points, at `position` turned by `rotation`.
    static engine::GameObject* groundHull(const std::string& name, engine::Transform& parent,
                                          const engine::Vec3& position, std::shared_ptr<engine::Mesh> mesh,
                                          std::vector<std::shared_ptr<engine::Material>> materials,
                                          const engine::Quat& rotation = engine::identityQuat());
    // A walkable slab drawn with `mesh`, whose footprint is `outline` (x, z round the object's origin,
    // star-shaped round that origin) from the mesh's top down to its bottom or kSolidDepth, whichever
    // is deeper, at `position` turned by `rotation`. It collides as convex solids (splitOutline: a box in
    // the middle, small hulls round the rim) rather than as its triangles: a triangle mesh is hollow,
    // and a foot pushed through its top stays caught.
    static engine::GameObject* groundOutline(const std::string& name, engine::Transform& parent,
                                             const engine::Vec3& position,
                                             const std::vector<engine::Vec2>& outline,
                                             std::shared_ptr<engine::Mesh> mesh,
                                             std::vector<std::shared_ptr<engine::Material>> materials,
                                             const engine::Quat& rotation = engine::identityQuat());
    // A walkable slab drawn with `mesh` whose footprint is the rounded rectangle
    // ArenaMeshes::roundedRect(size.x, size.y, radius, cornerSegments) round the object's origin, from
    // the mesh's top down to its bottom. It collides as three boxes (the middle and the two ends
    // between the corners) and a convex fan at each corner: the same surface as the footprint's hull,
    // while what stands on a box costs a box's contact test instead of a walk over the hull's points.
    static engine::GameObject* groundRoundedSlab(const std::string& name, engine::Transform& parent,
                                                 const engine::Vec3& position, const engine::Vec2& size,
                                                 float radius, int cornerSegments,
                                                 std::shared_ptr<engine::Mesh> mesh,
                                                 std::vector<std::shared_ptr<engine::Material>> materials);
    // A solid that is drawn with `mesh` but collides as a box of `size` round the object's origin
    // plus `colliderCenter` (props: cheaper and steadier to stand against than their faces).
    static engine::GameObject* solidProp(const std::string& name, engine::Transform& parent,
                                         const engine::Vec3& position, std::shared_ptr<engine::Mesh> mesh,
                                         std::vector<std::shared_ptr<engine::Material>> materials,
                                         const engine::Vec3& size, const engine::Vec3& colliderCenter,
                                         const engine::Quat& rotation = engine::identityQuat());
    // Scenery that is only drawn: no collider, on the default layer.
    static engine::GameObject*
    decoration(const std::string& name, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
               std::vector<std::shared_ptr<engine::Material>> materials, const engine::Vec3& position,
               const engine::Quat& rotation = engine::identityQuat(),
               const engine::Vec3& scale = engine::Vec3(1.0f), bool castShadows = true);
    // A solid box on the default layer far below the arena: what falls past the kill zones comes to
    // rest on it instead of falling for ever. It is not ground: nobody walks there.
    static engine::GameObject* catchFloor(engine::Transform& parent, const engine::Vec3& center,
                                          const engine::Vec3& size);
    // A trigger box of `size` round `center` on the trap layer: the volume of a kill zone or a trap.
    static engine::GameObject* triggerVolume(const std::string& name, engine::Transform& parent,
                                             const engine::Vec3& center, const engine::Vec3& size,
                                             const engine::Quat& rotation = engine::identityQuat());
    // The navigation mesh of the map, built when it is created from every static solid on the
    // ground layer. Add it after the map's static world.
    static engine::NavMeshSurface* navMesh(engine::Transform& parent,
                                           const engine::NavMeshBuildSettings& settings = {});
};

} // namespace ka::content
