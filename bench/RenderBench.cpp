/*
 * Times three parts of rendering: collecting the draw list on the CPU, drawing whole frames into a
 * hidden window, and simulating particles. The first two share one arena, which goes into the
 * engine made just before it and is ticked once before timing. Counters read after the loops
 * report how much work a frame held, so that a change in time can be told from a change in the
 * scene.
 */
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

using namespace engine;

namespace {

// A match as the game draws it: an arena of a few hundred props of a dozen kinds, eight fighters of
// fifteen parts each with their own skin materials, a camera above and a sun with shadows.
void buildArena() {
    // The meshes are shared between props, 50 props to a mesh, and so are the four materials
    // below, which gives the batching repeated pairs to work on.
    const std::vector<std::shared_ptr<Mesh>> propMeshes = {
        MeshBuilder::bevelledBox({1.5f, 1.0f, 1.5f}, 0.12f, 2),
        MeshBuilder::cylinder(0.4f, 2.0f),
        MeshBuilder::box({0.5f, 3.0f, 0.5f}),
        MeshBuilder::sphere(0.5f),
        MeshBuilder::cone(0.6f, 1.2f),
        MeshBuilder()
            .add(*MeshBuilder::cylinder(0.08f, 2.5f), Vec3(0, 1.25f, 0))
            .add(*MeshBuilder::sphere(0.3f), Vec3(0, 2.6f, 0), identityQuat(), Vec3(1), hexColor(0xFFE080))
            .build("lamp"),
    };
    std::vector<std::shared_ptr<Material>> propMaterials;
    for (std::uint32_t colour : {0xC08040u, 0x808890u, 0x6FA35Au, 0xD05050u}) {
        propMaterials.push_back(Material::create(hexColor(colour)));
    }
    GameObject::create("ground")->addComponent<MeshRenderer>(MeshBuilder::plane({40, 40}, 8, 8),
                                                             Material::create(hexColor(0x7FB069)));
    for (int i = 0; i < 300; ++i) {
        GameObject* prop = GameObject::create("prop");
        // Keeps the props' centres a metre inside the edges of the 40 m ground.
        prop->transform().setPosition(Vec3(Random::range(-19.0f, 19.0f), 0.5f, Random::range(-19.0f, 19.0f)));
        prop->transform().setRotation(eulerDegrees(0.0f, Random::range(0.0f, 360.0f), 0.0f));
        // The mesh changes with every prop and the material with every seventh: prop 8 gets mesh 2
        // and material 1. A run of seven props covers all six meshes, so each mesh occurs with
        // each material.
        prop->addComponent<MeshRenderer>(
            propMeshes[static_cast<std::size_t>(i) % propMeshes.size()],
            propMaterials[static_cast<std::size_t>(i / 7) % propMaterials.size()]);
    }
    const auto limb = MeshBuilder::capsule(0.1f, 0.45f);
    const auto torso = MeshBuilder::bevelledBox({0.5f, 0.6f, 0.3f}, 0.08f, 2);
    const auto head = MeshBuilder::sphere(0.2f);
    for (int f = 0; f < 8; ++f) {
        GameObject* fighter = GameObject::create("fighter");
        fighter->transform().setPosition(Vec3(-7.0f + 2.0f * static_cast<float>(f), 0.0f, 0.0f));
        // Made anew for each fighter, even the skin with its fixed colour, so fighters have no
        // material in common and add to the number of distinct ones in the frame.
        const auto jersey = Material::create(hexColor(0x3050D0u + static_cast<std::uint32_t>(f) * 0x200000u));
        const auto skin = Material::create(hexColor(0xF0C8A0));
        for (int part = 0; part < 15; ++part) {
            GameObject* piece = GameObject::create("part", &fighter->transform());
            piece->transform().setLocalPosition(
                Vec3(0.1f * static_cast<float>(part % 3), 0.12f * static_cast<float>(part), 0.0f));
            // Parts 0 and 1 are torso boxes, 14 is the head and the twelve between are limbs. Even
            // parts wear the jersey and odd ones the skin material.
            const bool body = part < 2;
            piece->addComponent<MeshRenderer>(body ? torso : (part == 14 ? head : limb),
                                              part % 2 == 0 ? jersey : skin);
        }
    }
    Camera* camera = GameObject::create("camera")->addComponent<Camera>();
    camera->transform().setPosition(Vec3(0.0f, 12.0f, -14.0f));
    // Looks from the camera's position toward a point on the ground 2 m beyond the fighters' row.
    camera->transform().setRotation(lookRotation(Vec3(0.0f, 0.0f, 2.0f) - Vec3(0.0f, 12.0f, -14.0f)));
    GameObject::create("sun")->addComponent<Light>()->transform().setRotation(
        eulerDegrees(50.0f, 30.0f, 0.0f));
}

// The CPU side of a frame alone: culling, poses, sorting and batching of the arena.
void BM_RenderDrawListArena(benchmark::State& state) {
    // The engine comes first because buildArena() creates its objects without being handed one.
    Engine engine;
    buildArena();
    engine.tick(1.0f / 60.0f);
    Camera* camera = Camera::main();
    const DrawList::View view{camera->projectionMatrix(16.0f / 9.0f) * camera->viewMatrix(),
                              camera->transform().position(), ~0u, Mat4(1.0f)};
    // Kept outside the loop, so the timing is of refilling one list rather than of constructing a
    // new one each frame.
    DrawList list;
    for (auto _ : state) {
        list.collect(RenderWorld::current(), view);
        // Keeps the compiler from treating the collected list as unused.
        benchmark::DoNotOptimize(list.opaque().data());
    }
    state.counters["items"] = static_cast<double>(list.opaque().size());
}
BENCHMARK(BM_RenderDrawListArena)->Unit(benchmark::kMicrosecond);

// A whole frame, `width` pixels wide at 16:9, on the GL the machine has. On Mesa's software
// rasteriser the full-size time is mostly rasterisation on the CPU (a GPU draws the same calls far
// faster); the small size shows what the CPU spends on the frame and the driver.
void BM_RenderFrameArena(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    // 1280 gives 720 and 160 gives 90.
    const int height = width * 9 / 16;
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.offscreen = true;
    options.samples = 0;
    options.vsync = false;
    std::string error;
    auto window = Window::create(options, &error);
    // Without a window no renderer is attempted, so the one check below covers both failures, and
    // `error` is shared by both calls.
    auto renderer = window ? Renderer::create(&error) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no GL context: " + error).c_str());
        // SkipWithError only marks the run as failed; without the return the code would go on to
        // use a null renderer.
        return;
    }
    // Declared after the window and the renderer, so the scene is destroyed while both still
    // exist.
    Engine engine;
    buildArena();
    engine.tick(1.0f / 60.0f);
    for (auto _ : state) {
        renderer->render(width, height);
        // Waits until GL has carried out the frame; otherwise the loop could time little more than
        // the queueing of commands.
        glFinish();
    }
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    state.counters["triangles"] = renderer->stats().triangles;
    state.counters["casters"] = renderer->stats().shadowCasters;
}
BENCHMARK(BM_RenderFrameArena)->Arg(1280)->Arg(160)->Unit(benchmark::kMillisecond);

