#include "ui/menus/ScrollTexture.h"

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <cmath>

namespace ka {

namespace {

// Only the fraction matters to a repeating texture, and keeping it small keeps the offset precise
// after hours of play.
float wrapped(double time, float speed) {
    const double offset = time * static_cast<double>(speed);
    return static_cast<float>(offset - std::floor(offset));
}

} // namespace

void ScrollTexture::Start() {
    meshRenderer = getComponent<engine::MeshRenderer>();
    if (engine::MeshRenderer* renderer = meshRenderer.get()) {
        if (const std::shared_ptr<engine::Material> shared = renderer->sharedMaterial()) {
            renderer->setSharedMaterial(shared->clone());
        }
    }
}

void ScrollTexture::Update() {
    engine::MeshRenderer* renderer = meshRenderer.get();
    if (renderer == nullptr) {
        return;
    }
    if (const std::shared_ptr<engine::Material> material = renderer->sharedMaterial()) {
        const double time = engine::Time::timeAsDouble();
        material->textureOffset = {wrapped(time, scrollSpeedX), wrapped(time, scrollSpeedY)};
    }
}

} // namespace ka
