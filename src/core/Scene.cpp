/*
 * Maps each scene to its fixed name; a value outside the list gives an empty view.
 */
#include "core/Scene.h"

namespace ka {

std::string_view SceneName(Scene scene) {
    switch (scene) {
    case Scene::Main:
        return "Main";
    case Scene::Rooftop:
        return "Rooftop";
    case Scene::Hockey:
        return "Hockey";
    case Scene::Space:
        return "Space";
    case Scene::Volcano:
        return "Volcano";
    }
    return {};
}

} // namespace ka
