#pragma once

#include <string_view>

namespace engine {

// A snapshot of one playing state of an animator, handed to state behaviours and returned by
// Animator::getCurrentAnimatorStateInfo. `name` stays valid as long as the animator's controller.
struct AnimatorStateInfo {
    std::string_view name;
    int nameHash = 0;
    // Playback time over clip length: grows past 1 on a looping clip (2.5 = half-way through the
    // third loop) and stays within [0, 1] on a clip that does not loop.
    float normalizedTime = 0.0f;
    // Clip length in seconds (1 for a state without a clip).
    float length = 0.0f;
    // Effective playback speed: the state's speed times its speed parameter, without the animator's.
    float speed = 1.0f;
    bool loop = false;

    // True when this is the state named `stateName`.
    bool isName(std::string_view stateName) const { return name == stateName; }
};

} // namespace engine
