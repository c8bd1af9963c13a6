#pragma once

#include "content/scenes/HazardPlacements.h"
#include "core/EffectInfo.h"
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

// Builds the hazards of the maps from their placements: the visible parts, the solids, the trigger
// volumes and the trap components, each kind with its own look wherever it stands. Every trap
// reacts to fighters only (the layer of their top-level objects).
class ArenaHazards {
public:
    // A striped pad flush with the floor with its trigger volume above it (JumpTrap); its plate
    // shakes when it fires and a red ring shows while it rests.
    static JumpPadParts jumpPad(const JumpPadPlacement& placement, engine::Transform& parent);
    // A solid rubber post on the ground layer with a slightly larger trigger round it (RubberTrap,
    // pushing away from the post). Returns the trigger.
    static engine::GameObject* bumper(const BumperPlacement& placement, engine::Transform& parent);
    // A kinematic box platform on the ground layer (TrapMovement along the placement's legs, for ever) drawn
    // with `material` and a `trim` band round its foot; its top is at the placement's start.
    static engine::GameObject* movingPlatform(const MovingPlatformPlacement& placement,
                                              engine::Transform& parent,
                                              std::shared_ptr<engine::Material> material,
                                              std::shared_ptr<engine::Material> trim);
    // A kinematic platform of any convex shape: drawn with `mesh` (its top at the object's origin)
    // and colliding as the mesh's convex hull.
    static engine::GameObject* movingPlatform(const MovingPlatformPlacement& placement,
                                              engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                                              std::vector<std::shared_ptr<engine::Material>> materials);
    // The kill zone's trigger volume (DeathTrigger).
    static engine::GameObject* killZone(const KillZonePlacement& placement, engine::Transform& parent);
    // A vent pipe (walkable solid) and its cap: a kinematic trigger bobbing on the pipe
    // (TrapMovement) that puffs smoke each time it drops back onto it (SmokeControl). Returns the cap.
    static engine::GameObject* smokeVent(const SmokeVentPlacement& placement, engine::Transform& parent);
    // A fissure of blinking flames (FlameControl). Returns the object the emitters hang below.
    static engine::GameObject* flame(const FlamePlacement& placement, engine::Transform& parent);
    // A glowing plate with its trigger volume (StunTrap) and its sources waiting hidden above it:
    // rocks or lava bombs (StunSource) that show `hitEffect` where they strike and puff dust where
    // they land. Returns the plate.
    static engine::GameObject* stunTrap(const StunTrapPlacement& placement, engine::Transform& parent,
                                        const Core::EffectInfo& hitEffect);
};

} // namespace ka::content
