#pragma once

// A stun source as the maps author one: a kinematic ball body with a solid shape, a slightly larger
// trigger that meets what the ball touches, and its visible mesh on a child object.

#include "core/PoolingManager.h"
#include "hazards/StunSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

namespace hazards_test {

// The pool registry and the source's hit-effect template, which must exist before sources fire.
struct HitEffects {
    HitEffects() {
        engine::GameObject::create("Pools")->addComponent<ka::Core::PoolingManager>();
        spark = engine::GameObject::create("Spark");
        spark->setActive(false);
    }
    // The spark copies handed out (the pool's idle copies are inactive).
    static std::vector<ka::Core::PoolableObject*> sparks() {
        return engine::Engine::current().findObjectsOfType<ka::Core::PoolableObject>();
    }

    engine::GameObject* spark = nullptr;
};

// A waiting source at `position`; `author` sets its fields before it wakes.
template <typename Author>
ka::StunSource* makeSource(const engine::Vec3& position, Author&& author,
                           const std::string& name = "Source") {
    engine::GameObject* object = engine::GameObject::create(name);
    object->setActive(false);
    object->transform().setPosition(position);
    object->addComponent<engine::SphereCollider>(0.25f);
    object->addComponent<engine::SphereCollider>(0.35f)->setTrigger(true);
    auto* body = object->addComponent<engine::Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(false);
    engine::GameObject* mesh = engine::GameObject::create("Mesh", &object->transform());
    auto* source = object->addComponent<ka::StunSource>();
    source->rb = body;
    source->meshs.emplace_back(mesh->addComponent<engine::MeshRenderer>());
    author(*source);
    object->setActive(true);
    return source;
}

inline ka::StunSource* makeSource(const engine::Vec3& position, const std::string& name = "Source") {
    return makeSource(
        position, [](ka::StunSource&) {}, name);
}

// Whether the source's mesh is shown.
inline bool shown(const ka::StunSource& source) {
    return source.meshs.front()->gameObject().activeSelf();
}

} // namespace hazards_test
