/*
 * Turns game values into named text or integer parameters and passes events to the shared
 * analytics client, while a background task checks that client's dependencies. Start launches the
 * task and keeps its future; the task publishes the application handle through the atomic app.
 * LogEvent never reads that handle, so reporting neither waits for the check nor depends on its
 * outcome.
 */
#include "analytics/AnalyticsSetup.h"

#include "platform/analytics/AnalyticsClient.h"
#include "platform/log/Log.h"
#include "platform/time/BackgroundTask.h"

#include <fmt/format.h>
#include <future>

namespace ka {

struct AnalyticsSetup::DependencyCheck {
    std::future<void> completion;
};

AnalyticsSetup::AnalyticsSetup(const AnalyticsSetup& other) : SingletonMono(other) {}

AnalyticsSetup::AnalyticsSetup() = default;

// Defined here because destroying the unique_ptr needs the complete DependencyCheck, which the
// header only declares.
AnalyticsSetup::~AnalyticsSetup() = default;

engine::AnalyticsParameter AnalyticsSetup::GetParam(std::string_view paramName, std::int32_t value) {
    return {std::string(paramName), static_cast<std::int64_t>(value)};
}

engine::AnalyticsParameter AnalyticsSetup::GetParam(std::string_view paramName, std::string_view value) {
    return {std::string(paramName), std::string(value)};
}

engine::AnalyticsParameter AnalyticsSetup::GetParam(std::string_view paramName, const char* value) {
    // A string_view cannot be built from a null pointer, so null becomes empty text. The explicit
    // string_view also selects the text overload; passing the pointer on would call this function
    // again without end.
    return GetParam(paramName, std::string_view(value != nullptr ? value : ""));
}

engine::AnalyticsParameter AnalyticsSetup::GetParam(std::string_view paramName, bool value) {
    return GetParam(paramName, std::string_view(value ? "True" : "False"));
}

void AnalyticsSetup::LogEvent(std::string_view name,
                              const std::vector<engine::AnalyticsParameter>& parameters) {
    engine::AnalyticsClient::instance().logEvent(name, parameters);
}

void AnalyticsSetup::LogMatchResult(const MatchResult& result) {
    const engine::AnalyticsParameter map = GetParam("map", result.map);
    const engine::AnalyticsParameter outcome = GetParam("result", result.isWin ? "win" : "lose");
    const engine::AnalyticsParameter battleTime = GetParam("battle_time", result.battleTime);
    const engine::AnalyticsParameter goldGain = GetParam("goldGain", result.goldGain);
    const engine::AnalyticsParameter expGain = GetParam("expGain", result.expGain);
    const engine::AnalyticsParameter kill = GetParam("kill", result.kill);
    LogEvent("game_result_", {map, outcome, battleTime, goldGain, expGain, kill});
    // The map is part of the event name here, so it is not repeated as a parameter: a map of
    // "Hockey" gives "game_result_Hockey".
    LogEvent("game_result_" + result.map, {battleTime, outcome});
    LogEvent(result.isWin ? "win" : "lose_game", {map, GetParam("level", result.level)});
    LogEvent("hit_count",
             {GetParam("player_hit", result.playerHit), GetParam("player_take_hit", result.playerTakeHit)});
    LogEvent("stun_count", {GetParam("player_stun", result.playerStun)});
}

void AnalyticsSetup::Start() {
    m_DependencyCheck = std::make_unique<DependencyCheck>();
    // The task writes to this object through the captured pointer, so the object must outlive it.
    // The inner get() blocks the background thread, not the caller of Start.
    m_DependencyCheck->completion = engine::runInBackground([this] {
        engine::AnalyticsClient& client = engine::AnalyticsClient::instance();
        const engine::DependencyStatus status = client.checkAndFixDependenciesAsync().get();
        if (status == engine::DependencyStatus::Available) {
            app.store(client.defaultApp());
        } else {
            engine::Log::error(fmt::format("Could not resolve all Telvane dependencies: {}",
                                           engine::dependencyStatusName(status)));
        }
    });
}

void AnalyticsSetup::WaitForDependencyCheck() {
    // A future without shared state must not be waited on, hence the valid() test.
    if (m_DependencyCheck != nullptr && m_DependencyCheck->completion.valid()) {
        m_DependencyCheck->completion.wait();
    }
}

} // namespace ka
