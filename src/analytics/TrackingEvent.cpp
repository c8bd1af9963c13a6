/*
 * Sends one analytics event when a battle is left, gathering its parameters first and logging them
 * in a single call.
 */
#include "analytics/TrackingEvent.h"

#include "analytics/AnalyticsSetup.h"
#include "analytics/BattleClock.h"
#include "platform/scene/Engine.h"

namespace ka {

void TrackingEvent::OnExitGame() {
    std::vector<engine::AnalyticsParameter> parameters{
        AnalyticsSetup::GetParam("map", engine::Engine::current().scenes().activeScene()->name())};
    // Without a current clock the event still goes out, with the map alone.
    if (const BattleClock* clock = BattleClock::Current()) {
        parameters.push_back(AnalyticsSetup::GetParam("battle_time", clock->BattleTime()));
    }
    AnalyticsSetup::Instance()->LogEvent("exit_battle", parameters);
}

} // namespace ka
