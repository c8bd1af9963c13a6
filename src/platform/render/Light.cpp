/*
 * Keeps a light registered with the render world while it is enabled, and looks up the main one
 * through the current engine, or null without an engine.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderWorld.h"
#include "platform/scene/Transform.h"

namespace engine {

Light* Light::main() {
    Engine* engine = Engine::currentOrNull();
    return engine != nullptr ? engine->system<RenderWorld>().mainLight() : nullptr;
}

Vec3 Light::direction() const {
    return glm::normalize(transform().forward());
}

void Light::OnEnable() {
    RenderWorld::current().add(*this);
}

void Light::OnDisable() {
    RenderWorld::current().remove(*this);
}

} // namespace engine
