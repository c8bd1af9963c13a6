/*
 * Tells the renderer to draw a simulated object at a blend of its last two physics poses, or
 * declines and leaves it at its transform.
 */
#include "app/InterpolatedPoses.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace app {

bool InterpolatedPoses::find(const engine::GameObject& object, engine::Vec3& position,
                             engine::Quat& rotation) {
    engine::Engine* engine = engine::Engine::currentOrNull();
    const engine::PhysicsWorld* world =
        engine != nullptr ? engine->findSystem<engine::PhysicsWorld>() : nullptr;
    const engine::Rigidbody* body = world != nullptr ? object.getComponent<engine::Rigidbody>() : nullptr;
    if (body == nullptr || !body->isActiveAndEnabled()) {
        return false;
    }
    // Alpha 1 is the newest simulated pose. A transform 0.001 m from it exceeds the 0.0001 m
    // tolerance, so the blend, which would show the body near its old place, is skipped. Only
    // position is compared.
    if (glm::distance(body->interpolatedPosition(1.0f), object.transform().position()) > kMovedTolerance) {
        return false;
    }
    const float alpha = world->interpolationAlpha();
    position = body->interpolatedPosition(alpha);
    rotation = body->interpolatedRotation(alpha);
    return true;
}

engine::PoseProvider InterpolatedPoses::provider() {
    return &InterpolatedPoses::find;
}

} // namespace app
