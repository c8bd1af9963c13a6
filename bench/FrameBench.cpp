#include "ScratchDataFolder.h"
#include "app/InterpolatedPoses.h"
#include "content/effects/FighterEffects.h"
#include "content/fighter/FighterPrefab.h"
#include "content/player/Autopilot.h"
#include "content/scenes/GameScenes.h"
#include "content/scenes/HockeyScene.h"
#include "fighter/ChangeSkin.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/profile/FrameProfile.h"
#include "platform/profile/ProfileScope.h"
#include "platform/render/Renderer.h"
#include "platform/render/ui/UiRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Screen.h"
#include "platform/window/Window.h"
#include "ui/battle/UI_InGame.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <time.h>

using namespace engine;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFighters = 8;
// The software rasteriser finishing the frame's drawing after the renderer has submitted it.
constexpr std::string_view kFinish = "finish";

// A match of eight on the Hockey rink, the map with the most fighters, a couple of seconds in, with the
// player's fighter on the autopilot. The map brings six fighters; two more bots join them on the far side of
// the puck's lane before the start, built like the map's own and wearing the same skin set.
class EightFighterMatch {
public:
    EightFighterMatch() {
        ka::content::registerGameScenes(m_engine->scenes(), {ka::Scene::Hockey});
        Screen::current().setSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        Input::current().handle(WindowSizeEvent{kWidth, kHeight});
        m_engine->scenes().loadScene(ka::content::HockeyScene::kName);
        m_engine->runFrames(2, kFrame);
        addBots();
        m_match = ka::GameManager::Instance();
        m_engine->findObjectOfType<ka::UI_InGame>(true)->OnStartGame();
        for (float t = 0.0f; t < 2.0f; t += kFrame) {
            tick();
        }
    }

    Engine& engine() { return *m_engine; }
    // One frame, the autopilot steering first as a thumb would.
    void tick() {
        m_pilot.steer();
        m_engine->tick(kFrame);
    }
    // Fighters still in the match.
    int fighters() const { return static_cast<int>(m_match->GetPlayers().size()); }
    // Whether the player's fighter is there for the autopilot to steer.
    bool piloted() const { return m_match->Player() != nullptr; }

private:
    void addBots() {
        const auto* skin = m_engine->findObjectOfType<ka::ChangeSkin>(true);
        m_effects = ka::content::buildFighterEffects(nullptr);
        const Vec3 places[] = {{-5.0f, 0.0f, 4.2f}, {5.0f, 0.0f, 4.2f}};
        int number = 6;
        for (const Vec3& place : places) {
            ka::content::FighterPrefabOptions options;
            options.effects = &m_effects;
            options.body.name = "Bot" + std::to_string(number++);
            options.body.position = place;
            // Facing the centre of the rink.
            options.body.facingYaw = kRadToDeg * std::atan2(-place.x, -place.z);
            options.body.skins = skin->skins;
            ka::content::buildFighterPrefab(nullptr, options);
        }
    }

    std::unique_ptr<Engine> m_engine = std::make_unique<Engine>();
    ka::content::FighterEffects m_effects;
    ka::GameManager* m_match = nullptr;
    ka::content::Autopilot m_pilot;
};

// Processor time the calling thread has used.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Sums of the profile's sections over the measured frames.
struct FrameSplit {
    double tick = 0.0;
    double physics = 0.0;
    double render = 0.0;
    double finish = 0.0;
    // This thread's processor time in the renderer alone, without the driver's rasteriser threads.
    double renderCpu = 0.0;

    void add(const FrameProfile& profile) {
        tick += profile.lastFrameSeconds(FrameProfile::kTick);
        physics += profile.lastFrameSeconds(FrameProfile::kPhysics);
        render += profile.lastFrameSeconds(FrameProfile::kRender);
        finish += profile.lastFrameSeconds(kFinish);
    }
};

// One frame of the game at 60 frames a second with eight fighters brawling: the engine's tick, then
// the picture drawn at 1280 x 720 with the game's renderer and HUD into the window's framebuffer.
// The counters split the frame's mean milliseconds into the game's logic (the tick without the
// physics: fighters, animation, path agents, traps, HUD, tweens), the physics steps and the
// renderer's submission of the picture; `finish_ms` is the wait in glFinish for the driver to finish
// drawing it, which on Mesa's software renderer is CPU rasterisation (a GPU would do it alongside).
// A match that has lost a fighter is replaced (outside the timing), so that every measured frame has
// eight fighters in it.
void BM_FrameSplit(benchmark::State& state) {
    ScratchDataFolder data;
    AudioSystem::setDeviceAllowed(false);
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.offscreen = true;
    options.vsync = false;
    std::string error;
    auto window = Window::create(options, &error);
    auto renderer = window ? Renderer::create(&error) : nullptr;
    auto ui = renderer ? UiRenderer::create({}, &error) : nullptr;
    if (!ui) {
        state.SkipWithError(("no GL context for the frame benchmark: " + error).c_str());
        return;
    }
    renderer->setPoseProvider(app::InterpolatedPoses::provider());
    ui->attachTo(*renderer);

    auto match = std::make_unique<EightFighterMatch>();
    if (match->fighters() != kFighters || !match->piloted()) {
        state.SkipWithError(("the match has " + std::to_string(match->fighters()) +
                             " fighters and the autopilot " + (match->piloted() ? "a" : "no") + " fighter")
                                .c_str());
        return;
    }
    FrameProfile& profile = FrameProfile::current();
    // Shaders, textures and cached texts made before the measured frames.
    for (int frame = 0; frame < 10; ++frame) {
        match->tick();
        renderer->render(kWidth, kHeight);
    }
    glFinish();
    profile.endFrame();

    FrameSplit split;
    int replaced = 0;
    for (auto _ : state) {
        {
            const ProfileScope tick(FrameProfile::kTick);
            match->tick();
        }
        const double cpuBefore = threadCpuSeconds();
        renderer->render(kWidth, kHeight);
        split.renderCpu += threadCpuSeconds() - cpuBefore;
        {
            const ProfileScope finish(kFinish);
            glFinish();
        }
        profile.endFrame();
        split.add(profile);
        if (match->fighters() < kFighters) {
            state.PauseTiming();
            match.reset();
            match = std::make_unique<EightFighterMatch>();
            ++replaced;
            // The new match's frames are not measured ones.
            profile.endFrame();
            state.ResumeTiming();
        }
    }
    const double frames = static_cast<double>(state.iterations());
    const auto meanMs = [frames](double seconds) { return frames > 0.0 ? 1000.0 * seconds / frames : 0.0; };
    state.counters["logic_ms"] = meanMs(split.tick - split.physics);
    state.counters["physics_ms"] = meanMs(split.physics);
    state.counters["render_ms"] = meanMs(split.render);
    state.counters["render_cpu_ms"] = meanMs(split.renderCpu);
    state.counters["finish_ms"] = meanMs(split.finish);
    state.counters["total_ms"] = meanMs(split.tick + split.render + split.finish);
    state.counters["draw_calls"] = renderer->stats().drawCalls;
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    state.counters["samples"] = samples;
    state.counters["matches_replaced"] = replaced;
}
BENCHMARK(BM_FrameSplit)->Unit(benchmark::kMillisecond)->Iterations(120);

} // namespace
