#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <cstdint>

namespace ka::content {

// The physics layers of the game's content.
//
// A fighter's top-level object is its hips: the root body and, on the same object, a trigger round
// the whole body (the hurtbox). That object alone is on Fighter; every other limb, and the hips'
// own solid shape, is on Limb. Weapons, reach detectors and traps look only at Fighter, so a weapon
// never reports the limbs of its own fighter and every hit lands on an object that carries the
// fighter's components.
//
// Which layers meet:
//
//             Default Ground Fighter Limb Weapon Detect Trap
//   Default      x      x      x      x
//   Ground       x      x      x      x
//   Fighter      x      x      x      x     x      x     x
//   Limb         x      x      x      x                  x
//   Weapon                     x
//   Detect                     x
//   Trap                       x      x
//
// A moving platform that fighters stand on belongs on Ground.
struct Layers {
    // Anything not placed on a layer of its own (props).
    static constexpr int Default = 0;
    // Floors, walls and platforms: what the ground ray and the off-map ray look for.
    static constexpr int Ground = 6;
    // The fighters' top-level objects: the hips body and the whole-body hurtbox trigger.
    static constexpr int Fighter = 7;
    // The other limbs of fighters and the hips' solid shape.
    static constexpr int Limb = 8;
    // The striking parts of weapons (triggers).
    static constexpr int Weapon = 9;
    // Reach and skill detectors around fighters (triggers).
    static constexpr int Detect = 10;
    // Trap and hazard volumes.
    static constexpr int Trap = 11;

    // Mask of one layer.
    static constexpr int mask(int layer) { return static_cast<int>(std::uint32_t{1} << layer); }
    // What the ground and off-map rays count as ground.
    static constexpr int groundMask() { return mask(Ground); }
};

// Sets the matrix above on `world`: every pair of the content's layers not listed as meeting is
// switched off. Layers the content does not use are left as they are.
void setupLayerCollisions(engine::PhysicsWorld& world);

} // namespace ka::content
