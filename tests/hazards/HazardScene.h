#pragma once

// Small scene builders shared by the trap tests: a floor, trigger volumes and plain bodies.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <cmath>
#include <string>

namespace hazards_test {

using namespace engine;

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kBodyLayer = 3;
inline constexpr int kOtherLayer = 4;
inline constexpr int kBodyMask = 1 << kBodyLayer;

// A static floor whose top face lies at y = 0.
inline GameObject* makeFloor(const std::string& tag = "Ground") {
    GameObject* floor = GameObject::create("Floor");
    floor->setTag(tag);
    floor->transform().setPosition(Vec3(0.0f, -0.5f, 0.0f));
    floor->addComponent<BoxCollider>(Vec3(40.0f, 1.0f, 40.0f));
    return floor;
}

// An object at `position` with a trigger box of `size`, built inactive so that components added to
// it are set up as a scene would set them before it wakes; activate it when done.
inline GameObject* makeVolume(const Vec3& position, const Vec3& size = Vec3(2.0f)) {
    GameObject* volume = GameObject::create("Volume");
    volume->setActive(false);
    volume->transform().setPosition(position);
    volume->addComponent<BoxCollider>(size)->setTrigger(true);
    return volume;
}

// A dynamic ball on `layer`.
inline Rigidbody* makeBall(const Vec3& position, int layer = kBodyLayer, float radius = 0.3f,
                           const std::string& name = "Ball") {
    GameObject* ball = GameObject::create(name);
    ball->setLayer(layer);
    ball->transform().setPosition(position);
    ball->addComponent<SphereCollider>(radius);
    return ball->addComponent<Rigidbody>();
}

// A ball that floats where it is put.
inline Rigidbody* makeFloatingBall(const Vec3& position, int layer = kBodyLayer,
                                   const std::string& name = "Ball") {
    Rigidbody* ball = makeBall(position, layer, 0.3f, name);
    ball->setUseGravity(false);
    return ball;
}

// Runs frames of kFrame until `seconds` of game time have passed since `engine` started.
inline void runUntil(Engine& engine, double seconds) {
    while (engine.clocks().time + 1e-9 < seconds) {
        engine.tick(kFrame);
    }
}

} // namespace hazards_test
