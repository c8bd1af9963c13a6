#pragma once

#include <string_view>

namespace engine {
class Component;
}

namespace ka::kit {

// An editor-only log: a built game writes nothing.
struct LogInEditor {
    // Does nothing outside the editor, which this game has none of.
    static void DebugLog(const engine::Component* /*mono*/, std::string_view /*p_Mes*/) {}
};

} // namespace ka::kit
