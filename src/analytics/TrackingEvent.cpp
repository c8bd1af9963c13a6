#include "analytics/TrackingEvent.h"

#include "analytics/AnalyticsSetup.h"
#include "match/GameManager.h"
#include "platform/scene/Engine.h"

namespace ka {

void TrackingEvent::OnExitGame() {
    std::vector<engine::AnalyticsParameter> parameters{
        AnalyticsSetup::GetParam("map", engine::Engine::current().scenes().activeScene()->name())};
    // Asking GameManager::Instance would make an empty manager just to read zero from it.
    if (!GameManager::IsNull()) {
        parameters.push_back(AnalyticsSetup::GetParam("battle_time", GameManager::Instance()->BattleTime()));
    }
    AnalyticsSetup::Instance()->LogEvent("exit_battle", parameters);
}

} // namespace ka
