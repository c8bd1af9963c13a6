#include "content/scenes/ArenaBuilder.h"

#include "content/Layers.h"
#include "content/scenes/ArenaMeshes.h"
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

GameObject* placed(const std::string& name, Transform& parent, const Vec3& position, const Quat& rotation) {
    GameObject* object = GameObject::create(name, &parent);
    object->transform().setPositionAndRotation(position, rotation);
    return object;
}

void makeGround(GameObject& object) {
    object.setLayer(Layers::Ground);
    object.setTag(ArenaBuilder::kGroundTag);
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
    object->addComponent<engine::BoxCollider>(size);
    object->addComponent<engine::MeshRenderer>(ArenaMeshes::tiledBox(size, tile, bevel), std::move(material));
    return object;
}

GameObject* ArenaBuilder::groundSlab(const std::string& name, Transform& parent, const Vec3& center,
                                     const Vec3& size, std::shared_ptr<Material> material, float tile,
                                     float bevel) {
    GameObject* object = placed(name, parent, center, engine::identityQuat());
    makeGround(*object);
    const float depth = std::max(size.y, kSolidDepth);
    object->addComponent<engine::BoxCollider>(Vec3(size.x, depth, size.z))
        ->setCenter(Vec3(0.0f, size.y * 0.5f - depth * 0.5f, 0.0f));
    object->addComponent<engine::MeshRenderer>(ArenaMeshes::tiledBox(size, tile, bevel), std::move(material));
    return object;
}

GameObject* ArenaBuilder::groundHull(const std::string& name, Transform& parent, const Vec3& position,
                                     std::shared_ptr<Mesh> mesh,
                                     std::vector<std::shared_ptr<Material>> materials, const Quat& rotation) {
    GameObject* object = placed(name, parent, position, rotation);
    makeGround(*object);
    object->addComponent<engine::MeshCollider>()->setConvexHull(ArenaMeshes::points(*mesh));
    object->addComponent<engine::MeshRenderer>(std::move(mesh), nullptr)
        ->setSharedMaterials(std::move(materials));
    return object;
}

GameObject* ArenaBuilder::groundOutline(const std::string& name, Transform& parent, const Vec3& position,
                                        const std::vector<engine::Vec2>& outline, std::shared_ptr<Mesh> mesh,
                                        std::vector<std::shared_ptr<Material>> materials,
                                        const Quat& rotation) {
    GameObject* object = placed(name, parent, position, rotation);
    const float top = mesh->bounds().max.y;
    const float bottom = std::min(mesh->bounds().min.y, top - kSolidDepth);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const engine::Vec2 a = outline[i];
        const engine::Vec2 b = outline[(i + 1) % outline.size()];
        GameObject* wedge = GameObject::create(name + "Wedge" + std::to_string(i), &object->transform());
        makeGround(*wedge);
        wedge->addComponent<engine::MeshCollider>()->setConvexHull({{0.0f, top, 0.0f},
                                                                    {a.x, top, a.y},
                                                                    {b.x, top, b.y},
                                                                    {0.0f, bottom, 0.0f},
                                                                    {a.x, bottom, a.y},
                                                                    {b.x, bottom, b.y}});
    }
    makeGround(*object);
    object->addComponent<engine::MeshRenderer>(std::move(mesh), nullptr)
        ->setSharedMaterials(std::move(materials));
    return object;
}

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
    object->addComponent<engine::BoxCollider>(size)->setTrigger(true);
    return object;
}

engine::NavMeshSurface* ArenaBuilder::navMesh(Transform& parent,
                                              const engine::NavMeshBuildSettings& settings) {
    GameObject* object = GameObject::create("NavMeshSurface", &parent);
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
