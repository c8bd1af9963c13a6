#pragma once

#include "content/scenes/HazardSpecs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

#include <memory>
#include <vector>

namespace ka::content {

// The objects of one built jump pad.
struct JumpPadParts {
    engine::GameObject* root = nullptr;  // the trigger volume
    engine::GameObject* plate = nullptr; // the part that shakes when the pad fires
    engine::GameObject* block = nullptr; // shown while the pad rests
};

// The objects of one built stun source.
struct StunSourceParts {
    engine::GameObject* root = nullptr; // body, solid and trigger collider
    std::vector<engine::MeshRenderer*> meshes;
};

// Builds the hazards of the maps from their specs: the visible parts, the solids and the trigger
// volumes, each kind with its own look wherever it stands.
class ArenaHazards {
public:
    // A striped pad flush with the floor with its trigger volume above it.
    static JumpPadParts jumpPad(const JumpPadSpec& spec, engine::Transform& parent);
    // A solid rubber post on the ground layer with a slightly larger trigger round it.
    static engine::GameObject* bumper(const BumperSpec& spec, engine::Transform& parent);
    // A kinematic box platform on the ground layer drawn with `material` and a `trim` band round its
    // foot; its top is at the spec's start.
    static engine::GameObject* movingPlatform(const MovingPlatformSpec& spec, engine::Transform& parent,
                                              std::shared_ptr<engine::Material> material,
                                              std::shared_ptr<engine::Material> trim);
    // A kinematic platform of any convex shape: drawn with `mesh` (its top at the object's origin)
    // and colliding as the mesh's convex hull.
    static engine::GameObject* movingPlatform(const MovingPlatformSpec& spec, engine::Transform& parent,
                                              std::shared_ptr<engine::Mesh> mesh,
                                              std::vector<std::shared_ptr<engine::Material>> materials);
    // The kill zone's trigger volume.
    static engine::GameObject* killZone(const KillZoneSpec& spec, engine::Transform& parent);
    // A vent pipe (walkable solid) and its cap: a kinematic trigger with a smoke emitter. Returns the cap.
    static engine::GameObject* smokeVent(const SmokeVentSpec& spec, engine::Transform& parent);
    // A fissure whose flame emitters start switched off. Returns the object the emitters hang below.
    static engine::GameObject* flame(const FlameSpec& spec, engine::Transform& parent);
    // A glowing plate with its trigger volume; returns the plate.
    static engine::GameObject* stunTrapPlate(const StunTrapSpec& spec, engine::Transform& parent);
    // A source waiting above its trap: a rock or a lava bomb, kinematic and hidden.
    static StunSourceParts stunSource(const StunSourceSpec& spec, engine::Transform& parent);
};

} // namespace ka::content
