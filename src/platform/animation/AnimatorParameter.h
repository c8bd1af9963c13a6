#pragma once

#include <string>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// A parameter of an animator controller: its name, its hash (see animatorHash), its type and the value
// every animator starts with. A trigger is a bool that the transition it fires resets.
struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

} // namespace engine
