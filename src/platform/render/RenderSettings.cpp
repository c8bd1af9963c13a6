/*
 * Gives the settings held by the current engine's render world.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/RenderWorld.h"

namespace engine {

RenderSettings& RenderSettings::current() {
    return RenderWorld::current().settings();
}

} // namespace engine
