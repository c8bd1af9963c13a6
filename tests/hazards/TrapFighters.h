#pragma once

// The scene the fighter-facing trap tests share: a store of their own, an engine, the fighters' floor
// and fighters reduced to what traps act on (tests/fighter's capsule fighters: the fighter component,
// its stun, its movement and a 60 kg root body on the fighters' layer).

#include "fighter/PhysicalFighter.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/scene/Engine.h"
#include "platform/store/TempDataFolder.h"

#include <string>

namespace hazards_test {

inline const int kFighterMask = static_cast<int>(engine::layerBit(katest::kBodyLayer));

class TrapFighters {
public:
    TrapFighters() { katest::makeGround(); }

    // A bot standing with its feet on the floor at `feet`.
    katest::FighterRig fighter(const std::string& name, const engine::Vec3& feet) {
        return katest::makePhysicalFighter(name, false, feet + engine::Vec3(0.0f, 0.9f, 0.0f));
    }
    // A bot as above, with `author` setting fields before it wakes.
    template <typename Author>
    katest::FighterRig fighter(const std::string& name, const engine::Vec3& feet, Author&& author) {
        return katest::makePhysicalFighter(name, false, feet + engine::Vec3(0.0f, 0.9f, 0.0f),
                                           std::forward<Author>(author));
    }
    // The momentum of the fighter's root body.
    static engine::Vec3 momentum(const katest::FighterRig& rig) {
        const engine::Rigidbody* root = rig.fighter->GetRootPhysic();
        return root->velocity() * root->mass();
    }

    testing_support::TempDataFolder folder;
    engine::Engine engine;
};

} // namespace hazards_test
