#include "hazards/TrapMovement.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace ka {

void TrapMovement::Start() {
    engine::Transform& platform = transform();
    const engine::Vec3 origin = platform.position();
    // Filled while paused so that no segment starts before the whole path and its loops are set.
    engine::SequenceHandle path = engine::Tweens::sequence().pause();
    for (const MoveTween& segment : paths) {
        path.append(
            engine::Tweens::moveTo(platform, origin + segment.End, segment.Duration).setEase(segment.Ease));
    }
    // Stepped with the physics, so that a kinematic platform moves the same way in every step and
    // what rests on it rides at its true speed; stepped per frame, the platform moves two frames in
    // some steps and one in most, and friction settles a rider near the slower speed.
    path.setLoops(IsLoop, engine::LoopType::Restart).setEase(Ease).setFixedUpdate().play();
}

} // namespace ka
