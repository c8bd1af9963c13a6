#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

// What the browser build's test reads of the running game, as one JSON object:
//   "screen": [width, height] of the screen the user interface lays out on,
//   "safeArea": [left, bottom, right, top] its safe area in those units from the bottom-left corner,
//   "start": [x, y] the centre of the lobby's start button in those units from the top-left corner,
//            null while it is not shown,
//   "inGame": whether the battle's HUD is up, "fighters": the fighters of the match,
//   "player": [x, y, z] the player's fighter, null without one,
//   "gold": the stored gold, "tickMs" / "renderMs": the last frame's update and drawing time,
//   "physicsSteps": the fixed steps that update took.
// The page exposes it as knockabout_page_state(); nothing in the game depends on it.
std::string pageState(const engine::Engine& engine);

} // namespace app
