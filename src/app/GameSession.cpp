#include "app/GameSession.h"

#include "app/InterpolatedPoses.h"
#include "content/player/Autopilot.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/MainScene.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiInput.h"
#include "platform/window/FrameLoop.h"

#include <fmt/format.h>
#include <vector>

namespace app {

namespace {

// Screenshots advance the game in frames of this length, the same on every machine.
constexpr float kScreenshotFrame = 1.0f / 60.0f;
// Game seconds the lobby may take to bring its map before the screenshot settles for the lobby.
constexpr float kMapWait = 3.0f;
// Frames the map gets after loading before start is pressed, so its HUD has set itself up.
constexpr int kMapSettleFrames = 3;

engine::Transform* findInScene(const engine::Scene& scene, std::string_view name) {
    for (engine::GameObject* root : scene.rootObjects()) {
        if (root->name() == name) {
            return &root->transform();
        }
        if (engine::Transform* found = root->transform().find(name)) {
            return found;
        }
    }
    return nullptr;
}

bool mapLoaded(engine::SceneManager& scenes) {
    for (const engine::Scene* scene : scenes.loadedScenes()) {
        if (scene->name() != ka::content::MainScene::kName && scene != &scenes.dontDestroyOnLoadScene()) {
            return true;
        }
    }
    return false;
}

} // namespace

GameSession::GameSession(const Options& options, bool systemClock)
    : m_options(options), m_engine(engine::EngineOptions{options.seed, systemClock}) {}

GameSession::~GameSession() {
    // The user interface's GL objects go while the window's context is still there.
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
    engine::Screen::current().setSize({static_cast<float>(width), static_cast<float>(height)});
    engine::Input::current().handle(engine::WindowSizeEvent{width, height});
    engine::UiInput::current();
    scenes.loadScene(ka::content::MainScene::kName);
    return {std::move(session), {}};
}

int GameSession::play() {
    engine::FrameLoop loop(*m_window, *m_renderer);
    loop.onEvent = [&loop](const engine::WindowEvent& event) {
        if (const auto* size = std::get_if<engine::WindowSizeEvent>(&event)) {
            engine::Screen::current().setSize(
                {static_cast<float>(size->width), static_cast<float>(size->height)});
        } else if (const auto* key = std::get_if<engine::KeyEvent>(&event);
                   key != nullptr && key->down && key->key == engine::Key::Escape) {
            loop.stop();
        }
    };
    loop.run(m_engine);
    return 0;
}

bool GameSession::pressStartWhenReady(int& framesWithMap) {
    engine::SceneManager& scenes = m_engine.scenes();
    const engine::Scene* lobby = scenes.sceneByName(ka::content::MainScene::kName);
    if (lobby == nullptr || !mapLoaded(scenes) || ++framesWithMap < kMapSettleFrames) {
        return false;
    }
    const engine::Transform* button = findInScene(*lobby, ka::content::MainScene::kStartButton);
    const auto* rect =
        button != nullptr ? button->gameObject().getComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr) {
        return false;
    }
    // A finger on the button's centre, lifted a frame later: the press the player would make.
    const engine::Vec2 centre = rect->screenRect().center();
    const engine::Vec2 windowPoint(centre.x, engine::Screen::current().size().y - centre.y);
    engine::Input& input = engine::Input::current();
    input.handle(engine::PointerEvent{1, engine::PointerEvent::Phase::Down, windowPoint});
    m_engine.tick(kScreenshotFrame);
    input.handle(engine::PointerEvent{1, engine::PointerEvent::Phase::Up, windowPoint});
    return true;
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
        m_engine.tick(kScreenshotFrame);
    }
    std::string error;
    if (!m_renderer->saveScreenshot(path, m_options.size.width, m_options.size.height, &error)) {
        engine::Log::error(fmt::format("Screenshot: cannot save '{}': {}", path, error));
        return 1;
    }
    engine::Log::info(
        fmt::format("Screenshot: saved '{}' after {:.2f} s of game time", path, engine::Time::time()));
    return 0;
}

} // namespace app