// Twenty effects of a hundred-odd particles each, stepped as the engine does every frame.
void BM_RenderParticleSimulation(benchmark::State& state) {
    Engine engine;
    std::vector<ParticleEmitter*> emitters;
    for (int i = 0; i < 20; ++i) {
        ParticleEmitter* emitter = GameObject::create("fx")->addComponent<ParticleEmitter>();
        // 200 particles a second living 0.6 s settle at about 120 per emitter, or 2400 over the
        // twenty.
        emitter->emissionRate = 200.0f;
        emitter->lifetime = {0.6f, 0.6f};
        emitter->gravityModifier = 1.0f;
        emitter->colorOverLifetime = {{0.0f, kWhite}, {1.0f, Color(1, 1, 1, 0)}};
        emitters.push_back(emitter);
    }
    // One second is longer than a particle's 0.6 s life, so births and deaths are in balance
    // before timing starts.
    engine.runFor(1.0f);
    for (auto _ : state) {
        for (ParticleEmitter* emitter : emitters) {
            // Called directly, which leaves the rest of the engine's tick out of the figure.
            emitter->simulate(1.0f / 60.0f);
        }
    }
    // The emitters are set up alike, so the first one's count stands for the others.
    state.counters["particles"] = static_cast<double>(emitters.size()) * emitters.front()->particleCount();
}
BENCHMARK(BM_RenderParticleSimulation)->Unit(benchmark::kMicrosecond);

} // namespace
