#pragma once

#include "platform/math/Math.h"
#include "platform/render/DrawList.h"

namespace engine {
class GameObject;
}

namespace app {

// Where the renderer draws simulated bodies: between their last two physics steps, as far as the
// clock has run past the older one, so that 50 steps a second look smooth at any frame rate. A body
// that game code has moved since the last step is drawn where it was put.
class InterpolatedPoses {
public:
    // A transform this far (metres) from the body's last simulated pose has been moved by game code.
    static constexpr float kMovedTolerance = 1e-4f;

    // The pose of `object` if it carries an enabled body of the current engine's physics world:
    // true with `position` and `rotation` filled in; false to draw it at its transform.
    static bool find(const engine::GameObject& object, engine::Vec3& position, engine::Quat& rotation);
    // find() as the renderer's pose provider.
    static engine::PoseProvider provider();
};

} // namespace app
