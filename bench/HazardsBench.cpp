/*
 * Times one frame of a scene full of moving and triggering hazards, driven by engine.tick alone.
 * Two helpers each build one self-contained group at a given x, a platform with its crate or a pad
 * with its ball. The benchmark lines up four of each, with the pads 10 units behind the platforms,
 * adds the flames and runs a warm-up before timing.
 */
#include "hazards/FlameControl.h"
#include "hazards/JumpTrap.h"
#include "hazards/TrapMovement.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBallLayer = 3;

void makePlatform(float x) {
    engine::GameObject* platform = engine::GameObject::create("Platform");
    // Inactive until the paths are set, so the movement component does not start with an empty
    // list.
    platform->setActive(false);
    platform->transform().setPosition(engine::Vec3(x, 1.0f, 0.0f));
    platform->addComponent<engine::BoxCollider>(engine::Vec3(3.0f, 0.5f, 3.0f));
    // A kinematic body is moved by its script and not by forces, so neither gravity nor the
    // crate's weight pushes the platform down.
    platform->addComponent<engine::Rigidbody>()->setKinematic(true);
    auto* movement = platform->addComponent<ka::TrapMovement>();
    movement->paths = {{engine::Vec3(0, 0, 6), 3.0f, engine::Ease::InOutSine},
                       {engine::Vec3(0, 2, 6), 1.0f, engine::Ease::InOutSine},
                       {engine::Vec3(0, 0, 0), 3.0f, engine::Ease::InOutSine}};
    platform->setActive(true);
    engine::GameObject* crate = engine::GameObject::create("Crate");
    // The platform's top is at 1 + 0.25 = 1.25 and the crate's half height is 0.5, so at 1.75 the
    // crate starts exactly in contact, without a drop or an overlap.
    crate->transform().setPosition(engine::Vec3(x, 1.75f, 0.0f));
    crate->addComponent<engine::BoxCollider>(engine::Vec3(1.0f));
    crate->addComponent<engine::Rigidbody>();
}

// A pad with a floating ball resting in it, which sets it off each time it re-arms.
void makePad(float x) {
    engine::GameObject* volume = engine::GameObject::create("Pad");
    volume->setActive(false);
    volume->transform().setPosition(engine::Vec3(x, 0.5f, -10.0f));
    auto* trigger = volume->addComponent<engine::BoxCollider>(engine::Vec3(2.0f, 1.0f, 2.0f));
    // A trigger reports overlaps without pushing back, so the ball can stay inside the volume.
    trigger->setTrigger(true);
    auto* pad = volume->addComponent<ka::JumpTrap>();
    pad->m_Collider = trigger;
    // DetectLayer is a bit mask, here 1 << 3 = 8, and must include the layer given to the ball
    // below.
    pad->DetectLayer = 1 << kBallLayer;
    pad->DeactiveDuration = 0.5f;
    pad->m_Target = engine::GameObject::create("Top", &volume->transform());
    pad->Blocks.emplace_back(engine::GameObject::create("Block", &volume->transform()));
    volume->setActive(true);
    engine::GameObject* ball = engine::GameObject::create("Ball");
    ball->setLayer(kBallLayer);
    ball->transform().setPosition(engine::Vec3(x, 0.5f, -10.0f));
    ball->addComponent<engine::SphereCollider>(0.3f);
    // Without gravity the ball hangs at the trigger's centre, 0.5 above the floor, instead of
    // falling.
    ball->addComponent<engine::Rigidbody>()->setUseGravity(false);
}

// One frame of an arena's hazards: four moving platforms each carrying a crate, four jump pads
// firing every half second and two blinking flame jets, physics included.
void BM_HazardsArenaFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::GameObject* floor = engine::GameObject::create("Floor");
    floor->transform().setPosition(engine::Vec3(0.0f, -0.5f, 0.0f));
    floor->addComponent<engine::BoxCollider>(engine::Vec3(60.0f, 1.0f, 60.0f));
    for (int i = 0; i < 4; ++i) {
        // The x positions are -12, -4, 4 and 12. Platforms are 3 wide, which leaves gaps of 5
        // between neighbours.
        makePlatform(-12.0f + 8.0f * static_cast<float>(i));
        makePad(-12.0f + 8.0f * static_cast<float>(i));
    }
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* flames = engine::GameObject::create("Flames");
        flames->addComponent<engine::ParticleEmitter>();
        flames->addComponent<ka::FlameControl>();
    }
    // One second of frames lets the crates settle and the pads begin their half-second cycle
    // before timing starts.
    engine.runFrames(60, kFrame);
    for (auto _ : state) {
        engine.tick(kFrame);
    }
}
BENCHMARK(BM_HazardsArenaFrame);

} // namespace
