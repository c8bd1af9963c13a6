/*
 * Builds a JSON snapshot of the running game from the engine's objects, the stored gold and the
 * frame profile. Values whose object may be absent start as null or 0 and are filled in when it is
 * found, so the reader finds the same keys in the lobby and in a match.
 */
#include "app/PageProbe.h"

#include "content/scenes/MainScene.h"
#include "core/LocalDatabase.h"
#include "core/SaveKey.h"
#include "fighter/RagdollController.h"
#include "match/GameManager.h"
#include "platform/profile/FrameProfile.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "ui/battle/UI_InGame.h"

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

std::string pageState(const engine::Engine& engine) {
    nlohmann::json state;
    const engine::Vec2 screen = engine::Screen::current().size();
    state["screen"] = {screen.x, screen.y};
    const engine::UiRect safe = engine::Screen::current().safeArea();
    state["safeArea"] = {safe.min.x, safe.min.y, safe.max.x, safe.max.y};
    state["start"] = nullptr;
    for (engine::Button* button : engine.findObjectsOfType<engine::Button>()) {
        const auto* rect = button->gameObject().getComponent<engine::RectTransform>();
        if (button->gameObject().name() == ka::content::MainScene::kStartButton && rect != nullptr) {
            const engine::Vec2 centre = rect->screenRect().center();
            // The layout measures y upwards and the page downwards, so y is flipped: on a screen
            // 600 high, a centre at 100 is reported as 500.
            state["start"] = {centre.x, screen.y - centre.y};
        }
    }
    state["inGame"] = engine.findObjectOfType<ka::UI_InGame>() != nullptr;
    state["player"] = nullptr;
    state["fighters"] = 0;
    if (const ka::GameManager* manager = engine.findObjectOfType<ka::GameManager>()) {
        state["fighters"] = manager->GetPlayers().size();
        if (const ka::RagdollController* player = manager->Player()) {
            const engine::Vec3 at = player->transform().position();
            state["player"] = {at.x, at.y, at.z};
        }
    }
    state["gold"] = ka::LocalDatabase::LoadProgress(ka::SaveKey::Gold);
    const engine::FrameProfile& profile = engine::FrameProfile::current();
    // The profile keeps seconds; 0.016 s is reported as 16.
    state["tickMs"] = profile.lastFrameSeconds(engine::FrameProfile::kTick) * 1000.0;
    state["renderMs"] = profile.lastFrameSeconds(engine::FrameProfile::kRender) * 1000.0;
    state["physicsSteps"] = profile.lastFrameCalls(engine::FrameProfile::kPhysics);
    return state.dump();
}

} // namespace app

#ifdef __EMSCRIPTEN__
// The page's entry to pageState() for the running game; the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* knockabout_page_state() {
    // Static because the caller gets a bare pointer into this string, and a local one would be
    // destroyed on return. A caller that needs the text longer has to copy it.
    static std::string state;
    state = app::pageState(engine::Engine::current());
    return state.c_str();
}
#endif
