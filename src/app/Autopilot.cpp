/*
 * Plays a fighter through the controls a person would use: each call looks up the match, joystick
 * and player afresh, points the joystick at the nearest opponent and presses the skill button when
 * mana is full. Only the press count is kept from one call to the next.
 */
#include "app/Autopilot.h"

#include "core/EventDispatcherExtension.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "ui/battle/UI_Skill.h"

namespace app {

void Autopilot::steer() {
    engine::Engine& engine = engine::Engine::current();
    ka::GameManager* match = engine.findObjectOfType<ka::GameManager>();
    engine::Joystick* joystick = engine.findObjectOfType<engine::Joystick>(true);
    ka::RagdollController* player = match != nullptr ? match->Player() : nullptr;
    // `player` is null whenever `match` is, so testing it first also guards the match calls after
    // it.
    if (joystick == nullptr || player == nullptr || !match->IsStartGame || match->IsEndgame()) {
        return;
    }
    const engine::Vec3 at = player->transform().position();
    const ka::RagdollController* target = match->FindNearsPlayer(at, player);
    engine::Vec2 toTarget(0.0f);
    if (target != nullptr) {
        const engine::Vec3 offset = target->transform().position() - at;
        toTarget = engine::Vec2(offset.x, offset.z);
    }
    // The joystick's x is the world's +X and its y the world's +Z.
    const float distance = glm::length(toTarget);
    // An offset of (3, 4) has length 5 and gives (0.6, 0.8). At or below kCloseEnough the stick is
    // centred, which also keeps a zero length out of the division.
    joystick->setDirection(distance > kCloseEnough ? toTarget / distance : engine::Vec2(0.0f));

    if (player->IsFullMana() && !player->IsUsingSkill()) {
        const ka::UI_Skill* skill = engine.findObjectOfType<ka::UI_Skill>();
        engine::Button* button = skill != nullptr ? skill->getComponent<engine::Button>() : nullptr;
        if (button != nullptr && button->click()) {
            ++m_skillPresses;
        } else if (skill == nullptr) {
            // A map without a HUD still has the player's skill listening for the press.
            ka::EventDispatcherExtension::PostEvent(nullptr, ka::EventID::SkillClick);
            ++m_skillPresses;
        }
    }
}

} // namespace app
