#pragma once

#include "platform/scene/Object.h"

#include <cstdint>
#include <limits>

namespace engine {
class GameObject;
}

namespace ka::Core {

// Configuration of a pooled copy: a visual effect (hit sparks, stun stars, emojis) or a sound
// emitter (SoundInfo).
struct EffectInfo {
    // What the pool copies.
    engine::Ref<engine::GameObject> Template;
    // Copies made at once; 0 or less makes no pool up front.
    std::int32_t MinSize = 5;
    // Most copies the pool ever makes.
    std::int32_t MaxSize = 10;
    // Whether idle copies may be destroyed.
    bool AutoShrink = true;
    // Seconds of game time after which a handed-out copy goes back; +infinity = never.
    float autoReleaseDelay = std::numeric_limits<float>::infinity();
};

} // namespace ka::Core
