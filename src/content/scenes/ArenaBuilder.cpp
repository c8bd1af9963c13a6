/*
 * Assembles an arena from pieces that pair a drawn mesh with simpler colliders. Ground pieces and
 * solid props go through makeGround for their layer and tag, while decorations get no collider,
 * the catch floor no renderer, and trigger volumes only a trigger. Shapes that one box or hull
 * can't follow are split into child colliders under the object that draws the mesh. navMesh then
 * hands its surface a callback that reads the colliders back from the physics world, so the
 * walkable area follows the colliders and not the drawn meshes.
 */
#include "content/scenes/ArenaBuilder.h"

#include "content/Layers.h"
#include "content/scenes/ArenaMeshes.h"
#include "content/scenes/OutlineSolids.h"
#include "platform/navigation/NavInputGeometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace ka::content {

using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

// Sets the pose before the caller adds a collider or renderer, so those are attached to an object
// already in its place.
GameObject* placed(const std::string& name, Transform& parent, const Vec3& position, const Quat& rotation) {
    GameObject* object = GameObject::create(name, &parent);
    object->transform().setPositionAndRotation(position, rotation);
    return object;
}

// The layer is what navMesh's collection filters by. Child pieces carry their own colliders, so
// each has to be marked itself; marking the parent doesn't reach them.
void makeGround(GameObject& object) {
    object.setLayer(Layers::Ground);
    object.setTag(ArenaBuilder::kGroundTag);
}

// A piece of ground under `parent` that collides as the prism over `footprint` (x, z), from `top`
// down to `bottom`. The hull's margin lies outside its points, so they sit that much inside the top
// and bottom: the piece lies flush with the slab's boxes.
void flushPrism(const std::string& name, Transform& parent, const std::vector<engine::Vec2>& footprint,
                float top, float bottom) {
    // Two rings of points, one near the top and one near the bottom, so a footprint of 6 corners
    // gives 12. The footprint has to be convex, since a hull would fill any notch, and the piece
    // must be thicker than two margins or the rings would cross. Its x and z are used as given.
    std::vector<Vec3> points;
    for (const float y :
         {top - engine::MeshCollider::kHullMargin, bottom + engine::MeshCollider::kHullMargin}) {
        for (const engine::Vec2& corner : footprint) {
            points.emplace_back(corner.x, y, corner.y);
        }
    }
    GameObject* piece = GameObject::create(name, &parent);
    makeGround(*piece);
    piece->addComponent<engine::MeshCollider>()->setConvexHull(std::move(points));
}

} // namespace

GameObject* ArenaBuilder::group(const std::string& name, Transform* parent) {
    return GameObject::create(name, parent);
}

GameObject* ArenaBuilder::groundBox(const std::string& name, Transform& parent, const Vec3& center,
                                    const Vec3& size, std::shared_ptr<Material> material, float tile,
                                    float bevel, const Quat& rotation) {
    GameObject* object = placed(name, parent, center, rotation);
    makeGround(*object);
    // The collider is the full box: a bevel rounds only the drawn edges.
    object->addComponent<engine::BoxCollider>(size);
    object->addComponent<engine::MeshRenderer>(ArenaMeshes::tiledBox(size, tile, bevel), std::move(material));
    return object;
}

// Like groundBox, but a thin slab gets a collider deeper than what is drawn, which fast bodies are
// less likely to pass through. It takes no rotation, so the extra depth goes straight down.
GameObject* ArenaBuilder::groundSlab(const std::string& name, Transform& parent, const Vec3& center,
                                     const Vec3& size, std::shared_ptr<Material> material, float tile,
                                     float bevel) {
    GameObject* object = placed(name, parent, center, engine::identityQuat());
    makeGround(*object);
    const float depth = std::max(size.y, kSolidDepth);
    // Moves the deeper box down so that its top stays at the drawn top. For a slab 0.2 thick and a
    // depth of 1, the centre is 0.1 - 0.5 = -0.4, and the box spans -0.9 to 0.1.
    object->addComponent<engine::BoxCollider>(Vec3(size.x, depth, size.z))
        ->setCenter(Vec3(0.0f, size.y * 0.5f - depth * 0.5f, 0.0f));
    object->addComponent<engine::MeshRenderer>(ArenaMeshes::tiledBox(size, tile, bevel), std::move(material));
    return object;
}

