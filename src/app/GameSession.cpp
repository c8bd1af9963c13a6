#include "app/GameSession.h"

#include "app/InterpolatedPoses.h"
#include "content/player/Autopilot.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/MainScene.h"
#include "content/ui/BattleHud.h"
#include "content/ui/LobbyMenus.h"
#include "devtools/GetAvailableProfilerStats.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/profile/ProfileScope.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiInput.h"
#include "platform/window/FrameLoop.h"

#include <algorithm>
#include <fmt/format.h>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

namespace {

// Screenshots advance the game in frames of this length, the same on every machine.
constexpr float kScreenshotFrame = 1.0f / 60.0f;
// Game seconds the lobby may take to bring its map before the screenshot settles for the lobby.
constexpr float kMapWait = 3.0f;
// Frames the map gets after loading before start is pressed, so its HUD has set itself up.
constexpr int kMapSettleFrames = 3;
// Real seconds a panel gets after its tap to finish flying in before it is photographed.
constexpr float kPanelSettle = 1.0f;

engine::GameObject* findActive(engine::GameObject& object, std::string_view name) {
    if (!object.activeSelf()) {
        return nullptr;
    }
    if (object.name() == name) {
        return &object;
    }
    for (engine::Transform* child : object.transform().children()) {
        if (engine::GameObject* found = findActive(child->gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

// The first active object named `name` in the loaded scenes.
engine::GameObject* findActive(engine::SceneManager& scenes, std::string_view name) {
    for (engine::Scene* scene : scenes.loadedScenes()) {
        for (engine::GameObject* root : scene->rootObjects()) {
            if (engine::GameObject* found = findActive(*root, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The home panel's button that opens `screen`; empty for the home panel itself.
std::string_view lobbyButtonFor(ShotScreen screen) {
    using ka::content::LobbyMenus;
    switch (screen) {
    case ShotScreen::Settings:
        return LobbyMenus::kSettingsButton;
    case ShotScreen::Leaderboard:
        return LobbyMenus::kRankButton;
    case ShotScreen::Skins:
        return LobbyMenus::kSkinsButton;
    case ShotScreen::Weapons:
        return LobbyMenus::kWeaponsButton;
    case ShotScreen::Upgrades:
        return LobbyMenus::kUpgradesButton;
    case ShotScreen::Records:
        return LobbyMenus::kRecordsButton;
    case ShotScreen::Match:
    case ShotScreen::Home:
    case ShotScreen::Pause:
        break;
    }
    return {};
}

bool mapLoaded(engine::SceneManager& scenes) {
    for (const engine::Scene* scene : scenes.loadedScenes()) {
        if (scene->name() != ka::content::MainScene::kName && scene != &scenes.dontDestroyOnLoadScene()) {
            return true;
        }
    }
    return false;
}

GameSession* g_running = nullptr;

} // namespace

GameSession::GameSession(const Options& options, bool systemClock)
    : m_options(options), m_engine(engine::EngineOptions{options.seed, systemClock}) {
    if (const std::optional<PixelRect>& safe = options.safeArea) {
        m_safeInsets = {safe->x, safe->y, options.size.width - safe->x - safe->width,
                        options.size.height - safe->y - safe->height};
    }
    g_running = this;
}

GameSession* GameSession::running() {
    return g_running;
}

void GameSession::setSafeInsets(const SafeInsets& insets) {
    m_safeInsets = {std::max(insets.left, 0), std::max(insets.bottom, 0), std::max(insets.right, 0),
                    std::max(insets.top, 0)};
    const engine::Vec2 size = engine::Screen::current().size();
    engine::Screen::current().setMetrics(metricsFor(static_cast<int>(size.x), static_cast<int>(size.y)));
}

GameSession::~GameSession() {
    if (g_running == this) {
        g_running = nullptr;
    }
    // The user interface's GL objects go while the window's context is still there.
    // The counters read the renderer's statistics until it goes.
    ka::devtools::GetAvailableProfilerStats::renderStats = nullptr;
    if (m_rumble && engine::Vibration::device() == m_rumble.get()) {
        engine::Vibration::setDevice(nullptr);
    }
    m_dev.reset();
    m_ui.reset();
    m_renderer.reset();
}

GameSession::Opened GameSession::open(const Options& options) {
    std::unique_ptr<GameSession> session(new GameSession(options, !options.offscreen));
    engine::SceneManager& scenes = session->m_engine.scenes();
    ka::content::registerGameScenes(scenes, {options.map});
    if (options.map && !scenes.hasScene(ka::SceneName(*options.map))) {
        return {nullptr, "the map '" + std::string(ka::SceneName(*options.map)) + "' is not in this build",
                true};
    }

    engine::WindowOptions window;
    window.width = options.size.width;
    window.height = options.size.height;
    window.offscreen = options.offscreen;
    window.hidden = options.offscreen;
    if (options.offscreen) {
        // Screenshots are drawn offscreen with their own smoothing, and never wait for a display.
        window.samples = 0;
        window.vsync = false;
        // Screenshots run faster than real time: nothing would sound right.
        engine::AudioSystem::setDeviceAllowed(false);
    }
    std::string error;
    session->m_window = engine::Window::create(window, &error);
    if (!session->m_window) {
        return {nullptr, "cannot open the game window: " + error};
    }
    if (!options.offscreen) {
        session->m_rumble = std::make_unique<engine::GamepadRumble>();
        engine::Vibration::setDevice(session->m_rumble.get());
    }
    session->m_renderer = engine::Renderer::create(&error);
    if (session->m_renderer) {
        session->m_ui = engine::UiRenderer::create({}, &error);
    }
    if (!session->m_ui) {
        return {nullptr, "cannot draw in the game window: " + error};
    }
    session->m_renderer->setPoseProvider(InterpolatedPoses::provider());
    session->m_ui->attachTo(*session->m_renderer);
    engine::Log::info(fmt::format("Drawing with {}", session->m_renderer->description()));

    const int width = session->m_window->pixelWidth();
    const int height = session->m_window->pixelHeight();
    engine::Screen::current().setMetrics(session->metricsFor(width, height));
    engine::Input::current().handle(engine::WindowSizeEvent{width, height});
    engine::UiInput::current();
    scenes.loadScene(ka::content::MainScene::kName);
    if (KNOCKABOUT_DEVTOOLS) {
        session->openDevTools();
    }
    return {std::move(session), {}};
}

void GameSession::openDevTools() {
    std::string error;
    m_dev = engine::DevOverlay::create(*m_window, &error);
    if (!m_dev) {
        engine::Log::error("Developer tools: " + error);
        return;
    }
    ka::devtools::GetAvailableProfilerStats::renderStats = &m_renderer->stats();
    engine::GameObject* object = engine::GameObject::create("DevTools");
    object->dontDestroyOnLoad();
    m_devPanel = object->addComponent<ka::devtools::DevToolsPanel>();
    m_devPanel->visible = m_options.dev;
    m_renderer->setOverlay([this](int width, int height) {
        m_ui->drawOver(width, height);
        if (ka::devtools::DevToolsPanel* panel = m_devPanel.get(); panel != nullptr && panel->visible) {
            m_dev->draw(width, height, [panel] { panel->DrawImGui(); });
        }
    });
}

engine::ScreenMetrics GameSession::metricsFor(int width, int height) const {
    const engine::Vec2 size(static_cast<float>(width), static_cast<float>(height));
    const SafeInsets& insets = m_safeInsets;
    if (insets.left == 0 && insets.bottom == 0 && insets.right == 0 && insets.top == 0) {
        return engine::ScreenMetrics::full(size);
    }
    // The notch and the system bars stay where they are when the window changes size. The insets
    // are in the window's own units (a browser's CSS pixels), the screen in its drawable pixels.
    engine::Vec2 pixelsPerUnit(1.0f);
    if (m_window && m_window->width() > 0 && m_window->height() > 0) {
        pixelsPerUnit = engine::Vec2(
            static_cast<float>(m_window->pixelWidth()) / static_cast<float>(m_window->width()),
            static_cast<float>(m_window->pixelHeight()) / static_cast<float>(m_window->height()));
    }
    const engine::Vec2 insetLow =
        engine::Vec2(static_cast<float>(insets.left), static_cast<float>(insets.bottom)) * pixelsPerUnit;
    const engine::Vec2 insetHigh =
        engine::Vec2(static_cast<float>(insets.right), static_cast<float>(insets.top)) * pixelsPerUnit;
    const engine::Vec2 low = glm::min(insetLow, size);
    const engine::Vec2 high = glm::max(low, size - insetHigh);
    return engine::ScreenMetrics::withSafeArea(size, {low, high});
}

int GameSession::play() {
    engine::FrameLoop loop(*m_window, *m_renderer);
    // Escape is the battle's pause key (its button answers to it); only closing the window quits.
    loop.onEvent = [this](const engine::WindowEvent& event) {
        if (const auto* size = std::get_if<engine::WindowSizeEvent>(&event)) {
            engine::Screen::current().setMetrics(metricsFor(size->width, size->height));
        }
        if (const auto* key = std::get_if<engine::KeyEvent>(&event);
            key != nullptr && key->down && key->key == engine::Key::F1) {
            if (ka::devtools::DevToolsPanel* panel = m_devPanel.get()) {
                panel->visible = !panel->visible;
            }
        }
    };
    loop.run(m_engine);
    return 0;
}

bool GameSession::lobbyReady(int& framesWithMap) {
    engine::SceneManager& scenes = m_engine.scenes();
    const engine::Scene* lobby = scenes.sceneByName(ka::content::MainScene::kName);
    return lobby != nullptr && mapLoaded(scenes) && ++framesWithMap >= kMapSettleFrames;
}

bool GameSession::pressStartWhenReady(int& framesWithMap) {
    return lobbyReady(framesWithMap) && tap(ka::content::MainScene::kStartButton);
}

bool GameSession::tap(std::string_view name) {
    const engine::GameObject* widget = findActive(m_engine.scenes(), name);
    const auto* rect = widget != nullptr ? widget->getComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return false;
    }
    // A finger on the widget's centre, lifted a frame later: the press the player would make. The
    // next frame's user-interface input clicks it.
    const engine::Vec2 centre = rect->screenRect().center();
    const engine::Vec2 windowPoint(centre.x, engine::Screen::current().size().y - centre.y);
    engine::Input& input = engine::Input::current();
    input.handle(engine::PointerEvent{1, engine::PointerEvent::Phase::Down, windowPoint});
    frame();
    input.handle(engine::PointerEvent{1, engine::PointerEvent::Phase::Up, windowPoint});
    return true;
}

void GameSession::frame() {
    // The frame before is closed first, so that the last one stays open for save() to draw.
    engine::FrameProfile::current().endFrame();
    const engine::ProfileScope profile(engine::FrameProfile::kTick);
    m_engine.tick(kScreenshotFrame);
}

void GameSession::runRealSeconds(float seconds) {
    std::vector<engine::WindowEvent> ignored;
    for (float run = 0.0f; run < seconds; run += kScreenshotFrame) {
        ignored.clear();
        m_window->pollEvents(ignored);
        frame();
    }
}

int GameSession::save(const std::string& path) {
    // The last frames are drawn and closed as the windowed game's are, so that the overlay in the
    // picture reads the tick, physics and render times of the frame before it. The first drawing
    // compiles the shaders and fills the caches, a cost a played game pays once at its start: one
    // more frame keeps it out of the times shown.
    m_renderer->render(m_options.size.width, m_options.size.height);
    frame();
    m_renderer->render(m_options.size.width, m_options.size.height);
    engine::FrameProfile::current().endFrame();
    std::string error;
    if (!m_renderer->saveScreenshot(path, m_options.size.width, m_options.size.height, &error)) {
        engine::Log::error(fmt::format("Screenshot: cannot save '{}': {}", path, error));
        return 1;
    }
    engine::Log::info(
        fmt::format("Screenshot: saved '{}' after {:.2f} s of game time", path, engine::Time::time()));
    return 0;
}

int GameSession::screenshot(const std::string& path, ShotScreen screen, float afterSeconds) {
    if (screen == ShotScreen::Match) {
        return screenshot(path, afterSeconds);
    }
    if (screen == ShotScreen::Pause) {
        ka::content::Autopilot autopilot;
        int framesWithMap = 0;
        std::vector<engine::WindowEvent> ignored;
        while (!pressStartWhenReady(framesWithMap)) {
            if (engine::Time::time() > kMapWait) {
                engine::Log::error("Screenshot: no map came up in the lobby; there is no battle to pause");
                return 1;
            }
            ignored.clear();
            m_window->pollEvents(ignored);
            frame();
        }
        const double pauseAt = engine::Time::timeAsDouble() + afterSeconds;
        while (engine::Time::timeAsDouble() < pauseAt) {
            ignored.clear();
            m_window->pollEvents(ignored);
            autopilot.steer();
            frame();
        }
        if (!tap(ka::content::BattleHud::kPauseButton)) {
            engine::Log::error("Screenshot: the battle shows no pause button");
            return 1;
        }
        runRealSeconds(kPanelSettle);
        return save(path);
    }
    int framesWithMap = 0;
    while (!lobbyReady(framesWithMap)) {
        if (engine::Time::time() > kMapWait) {
            // The lobby's panels do not need the map; photograph them without it.
            break;
        }
        runRealSeconds(kScreenshotFrame);
    }
    if (const std::string_view button = lobbyButtonFor(screen); !button.empty() && !tap(button)) {
        engine::Log::error(fmt::format("Screenshot: the home panel shows no '{}'", button));
        return 1;
    }
    runRealSeconds(kPanelSettle);
    return save(path);
}

int GameSession::screenshot(const std::string& path, float afterSeconds) {
    std::vector<engine::WindowEvent> ignored;
    ka::content::Autopilot autopilot;
    int framesWithMap = 0;
    bool started = false;
    bool lobbyOnly = false;
    double shootAt = 0.0;
    while (true) {
        ignored.clear();
        m_window->pollEvents(ignored);
        if (!started && !lobbyOnly) {
            if (pressStartWhenReady(framesWithMap)) {
                started = true;
                shootAt = engine::Time::timeAsDouble() + afterSeconds;
            } else if (engine::Time::time() > kMapWait) {
                engine::Log::error("Screenshot: no map came up in the lobby; the picture shows the lobby");
                lobbyOnly = true;
                shootAt = engine::Time::timeAsDouble() + afterSeconds;
            }
        }
        if ((started || lobbyOnly) && engine::Time::timeAsDouble() >= shootAt) {
            break;
        }
        if (started) {
            autopilot.steer();
        }
        frame();
    }
    return save(path);
}

} // namespace app

#ifdef __EMSCRIPTEN__
// The page's news that the safe area moved (the phone turned): its insets from the left, bottom,
// right and top edges in the page's pixels, as --safe-area gives them at the start.
extern "C" EMSCRIPTEN_KEEPALIVE void knockabout_set_safe_insets(int left, int bottom, int right, int top) {
    if (app::GameSession* session = app::GameSession::running()) {
        session->setSafeInsets({left, bottom, right, top});
    }
}
#endif
