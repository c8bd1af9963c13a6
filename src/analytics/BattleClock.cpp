/*
 * Looks up the match's clock by interface type in the current engine.
 */
#include "analytics/BattleClock.h"

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

namespace ka {

BattleClock* BattleClock::Current() {
    return engine::Engine::current().findObjectOfType<BattleClock>();
}

} // namespace ka
