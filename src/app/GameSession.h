#pragma once

#include "app/CommandLine.h"
#include "devtools/DevToolsPanel.h"
#include "platform/devui/DevOverlay.h"
#include "platform/render/Renderer.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/window/GamepadRumble.h"
#include "platform/window/Window.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// One run of the game: the engine with every scene registered, the window (shown, or offscreen for
// a screenshot), the renderer drawing bodies at their interpolated poses and the user interface over
// the picture. Its lifetime is the program's.
class GameSession {
public:
    struct Options {
        PixelSize size = CommandLine::kDefaultSize;
        // No visible window: SDL's offscreen driver (screenshots, machines without a display).
        bool offscreen = false;
        // The only map the lobby loads.
        std::optional<ka::Scene> map;
        std::uint64_t seed = 1;
        // A simulated safe area in pixels of `size` from its bottom-left corner; its insets from the
        // edges are kept when the window is resized. Without it the whole screen is safe.
        std::optional<PixelRect> safeArea;
        // The developer overlay shown from the start (F1 shows and hides it in any build with
        // developer tools).
        bool dev = false;
    };

    struct Opened {
        std::unique_ptr<GameSession> session; // null on failure
        std::string error;                    // one line, set on failure
        bool badArgument = false;             // the failure is the command line's (a missing map)
    };

    // The session, with the lobby "Main" queued to load; no session when the map asked for is not in
    // this build or the window or its renderers cannot be made.
    static Opened open(const Options& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Runs the windowed game until the window is closed; the exit status.
    int play();
    // Presses the lobby's start button as soon as the map is there, lets the autopilot play for
    // `afterSeconds` of game time, saves the picture as a PNG at `path`; the exit status. Without any
    // map in the build it photographs the lobby instead.
    int screenshot(const std::string& path, float afterSeconds);
    // Saves a picture of `screen` as a PNG at `path`, opened the way a player's taps open it: a match
    // as above; a lobby panel by tapping its button on the home panel once the lobby and its map are
    // up; the pause panel by tapping the battle's pause button `afterSeconds` of game time into the
    // match. The exit status (1 when the screen's buttons are not there).
    int screenshot(const std::string& path, ShotScreen screen, float afterSeconds);

    engine::Engine& engine() { return m_engine; }
    engine::Renderer& renderer() { return *m_renderer; }

    // How far the safe area stays in from each edge of the screen, in the units of the window's size
    // (a phone's notch and system bars; a browser's CSS pixels, whatever the display's density).
    struct SafeInsets {
        int left = 0;
        int bottom = 0;
        int right = 0;
        int top = 0;
    };
    // Moves the safe area to `insets` (negative ones count as none) from now on, at once and for
    // every later size of the window: a browser page turned with the phone has its notch and home
    // bar on other edges.
    void setSafeInsets(const SafeInsets& insets);
    // The session that is running, if any (the page's entry points reach the game through it).
    static GameSession* running();

private:
    GameSession(const Options& options, bool systemClock);
    // The screen of `width` x `height` pixels with the safe area's insets.
    engine::ScreenMetrics metricsFor(int width, int height) const;
    // True once the lobby and its map have been up for a few frames.
    bool lobbyReady(int& framesWithMap);
    bool pressStartWhenReady(int& framesWithMap);
    // A finger on the centre of the active widget named `name`, lifted a frame later; false when
    // there is no such widget.
    bool tap(std::string_view name);
    // One frame of a screenshot run: closes the frame before in the frame profile and times the tick
    // into the new one, as the windowed game's frames are, so that the overlay reads real times.
    void frame();
    // Advances the game frame by frame for `seconds` of real time (the screenshots' frame length).
    void runRealSeconds(float seconds);
    // The developer overlay and its panel, drawn after the user interface; a failure is logged and
    // the game goes on without them.
    void openDevTools();
    // Renders and saves the picture; the exit status.
    int save(const std::string& path);

    Options m_options;
    SafeInsets m_safeInsets; // from the simulated safe area, or none
    // Declared first, destroyed last: scene objects outlive the GL objects cached on them.
    engine::Engine m_engine;
    std::unique_ptr<engine::Window> m_window;
    std::unique_ptr<engine::Renderer> m_renderer;
    std::unique_ptr<engine::UiRenderer> m_ui;
    std::unique_ptr<engine::DevOverlay> m_dev;
    // The windowed game's vibration; a screenshot never rumbles a gamepad.
    std::unique_ptr<engine::GamepadRumble> m_rumble;
    engine::Ref<ka::devtools::DevToolsPanel> m_devPanel;
};

} // namespace app
