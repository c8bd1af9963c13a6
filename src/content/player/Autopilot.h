#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/ui/Joystick.h"

#include <vector>

namespace ka {
class GameManager;
class RagdollController;
} // namespace ka

namespace ka::content {

// Plays the player's fighter the way a plain human player would, for screenshots, the simulator and
// whole-match tests. Every frame it points the joystick (through Joystick::setDirection, as a thumb
// would) along the walkable path to the nearest opponent, leaning away from the walkable area's
// edges and round jump pads (which throw whoever steps on them, often off the map), and steps straight down
// off a ledge (a prop's top) to an opponent on the ground just below it; it lets go within reach
// so the swings start by themselves, and presses the HUD's skill button whenever the mana bar is full. It
// writes only what a player could, so the fighter plays by the same rules as with a thumb on the screen.
// Before the match runs it keeps its hands off; once the match is over or the fighter is down it lets go.
class Autopilot {
public:
    // Within this distance (metres, hips to hips on the ground plane) it lets the reach start the
    // swings: just inside it, as a bot's stopping distance is.
    static constexpr float kCloseEnough = 1.3f;

    // Steers for this frame; call it before the frame's tick.
    void steer();

    // Times it pressed the skill button.
    int skillPresses() const { return m_skillPresses; }

private:
    // Whether `target`, `rise` higher than the player (negative: lower) and `reach` away on the
    // ground plane, stands on the ground just below a ledge the player is on.
    static bool standsJustBelow(const RagdollController& target, float rise, float reach);
    // Where to walk from `from` toward `to`: the next corner of the walkable path when the map has
    // a navigation mesh (`from` itself at the end of a path that cannot reach `to`), else straight on.
    engine::Vec3 nextWaypoint(const engine::Vec3& from, const engine::Vec3& to);
    // `direction` bent back toward the middle when `at` is near the walkable area's edge.
    engine::Vec2 awayFromEdges(const engine::Vec3& at, const engine::Vec2& direction) const;
    // `direction` bent sideways round the jump pads ahead of `at`, the nearer the harder; standing
    // still (`direction` zero), a step away from any pad near `at`.
    engine::Vec2 awayFromPads(const engine::Vec3& at, const engine::Vec2& direction);
    void pressSkill();

    engine::Ref<engine::Joystick> m_joystick;
    std::vector<engine::Vec3> m_corners;
    // The jump pads of the match m_padsOf, looked up once per match.
    std::vector<engine::Vec3> m_pads;
    engine::Ref<GameManager> m_padsOf;
    int m_skillPresses = 0;
};

} // namespace ka::content