// Collides as the convex hull of the mesh's own points, so it suits convex shapes: a hollow or
// notch in the mesh would be solid.
GameObject* ArenaBuilder::groundHull(const std::string& name, Transform& parent, const Vec3& position,
                                     std::shared_ptr<Mesh> mesh,
                                     std::vector<std::shared_ptr<Material>> materials, const Quat& rotation) {
    GameObject* object = placed(name, parent, position, rotation);
    makeGround(*object);
    // The points have to be read here, before the next statement moves the mesh away and leaves
    // the pointer null.
    object->addComponent<engine::MeshCollider>()->setConvexHull(ArenaMeshes::points(*mesh));
    object->addComponent<engine::MeshRenderer>(std::move(mesh), nullptr)
        ->setSharedMaterials(std::move(materials));
    return object;
}

// For flat shapes that a single hull would overfill. The sideways shape of the collider comes from
// `outline` and its height from the mesh's bounds, so the two must describe the same piece. The
// colliders are children of the object and turn with it.
GameObject* ArenaBuilder::groundOutline(const std::string& name, Transform& parent, const Vec3& position,
                                        const std::vector<engine::Vec2>& outline, std::shared_ptr<Mesh> mesh,
                                        std::vector<std::shared_ptr<Material>> materials,
                                        const Quat& rotation) {
    GameObject* object = placed(name, parent, position, rotation);
    const float top = mesh->bounds().max.y;
    // At least kSolidDepth below the top, or the mesh's own bottom if that is lower, so a thin
    // plate still collides as a thick body.
    const float bottom = std::min(mesh->bounds().min.y, top - kSolidDepth);
    const OutlineSolids solids = splitOutline(outline);
    // An outline may yield no core box; the rim pieces then make up the whole collider.
    if (solids.hasCore()) {
        const engine::Vec2 middle = (solids.coreMin + solids.coreMax) * 0.5f;
        const engine::Vec2 size = solids.coreMax - solids.coreMin;
        GameObject* core = GameObject::create(name + "Core", &object->transform());
        // Outline points hold x and z, so middle.y goes into the z place.
        core->transform().setLocalPosition(Vec3(middle.x, (top + bottom) * 0.5f, middle.y));
        makeGround(*core);
        core->addComponent<engine::BoxCollider>(Vec3(size.x, top - bottom, size.y));
    }
    for (std::size_t i = 0; i < solids.rim.size(); ++i) {
        flushPrism(name + "Rim" + std::to_string(i), object->transform(), solids.rim[i], top, bottom);
    }
    makeGround(*object);
    object->addComponent<engine::MeshRenderer>(std::move(mesh), nullptr)
        ->setSharedMaterials(std::move(materials));
    return object;
}

// Covers the rounded rectangle with seven pieces that meet without overlapping in plan: a middle
// box over the full z size, a box at either end between the corners, and four corner prisms. For a
// size of 10 by 6 and a radius of 1, the middle is 8 by 6, the ends are 1 by 4 centred at x =
// ±4.5, and each corner fills a 1 by 1 quarter. The height is the mesh's own, without the extra
// depth of groundOutline.
GameObject* ArenaBuilder::groundRoundedSlab(const std::string& name, Transform& parent, const Vec3& position,
                                            const engine::Vec2& size, float radius, int cornerSegments,
                                            std::shared_ptr<Mesh> mesh,
                                            std::vector<std::shared_ptr<Material>> materials) {
    GameObject* object = placed(name, parent, position, engine::identityQuat());
    const float top = mesh->bounds().max.y;
    const float bottom = mesh->bounds().min.y;
    const float depth = top - bottom;
    const std::vector<engine::Vec2> outline =
        ArenaMeshes::roundedRect(size.x, size.y, radius, cornerSegments);
    // The centre of the first corner, as roundedRect places it (level with the corner's first point,
    // in line with its last); the others mirror it.
    const engine::Vec2 inner(outline[static_cast<std::size_t>(cornerSegments)].x, outline[0].y);
    const auto box = [&](const std::string& part, const Vec3& center, const Vec3& extent) {
        GameObject* piece = GameObject::create(name + part, &object->transform());
        piece->transform().setLocalPosition(center);
        makeGround(*piece);
        piece->addComponent<engine::BoxCollider>(extent);
    };
    const float middleY = (top + bottom) * 0.5f;
    const float cornerX = inner.x;
    box("Middle", Vec3(0.0f, middleY, 0.0f), Vec3(2.0f * cornerX, depth, size.y));
    // What is left between the middle box and the outer edge, the corner radius: 5 - 4 = 1 in the
    // example above.
    const float endWidth = size.x * 0.5f - cornerX;
    for (const float side : {-1.0f, 1.0f}) {
        box(side < 0.0f ? "WestEnd" : "EastEnd", Vec3(side * (cornerX + endWidth * 0.5f), middleY, 0.0f),
            Vec3(endWidth, depth, 2.0f * inner.y));
    }
    // An arc of n segments has n + 1 points, stored corner after corner: with 4 segments, corner 2
    // holds points 10 to 14.
    const std::size_t perCorner = static_cast<std::size_t>(cornerSegments) + 1;
    for (std::size_t corner = 0; corner < 4; ++corner) {
        // Going round, the arcs start by turns beside their centre and in line with it along z,
        // hence the two cases below. In the 10 by 6 example corner 0 runs from (5, 2) to (4, 3),
        // giving the centre (4, 2); corner 1 runs from (-4, 3) to (-5, 2), giving (-4, 2).
        const engine::Vec2 first = outline[corner * perCorner];
        const engine::Vec2 last = outline[corner * perCorner + perCorner - 1];
        // The corner's centre lies level with its first point and in line with its last.
        const engine::Vec2 centre =
            corner % 2 == 0 ? engine::Vec2(last.x, first.y) : engine::Vec2(first.x, last.y);
        // The centre has to be among the points: a hull of the arc alone would be the sliver
        // outside its chord, leaving a hole between it and the boxes.
        std::vector<engine::Vec2> fan{centre};
        fan.insert(fan.end(), outline.begin() + static_cast<std::ptrdiff_t>(corner * perCorner),
                   outline.begin() + static_cast<std::ptrdiff_t>((corner + 1) * perCorner));
        flushPrism(name + "Corner" + std::to_string(corner), object->transform(), fan, top, bottom);
    }
    makeGround(*object);
    object->addComponent<engine::MeshRenderer>(std::move(mesh), nullptr)
        ->setSharedMaterials(std::move(materials));
    return object;
}

