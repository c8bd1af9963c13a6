#include "content/player/Autopilot.h"

#include "core/EventDispatcherExtension.h"
#include "fighter/Movement.h"
#include "fighter/RagdollController.h"
#include "hazards/JumpTrap.h"
#include "match/GameManager.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "ui/battle/UI_Skill.h"

namespace ka::content {

namespace {

// Corners nearer than this count as reached: walk on to the next one.
constexpr float kCornerReached = 0.3f;
// Closer than this to the edge of the walkable area it leans back toward the middle, the closer the
// harder: a careful player does not fight with its back to a drop.
constexpr float kEdgeMargin = 1.5f;
constexpr float kEdgeLean = 2.0f;
// Nearer than this to a jump pad's centre it leans away from the pad: the pads are about a metre
// across, and one step onto one is a throw.
constexpr float kPadMargin = 1.8f;
constexpr float kPadLean = 2.0f;
// An opponent standing at most this much lower, within this reach on the ground plane, is on the
// ground just below a ledge the player stands on (a prop's top, a step): it steps down to it.
constexpr float kStepDown = 1.2f;
constexpr float kStepDownReach = 3.0f;

engine::Vec2 flat(const engine::Vec3& v) {
    return {v.x, v.z};
}

engine::Vec2 unit(const engine::Vec2& v) {
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : engine::Vec2(0.0f);
}

} // namespace

void Autopilot::steer() {
    engine::Engine& engine = engine::Engine::current();
    GameManager* match = GameManager::Instance();
    if (m_joystick == nullptr) {
        m_joystick = engine.findObjectOfType<engine::Joystick>(true);
    }
    engine::Joystick* joystick = m_joystick.get();
    if (joystick == nullptr || match == nullptr || !match->IsStartGame) {
        return;
    }
    RagdollController* player = match->Player();
    if (player == nullptr || player->IsDeath() || match->IsEndgame()) {
        joystick->setDirection(engine::Vec2(0.0f));
        return;
    }
    const engine::Vec3 at = player->transform().position();
    const RagdollController* target = match->FindNearsPlayer(at, player);
    // The joystick's x is the world's +X and its y the world's +Z.
    engine::Vec2 direction(0.0f);
    if (target != nullptr) {
        const engine::Vec3 targetAt = target->transform().position();
        const float reach = glm::length(flat(targetAt - at));
        if (reach > kCloseEnough && standsJustBelow(*target, targetAt.y - at.y, reach)) {
            // No path leads down from a prop's top, and the lean away from its edges would keep the
            // player up there: it steps straight down to the opponent.
            joystick->setDirection(unit(flat(targetAt - at)));
            return;
        }
        if (reach > kCloseEnough) {
            direction = unit(flat(nextWaypoint(at, targetAt) - at));
        }
    }
    joystick->setDirection(awayFromEdges(at, awayFromPads(at, direction)));

    if (player->IsFullMana() && !player->IsUsingSkill() && !player->IsStuning()) {
        pressSkill();
    }
}

bool Autopilot::standsJustBelow(const RagdollController& target, float rise, float reach) {
    const Movement* movement = target.GetMovement();
    return rise < -0.2f && rise > -kStepDown && reach < kStepDownReach && movement != nullptr &&
           !movement->IsInAir;
}

engine::Vec3 Autopilot::nextWaypoint(const engine::Vec3& from, const engine::Vec3& to) {
    const auto* navigation = engine::Engine::current().findSystem<engine::NavigationWorld>();
    const engine::NavPathStatus status = navigation != nullptr && navigation->hasNavMesh()
                                             ? navigation->calculatePath(from, to, m_corners)
                                             : engine::NavPathStatus::Invalid;
    if (status == engine::NavPathStatus::Invalid) {
        return to;
    }
    for (const engine::Vec3& corner : m_corners) {
        if (glm::length(flat(corner - from)) > kCornerReached) {
            return corner;
        }
    }
    // At the end of a path that stops short of the target (it stands somewhere no one can walk to):
    // wait there rather than step off.
    return status == engine::NavPathStatus::Complete ? to : from;
}

engine::Vec2 Autopilot::awayFromEdges(const engine::Vec3& at, const engine::Vec2& direction) const {
    const auto* navigation = engine::Engine::current().findSystem<engine::NavigationWorld>();
    engine::Vec3 edge{0.0f};
    engine::Vec3 inward{0.0f};
    if (navigation == nullptr || !navigation->findNearestEdge(at, kEdgeMargin, edge, inward)) {
        return direction;
    }
    const float closeness = 1.0f - glm::length(flat(edge - at)) / kEdgeMargin;
    const engine::Vec2 lean = unit(flat(inward)) * (closeness * kEdgeLean);
    const engine::Vec2 leaned = direction + lean;
    return glm::length(leaned) > 1.0f ? unit(leaned) : leaned;
}

engine::Vec2 Autopilot::awayFromPads(const engine::Vec3& at, const engine::Vec2& direction) {
    GameManager* match = GameManager::Instance();
    if (m_padsOf.get() != match) {
        m_padsOf = match;
        m_pads.clear();
        for (const JumpTrap* pad : engine::Engine::current().findObjectsOfType<JumpTrap>()) {
            m_pads.push_back(pad->transform().position());
        }
    }
    const engine::Vec2 heading = unit(direction);
    engine::Vec2 leaned = direction;
    for (const engine::Vec3& pad : m_pads) {
        const engine::Vec2 toPad = flat(pad - at);
        const float distance = glm::length(toPad);
        if (distance >= kPadMargin) {
            continue;
        }
        if (heading == engine::Vec2(0.0f)) {
            // Standing in a fight beside a pad: one knock-back would put it on the pad, so it
            // edges away while it swings.
            leaned -= unit(toPad) * ((1.0f - distance / kPadMargin) * kPadLean);
            continue;
        }
        const float ahead = glm::dot(toPad, heading);
        if (ahead <= 0.0f) {
            continue;
        }
        // Sideways round it rather than back from it, which would only stall the walk in front of
        // a pad on the way; a pad dead ahead is passed on the left.
        engine::Vec2 side = heading * ahead - toPad;
        if (glm::length(side) < 1e-3f) {
            side = engine::Vec2(-heading.y, heading.x);
        }
        leaned += unit(side) * ((1.0f - distance / kPadMargin) * kPadLean);
    }
    return glm::length(leaned) > 1.0f ? unit(leaned) : leaned;
}

void Autopilot::pressSkill() {
    const UI_Skill* skill = engine::Engine::current().findObjectOfType<UI_Skill>();
    engine::Button* button = skill != nullptr ? skill->getComponent<engine::Button>() : nullptr;
    if (button != nullptr) {
        if (button->click()) {
            ++m_skillPresses;
        }
        return;
    }
    // A map without a HUD still has the player's skill listening for the press.
    EventDispatcherExtension::PostEvent(nullptr, EventID::SkillClick);
    ++m_skillPresses;
}

} // namespace ka::content
