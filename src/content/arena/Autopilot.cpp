/*
 * Turns the match state into player input once per frame. The offset to the nearest opponent
 * becomes a joystick direction, and the skill event is posted separately, even when there is no
 * target.
 */
#include "content/arena/Autopilot.h"

#include "core/EventDispatcherExtension.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/ui/Joystick.h"

namespace ka::content {

void Autopilot::Update() {
    if (!joystick) {
        return;
    }
    RagdollController* self = fighter.get();
    GameManager* match = GameManager::Instance();
    if (self == nullptr || self->IsDeath() || match == nullptr) {
        joystick->setDirection(engine::Vec2(0.0f));
        return;
    }
    const engine::Vec3 position = self->transform().position();
    const RagdollController* target = match->FindNearsPlayer(position, self);
    engine::Vec2 direction(0.0f);
    if (target != nullptr) {
        const engine::Vec3 offset = target->transform().position() - position;
        const engine::Vec2 flat(offset.x, offset.z);
        // With a non-negative closeEnough this also keeps a zero vector out of normalize. An
        // offset of (3, 4) has length 5 and gives (0.6, 0.8); (1, 0.5), about 1.12 long, is inside
        // the default 1.3 and gives zero.
        if (glm::length(flat) > closeEnough) {
            // The joystick's up is the world's +Z, as the follow camera looks along +Z.
            direction = glm::normalize(flat);
        }
    }
    joystick->setDirection(direction);
    if (self->IsFullMana() && !self->IsUsingSkill() && !self->IsStuning()) {
        EventDispatcherExtension::PostEvent(this, EventID::SkillClick);
    }
}

} // namespace ka::content
