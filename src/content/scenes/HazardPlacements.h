#pragma once

#include "platform/math/Math.h"
#include "platform/tween/Ease.h"

#include <vector>

namespace ka::content {

// Where a map's hazards stand and how they are set, written down as data so that each map reads as
// a list of its traps. Positions are world positions on the map; rest durations are the traps'
// DeactiveDuration.

// A jump pad: stuns whoever steps on it and flings them along `direction` × `force`.
struct JumpPadPlacement {
    engine::Vec3 position{0.0f};
    // Which way the pad's arrow points, degrees about the vertical (0: +Z).
    float yaw = 0.0f;
    engine::Vec3 direction{0.0f, 1.0f, 0.0f};
    float force = 0.0f;
    float freezeDuration = 1.5f;
    float restDuration = 2.0f;
};

// A rubber bumper: a solid post that stuns and pushes away from its centre whoever touches it.
struct BumperPlacement {
    engine::Vec3 position{0.0f};
    float radius = 0.45f;
    float height = 0.9f;
    float force = 0.0f;
    float restDuration = 0.5f;
};

// One leg of a moving platform's path: its end as an offset from where the platform starts.
struct PlatformLeg {
    engine::Vec3 end{0.0f};
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::InOutSine;
};

// A platform that fighters ride, following its legs in a loop.
struct MovingPlatformPlacement {
    engine::Vec3 start{0.0f};
    // The size of its box; its top is at start.y.
    engine::Vec3 size{3.0f, 0.4f, 3.0f};
    std::vector<PlatformLeg> legs;
};

// A kill zone: a fighter entering the volume dies there.
struct KillZonePlacement {
    engine::Vec3 center{0.0f};
    engine::Vec3 size{1.0f};
    bool disableGravity = false;
    bool addForce = false;
    engine::Vec3 force{0.0f};
};

// A vent whose cap bobs on its pipe and puffs smoke each time it drops back onto it.
struct SmokeVentPlacement {
    engine::Vec3 position{0.0f};
    float lift = 0.25f;
    // Seconds for one rise and fall.
    float period = 2.0f;
};

// A fire that blinks on and off (a fissure or a brazier of flames).
struct FlamePlacement {
    engine::Vec3 position{0.0f};
    float size = 1.0f;
};

// One of a stun trap's sources: a rock (normal) or a lava bomb (explosive) waiting hidden above it.
struct StunSourcePlacement {
    enum class Kind { Normal, Explosion };
    Kind kind = Kind::Normal;
    engine::Vec3 position{0.0f};
    engine::Vec3 startForce{0.0f};
    float radius = 1.0f;
    float force = 100.0f;
    int uses = 1;
};

// A stun trap: a plate that releases one of its sources when a fighter steps on it.
struct StunTrapPlacement {
    engine::Vec3 position{0.0f};
    engine::Vec3 plateSize{2.0f, 0.5f, 2.0f};
    float restDuration = 4.0f;
    bool reset = false;
    float scaleDuration = 0.0f;
    std::vector<StunSourcePlacement> sources;
};

} // namespace ka::content
