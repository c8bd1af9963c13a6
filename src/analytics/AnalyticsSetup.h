#pragma once

#include "core/SingletonMono.h"
#include "platform/analytics/AnalyticsParameter.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ka {

// The analytics bootstrap through which the game reports its events. Before its first frame it asks
// the client to check its dependencies; the check completes on a background thread that only stores
// the application handle or logs the failure. Reports are handed to the client whether or not the
// check succeeded.
class AnalyticsSetup final : public SingletonMono<AnalyticsSetup> {
    KA_COMPONENT(AnalyticsSetup)
public:
    // The values of the end-of-match batch, supplied by the battle HUD's end-of-match data.
    struct MatchResult {
        std::string map;
        bool isWin = false;
        std::int32_t battleTime = 0;
        std::int32_t goldGain = 0;
        std::int32_t expGain = 0;
        std::int32_t kill = 0;
        // The player's stored level before this match's experience is applied.
        std::int32_t level = 1;
        // The match manager's counters at the end of the match.
        std::int32_t playerHit = 0;
        std::int32_t playerTakeHit = 0;
        std::int32_t playerStun = 0;
    };

    AnalyticsSetup();
    // A copy has no handle and runs its own check.
    AnalyticsSetup(const AnalyticsSetup& other);
    ~AnalyticsSetup() override;

    // An integer parameter.
    static engine::AnalyticsParameter GetParam(std::string_view paramName, std::int32_t value);
    // A text parameter.
    static engine::AnalyticsParameter GetParam(std::string_view paramName, std::string_view value);
    // A text parameter (keeps a literal from converting to bool).
    static engine::AnalyticsParameter GetParam(std::string_view paramName, const char* value);
    // A text parameter "True" or "False": booleans never travel as integers.
    static engine::AnalyticsParameter GetParam(std::string_view paramName, bool value);

    // Hands the event to the analytics client unchanged.
    void LogEvent(std::string_view name, const std::vector<engine::AnalyticsParameter>& parameters);
    // Reports the five end-of-match events in order: "game_result_", "game_result_" + map, "win" or
    // "lose_game", "hit_count", "stun_count".
    void LogMatchResult(const MatchResult& result);

    // Starts the dependency check.
    void Start() override;
    // Blocks until the check started by Start has completed (at once when none was started).
    void WaitForDependencyCheck();
    // The client's application handle; null until the check has succeeded.
    engine::AnalyticsApp* App() const { return app.load(); }

private:
    // The background completion of the check started by Start.
    struct DependencyCheck;

    std::atomic<engine::AnalyticsApp*> app{nullptr};
    // Declared last so that it is destroyed first: its destructor waits for the background completion,
    // which writes `app`.
    std::unique_ptr<DependencyCheck> m_DependencyCheck;
};

} // namespace ka