// Collides as one box whose size and centre the caller gives, independent of the mesh. Being
// marked as ground, its surfaces also enter the navigation input.
GameObject* ArenaBuilder::solidProp(const std::string& name, Transform& parent, const Vec3& position,
                                    std::shared_ptr<Mesh> mesh,
                                    std::vector<std::shared_ptr<Material>> materials, const Vec3& size,
                                    const Vec3& colliderCenter, const Quat& rotation) {
    GameObject* object = placed(name, parent, position, rotation);
    makeGround(*object);
    object->addComponent<engine::BoxCollider>(size)->setCenter(colliderCenter);
    object->addComponent<engine::MeshRenderer>(std::move(mesh), nullptr)
        ->setSharedMaterials(std::move(materials));
    return object;
}

// Only drawn: with no collider, bodies pass through it and the navigation mesh takes no notice of
// it.
GameObject* ArenaBuilder::decoration(const std::string& name, Transform& parent, std::shared_ptr<Mesh> mesh,
                                     std::vector<std::shared_ptr<Material>> materials, const Vec3& position,
                                     const Quat& rotation, const Vec3& scale, bool castShadows) {
    GameObject* object = placed(name, parent, position, rotation);
    object->transform().setLocalScale(scale);
    auto* renderer = object->addComponent<engine::MeshRenderer>(std::move(mesh), nullptr);
    renderer->setSharedMaterials(std::move(materials));
    renderer->castShadows = castShadows;
    return object;
}

// An unseen solid floor. It stays off the ground layer and goes without the ground tag, so code
// that checks either won't take it for arena ground.
GameObject* ArenaBuilder::catchFloor(Transform& parent, const Vec3& center, const Vec3& size) {
    GameObject* object = placed("CatchFloor", parent, center, engine::identityQuat());
    object->setLayer(Layers::Default);
    object->addComponent<engine::BoxCollider>(size);
    return object;
}

GameObject* ArenaBuilder::triggerVolume(const std::string& name, Transform& parent, const Vec3& center,
                                        const Vec3& size, const Quat& rotation) {
    GameObject* object = placed(name, parent, center, rotation);
    object->setLayer(Layers::Trap);
    // As a trigger it reports what enters without stopping it.
    object->addComponent<engine::BoxCollider>(size)->setTrigger(true);
    return object;
}

engine::NavMeshSurface* ArenaBuilder::navMesh(Transform& parent,
                                              const engine::NavMeshBuildSettings& settings) {
    GameObject* object = GameObject::create("NavMeshSurface", &parent);
    // The callback captures nothing and looks up the physics world when the surface runs it, so it
    // sees the colliders present at that moment. Ground has to be in place by then to count as
    // walkable.
    return object->addComponent<engine::NavMeshSurface>(
        [] {
            engine::NavInputGeometry geometry;
            engine::PhysicsWorld::current().collectStaticTriangles(Layers::groundMask(), geometry.vertices,
                                                                   geometry.indices);
            return geometry;
        },
        settings);
}

} // namespace ka::content
