#include "match/DontDestroyObject.h"

#include "platform/analytics/AnalyticsClient.h"

namespace ka {

void DontDestroyObject::Start() {
    // A copy from a later lobby visit has asked for its own destruction in its creation step but is
    // still started in that frame; it must neither move nor report "app" a second time.
    if (!IsRegisteredInstance() || gameObject().isMarkedForDestroy()) {
        return;
    }
    gameObject().dontDestroyOnLoad();
    OnStartGame();
}

void DontDestroyObject::OnStartGame() {
    engine::AnalyticsClient::instance().logEvent("app", {{"start_app", std::int64_t{0}}});
}

void DontDestroyObject::OnApplicationFocus(bool /*focused*/) {}

} // namespace ka
