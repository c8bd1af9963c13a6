#include "content/fighter/HipLift.h"

#include "fighter/RagdollController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

#include <algorithm>

namespace ka::content {

void HipLift::FixedUpdate() {
    const RagdollController* self = fighter.get();
    engine::Rigidbody* body = hips.get();
    if (self == nullptr || body == nullptr || self->IsDeath() || self->IsStuning()) {
        return;
    }
    const float sagged = sagShare * standingHeight;
    engine::RaycastHit ground;
    if (!engine::PhysicsWorld::current().raycast(body->position(), {0.0f, -1.0f, 0.0f}, sagged, groundMask,
                                                 ground)) {
        return;
    }
    const float sag = std::clamp((sagged - ground.distance) / sagged, 0.0f, 1.0f);
    // Eased off as the hips rise, so a push from low down does not throw them past standing.
    const float easing = std::clamp(1.0f - body->velocity().y / riseSpeed, 0.0f, 1.0f);
    body->addForce({0.0f, sag * easing * maxLift, 0.0f});
}

} // namespace ka::content
