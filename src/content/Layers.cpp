/*
 * Writes the collision matrix in two passes, clearing the pairs of the listed layers and then
 * enabling those that meet, so the result does not depend on earlier settings of those pairs.
 */
#include "content/Layers.h"

#include <array>
#include <utility>

namespace ka::content {

void setupLayerCollisions(engine::PhysicsWorld& world) {
    // A new layer has to be added here too, or its unlisted pairs keep whatever the world had.
    constexpr std::array kLayers{Layers::Default, Layers::Ground, Layers::Fighter, Layers::Limb,
                                 Layers::Weapon,  Layers::Detect, Layers::Trap};
    // Each pair appears once, lower layer first, which relies on the collision setting being
    // symmetric.
    constexpr std::array<std::pair<int, int>, 14> kMeeting{{
        {Layers::Default, Layers::Default},
        {Layers::Default, Layers::Ground},
        {Layers::Default, Layers::Fighter},
        {Layers::Default, Layers::Limb},
        {Layers::Ground, Layers::Ground},
        {Layers::Ground, Layers::Fighter},
        {Layers::Ground, Layers::Limb},
        {Layers::Fighter, Layers::Fighter},
        {Layers::Fighter, Layers::Limb},
        {Layers::Fighter, Layers::Weapon},
        {Layers::Fighter, Layers::Detect},
        {Layers::Fighter, Layers::Trap},
        {Layers::Limb, Layers::Limb},
        {Layers::Limb, Layers::Trap},
    }};
    for (const int a : kLayers) {
        for (const int b : kLayers) {
            world.setLayerCollision(a, b, false);
        }
    }
    for (const auto& [a, b] : kMeeting) {
        world.setLayerCollision(a, b, true);
    }
}

} // namespace ka::content
