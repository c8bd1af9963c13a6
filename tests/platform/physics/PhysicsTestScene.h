/*
 * Sets up ready-made objects for tests to drop, push and collide. Each builder creates a named
 * object, places it, then adds a collider sized by its arguments. The ball and crate builders add
 * a Rigidbody after that and return it, so callers reach the object through the body; the ground
 * builder returns the object itself.
 */
#pragma once

// Small scene builders shared by the physics tests.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"

#include <cmath>
#include <string>

namespace physics_test {

using namespace engine;

// A static box whose top face lies at `topY`.
inline GameObject* makeGround(float topY = 0.0f, const Vec3& size = Vec3(40.0f, 1.0f, 40.0f), int layer = 0) {
    GameObject* ground = GameObject::create("Ground");
    ground->setLayer(layer);
    // The position is the box's centre, so it sits half a height below the top: topY 0 and height
    // 0.2 give -0.1.
    ground->transform().setPosition(Vec3(0.0f, topY - size.y * 0.5f, 0.0f));
    ground->addComponent<BoxCollider>(size);
    return ground;
}

// A dynamic sphere body.
inline Rigidbody* makeBall(const Vec3& position, float radius = 0.5f, float mass = 1.0f, int layer = 0,
                           const std::string& name = "Ball") {
    GameObject* ball = GameObject::create(name);
    ball->setLayer(layer);
    ball->transform().setPosition(position);
    ball->addComponent<SphereCollider>(radius);
    Rigidbody* body = ball->addComponent<Rigidbody>();
    body->setMass(mass);
    return body;
}

// A dynamic box body.
inline Rigidbody* makeCrate(const Vec3& position, const Vec3& size = Vec3(1.0f), float mass = 1.0f) {
    GameObject* crate = GameObject::create("Crate");
    crate->transform().setPosition(position);
    crate->addComponent<BoxCollider>(size);
    Rigidbody* body = crate->addComponent<Rigidbody>();
    body->setMass(mass);
    return body;
}

// One NaN or infinite component is enough to make this false.
inline bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace physics_test
