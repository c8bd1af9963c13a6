#pragma once

namespace app {

// Plays the player's fighter in screenshots and demos: every frame it steers the joystick toward the
// nearest opponent (through Joystick::setDirection, as a thumb would) and presses the HUD's skill
// button whenever the mana bar is full. Attacks start by themselves when an opponent is in reach.
// Before the match runs, after it ends, or without a player or joystick it does nothing.
class Autopilot {
public:
    // Within this distance (metres, on the ground plane) it stops pushing and lets the attack land.
    static constexpr float kCloseEnough = 0.9f;

    // Steers for this frame; call it before the frame's tick.
    void steer();

    // Times it pressed the skill button.
    int skillPresses() const { return m_skillPresses; }

private:
    int m_skillPresses = 0;
};

} // namespace app
