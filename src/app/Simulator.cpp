/*
 * Plays a series of matches without a window, as fast as the machine allows, and writes one JSON
 * line per finished match. Each round waits for the lobby, taps its start button, lets an
 * autopilot steer tick by tick until the end event or the time limit, then reads the stored
 * progress, optionally spends the gold and returns to the lobby. Small helpers watch the bodies,
 * the moment to stop at and failed saves. The rounds share one engine and one settings store, so
 * levels and gold carry over. The lines can be parsed back and tabulated.
 */
#include "app/Simulator.h"

#include "app/RunProgress.h"
#include "content/Layers.h"
#include "content/player/Autopilot.h"
#include "content/scenes/GameScenes.h"
#include "content/sounds/SoundLibrary.h"
#include "content/ui/LobbyMenus.h"
#include "core/EventDispatcherExtension.h"
#include "core/GameConstant.h"
#include "core/LocalDatabase.h"
#include "core/SaveKey.h"
#include "fighter/Movement.h"
#include "fighter/RagdollController.h"
#include "match/FightCamera.h"
#include "match/GameManager.h"
#include "match/LobbyManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FollowCamera.h"
#include "platform/scene/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "ui/battle/UI_Endgame.h"
#include "ui/battle/UI_InGame.h"
#include "ui/menus/UI_Upgrading.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

namespace app {
namespace {

// While it lives, the sound library hands out silent stand-ins instead of synthesizing the sounds.
class SilentSounds {
public:
    // Remembers the setting it finds, so that the destructor puts back that value and not simply
    // true.
    SilentSounds() : m_synthesized(ka::content::SoundLibrary::synthesizes()) {
        ka::content::SoundLibrary::setSynthesizes(false);
    }
    ~SilentSounds() { ka::content::SoundLibrary::setSynthesizes(m_synthesized); }
    SilentSounds(const SilentSounds&) = delete;
    SilentSounds& operator=(const SilentSounds&) = delete;

private:
    bool m_synthesized;
};

// One frame is one physics step: the fastest pace at which every step still runs the frame logic.
constexpr float kFrame = engine::Clocks::kFixedDeltaTime;
// Frames the lobby and its map get to load before the run gives up.
constexpr int kLoadFrames = 600;
// A fighter counts as upright while its hips are at least this share of their standing height.
constexpr float kUprightShare = 0.7f;

// Reads a plain integer with the caller's own fallback: run() takes 1 for a level and 0 for gold
// that were never stored.
int storedInt(ka::SaveKey key, int fallback) {
    return ka::LocalDatabase::LoadInt(ka::toString(key), fallback);
}

// Watches the bodies and fighters of the running match for the report.
class MatchProbe {
public:
    // Call it once the map is running and before the fight moves anyone: the hips' height measured
    // here is the standard each fighter is later held to. Bodies and fighters that appear
    // afterwards are not watched.
    void begin(ka::GameManager& manager) {
        m_bodies = engine::Engine::current().findObjectsOfType<engine::Rigidbody>(true);
        for (const auto& entry : manager.GetPlayers()) {
            if (ka::RagdollController* fighter = entry.get()) {
                m_fighters.push_back({fighter, hipsHeight(*fighter)});
            }
        }
    }

    // Takes one sample after a frame: the top speed over the bodies, and one upright-or-not count
    // for each fighter that could be standing.
    void step() {
        for (engine::Rigidbody* body : m_bodies) {
            if (!engine::isNone(body)) {
                m_maxSpeed = std::max(m_maxSpeed, static_cast<double>(glm::length(body->velocity())));
            }
        }
        for (const Watched& watched : m_fighters) {
            ka::RagdollController* fighter = watched.fighter.get();
            // Dead and stunned fighters are expected to lie down, so they would spoil the ratio. A
            // standing height of 0 means no ground was found at the start; any height would then
            // pass the test below.
            if (fighter == nullptr || fighter->IsDeath() || fighter->IsStuning() ||
                watched.standing <= 0.0f) {
                continue;
            }
            const ka::Movement* movement = fighter->GetMovement();
            // In a jump the hips are far above the ground whatever the pose, so such frames say
            // nothing about balance.
            if (movement != nullptr && movement->IsInAir) {
                continue;
            }
            ++m_counted;
            // With a standing height of 1.0 m, hips at 0.7 m or higher count as upright. No ground
            // within the ray's reach gives 0 and counts as fallen.
            if (hipsHeight(*fighter) >= kUprightShare * watched.standing) {
                ++m_upright;
            }
        }
    }

    // Without a single sample the ratio is 1, which also avoids dividing by zero; 3 upright
    // samples of 4 give 0.75.
    double uprightRatio() const { return m_counted == 0 ? 1.0 : static_cast<double>(m_upright) / m_counted; }
    double maxBodySpeed() const { return m_maxSpeed; }
    int fighters() const { return static_cast<int>(m_fighters.size()); }

    // FNV-1a over every body's position and rotation.
    std::uint64_t stateHash() const {
        // Two runs get equal hashes when their bodies are found in the same order and hold
        // bit-identical poses, so a difference in the last bit of one float shows. It is a check
        // for repeatable runs, not a measure of how far they drifted apart.
        std::uint64_t hash = 1469598103934665603ull;
        auto mix = [&hash](float value) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            for (int i = 0; i < 4; ++i) {
                // Shifting takes the lowest byte first whatever the machine's byte order, so the
                // hash does not depend on it.
                hash ^= (bits >> (8 * i)) & 0xFFu;
                hash *= 1099511628211ull;
            }
        };
        for (engine::Rigidbody* body : m_bodies) {
            if (engine::isNone(body)) {
                // A body that is gone adds nothing to the hash, not even a marker.
                continue;
            }
            const engine::Vec3 p = body->position();
            const engine::Quat q = body->rotation();
            for (float value : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
                mix(value);
            }
        }
        return hash;
    }

private:
    // A fighter with its hips' height at the start of the match, the reference for the upright
    // test. The reference handle is asked for its fighter again at each step and may then yield
    // null.
    struct Watched {
        engine::Ref<ka::RagdollController> fighter;
        float standing;
    };

    // Height of the hips above the ground under them; 0 with no ground below.
    static float hipsHeight(const ka::RagdollController& fighter) {
        const engine::Vec3 hips = fighter.transform().position();
        engine::RaycastHit hit;
        // The ray reaches 5 m down and meets ground layers only, so that bodies on other layers
        // are not taken for the floor.
        if (engine::PhysicsWorld::current().raycast(hips, {0.0f, -1.0f, 0.0f}, 5.0f,
                                                    ka::content::Layers::groundMask(), hit)) {
            return hit.distance;
        }
        return 0.0f;
    }

    // Kept in the order the engine found them, which is also the order stateHash() mixes them in.
    std::vector<engine::Rigidbody*> m_bodies;
    std::vector<Watched> m_fighters;
    // Counts fighter samples, not frames: 4 standing fighters add 4 in one frame.
    std::int64_t m_counted = 0;
    std::int64_t m_upright = 0;
    double m_maxSpeed = 0.0;
};

// Returns the first button with exactly this name, or null. Callers also read null as "not on
// screen": the panel switches below wait for one button to vanish and another to appear.
engine::Button* findButton(std::string_view name) {
    for (engine::Button* button : engine::Engine::current().findObjectsOfType<engine::Button>()) {
        if (button->gameObject().name() == name) {
            return button;
        }
    }
    return nullptr;
}

// Ticks until the lobby and the map it loads are up; false when they never come.
bool waitForLobby(engine::Engine& engine) {
    // Ticks before it looks, so a scene load requested just before gets a frame to run in.
    for (int frame = 0; frame < kLoadFrames; ++frame) {
        engine.tick(kFrame);
        // All three are needed later: the button to start the match, the manager, which run() uses
        // without a null check, and the HUD, through which restart() leaves the match.
        if (findButton("StartButton") != nullptr && engine.findObjectOfType<ka::GameManager>() != nullptr &&
            engine.findObjectOfType<ka::UI_InGame>(true) != nullptr) {
            return true;
        }
    }
    return false;
}

// Frames a lobby panel gets to fly in or out before the run gives up.
constexpr int kPanelFrames = 180;

// Ticks until `ready` holds; false when it never does.
template <typename Ready>
bool tickUntil(engine::Engine& engine, Ready ready) {
    // Looks before each tick, so a condition that already holds costs no frame. The check after
    // the loop covers the effect of the last tick.
    for (int frame = 0; frame < kPanelFrames; ++frame) {
        if (ready()) {
            return true;
        }
        engine.tick(kFrame);
    }
    return ready();
}

// The player between matches: opens the upgrade panel, taps the cheaper step the gold covers
// (attack on a tie) until it covers none, and goes back home. Returns the gold spent; none when a
// panel did not open or close.
std::optional<int> spendOnUpgrades(engine::Engine& engine) {
    using ka::content::LobbyMenus;
    // The amount spent is the difference between the stored gold before and after, so it reflects
    // what the store really holds and not a sum of expected prices.
    const int goldBefore = ka::LocalDatabase::LoadProgress(ka::SaveKey::Gold);
    engine::Button* open = findButton(LobbyMenus::kUpgradesButton);
    // Open once the switch has hidden home: the panel's buttons are listening by then.
    if (open == nullptr || !open->click() || !tickUntil(engine, [] {
            // Both conditions matter: the upgrade button alone could be there while home is still
            // on its way out.
            return findButton(LobbyMenus::kAtkUpButton) != nullptr && findButton("StartButton") == nullptr;
        })) {
        return std::nullopt;
    }
    while (true) {
        // Gold and levels are read afresh each round, because a purchase changes the gold and the
        // price of the next level.
        const int gold = ka::LocalDatabase::LoadProgress(ka::SaveKey::Gold);
        const int atkCost =
            ka::UI_Upgrading::CalcCoinNeed(ka::LocalDatabase::LoadProgress(ka::SaveKey::AtkUpLevel) + 1);
        const int hpCost =
            ka::UI_Upgrading::CalcCoinNeed(ka::LocalDatabase::LoadProgress(ka::SaveKey::HpUpLevel) + 1);
        // The cheaper step decides. With 100 gold, attack at 120 and health at 90, shopping goes
        // on and health is bought; with 80 gold neither is affordable and the loop ends.
        if (std::min(atkCost, hpCost) > gold) {
            break;
        }
        engine::Button* step =
            findButton(atkCost <= hpCost ? LobbyMenus::kAtkUpButton : LobbyMenus::kHpUpButton);
        // A tap the panel does not take (a store that refuses the purchase) ends the shopping.
        const int goldAtTap = gold;
        // Gold that has not dropped means nothing was bought. Without this test the same tap would
        // repeat forever, as neither the gold nor the prices would change.
        if (step == nullptr || !step->click() ||
            ka::LocalDatabase::LoadProgress(ka::SaveKey::Gold) >= goldAtTap) {
            break;
        }
        engine.tick(kFrame);
    }
    engine::Button* back = findButton(LobbyMenus::kBackButton);
    if (back == nullptr || !back->click() || !tickUntil(engine, [] {
            // The start button has to be back before returning, because the next match clicks it
            // without looking for the lobby again.
            return findButton(LobbyMenus::kAtkUpButton) == nullptr && findButton("StartButton") != nullptr;
        })) {
        return std::nullopt;
    }
    return goldBefore - ka::LocalDatabase::LoadProgress(ka::SaveKey::Gold);
}

// Stops the process once, when the run reaches the moment asked for: checked before every frame.
class StopPoint {
public:
    explicit StopPoint(std::optional<RunMoment> at) : m_at(at) {}

    void check(int match, double secondsIntoMatch) {
        // The small margin absorbs rounding in the summed clock: 1.9999999999 s counts as having
        // reached 2 s. A moment past the end of its match is not carried over to the next one.
        if (m_at && !m_done && match == m_at->match && secondsIntoMatch + 1e-9 >= m_at->seconds) {
            // Set before the signal, which suspends the process right there. When it is continued,
            // the run goes on from this point and does not stop again.
            m_done = true;
            std::raise(SIGSTOP);
        }
    }

private:
    std::optional<RunMoment> m_at;
    bool m_done = false;
};

// Says once on `err` why the results are not being saved; true from the first such result on.
class SaveCheck {
public:
    explicit SaveCheck(std::ostream& err) : m_err(err) {
        // A store that cannot be written is reported before the first match. The count of unsaved
        // writes is taken here too, so that earlier ones are not blamed on match 1.
        engine::SettingsStore& store = engine::SettingsStore::instance();
        if (store.mode() != engine::SettingsStoreMode::ReadWrite) {
            report("the results cannot be saved: " + store.problem());
        }
        m_unsaved = store.unsavedWrites();
    }

    // After every match: whether a write since the last check stayed out of the file.
    void afterMatch(int match) {
        const std::uint64_t unsaved = engine::SettingsStore::instance().unsavedWrites();
        if (unsaved != m_unsaved) {
            report("the results of match " + std::to_string(match) +
                   " could not all be saved in the settings store (see the error above)");
        }
        // The new count becomes the baseline, so each match answers only for its own writes.
        m_unsaved = unsaved;
    }

    bool failed() const { return m_failed; }

private:
    void report(const std::string& message) {
        // The first message is enough; later failures stay quiet but leave the flag set, and the
        // run carries on to the end.
        if (!m_failed) {
            m_err << "knockabout simulate: " << message << "\n" << std::flush;
        }
        m_failed = true;
    }

    std::ostream& m_err;
    std::uint64_t m_unsaved = 0;
    bool m_failed = false;
};

// The results' restart button: back to the lobby.
void restart(engine::Engine& engine) {
    // Only asks for the lobby. The caller has to tick through waitForLobby() before it uses
    // anything there.
    if (ka::UI_InGame* hud = engine.findObjectOfType<ka::UI_InGame>(true)) {
        hud->OnRestart();
    } else {
        engine.scenes().loadScene(ka::SceneName(ka::Scene::Main));
    }
}

} // namespace

std::string Simulator::toJsonLine(const MatchReport& report) {
    // The ordered variant keeps the keys in the order they are added here, so lines of different
    // runs can be compared by eye.
    nlohmann::ordered_json line;
    if (report.run) {
        line["run"] = *report.run;
    }
    line["match"] = report.match;
    line["map"] = report.map;
    line["result"] = report.win ? "win" : "lose";
    // Written only when true; fromJsonLine() takes a missing key as false.
    if (report.timeout) {
        line["timeout"] = true;
    }
    line["kills"] = report.kills;
    line["level_before"] = report.levelBefore;
    line["level_after"] = report.levelAfter;
    line["exp_gain"] = report.expGain;
    line["gold_gain"] = report.goldGain;
    line["gold_total"] = report.goldTotal;
    line["battle_seconds"] = report.battleSeconds;
    line["fighters"] = report.fighters;
    line["steps"] = report.steps;
    line["wall_seconds"] = report.wallSeconds;
    line["upright_ratio"] = report.uprightRatio;
    line["max_body_speed"] = report.maxBodySpeed;
    line["state_hash"] = report.stateHash;
    // These three keys go out together or not at all, which is what fromJsonLine() relies on when
    // it tests only the first.
    if (report.atkLevel && report.hpLevel) {
        line["atk_level"] = *report.atkLevel;
        line["hp_level"] = *report.hpLevel;
        line["gold_spent"] = report.goldSpent;
    }
    return line.dump();
}

std::optional<MatchReport> Simulator::fromJsonLine(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_object()) {
        return std::nullopt;
    }
    // A missing key or a value of the wrong type throws, so a damaged line is refused as a whole
    // and no half-filled report gets out.
    try {
        MatchReport report;
        if (line.contains("run")) {
            report.run = line.at("run").get<int>();
        }
        report.match = line.at("match").get<int>();
        report.map = line.at("map").get<std::string>();
        report.win = line.at("result").get<std::string>() == "win";
        report.timeout = line.value("timeout", false);
        report.kills = line.at("kills").get<int>();
        report.levelBefore = line.at("level_before").get<int>();
        report.levelAfter = line.at("level_after").get<int>();
        report.expGain = line.at("exp_gain").get<int>();
        report.goldGain = line.at("gold_gain").get<int>();
        report.goldTotal = line.at("gold_total").get<int>();
        report.battleSeconds = line.at("battle_seconds").get<double>();
        report.fighters = line.at("fighters").get<int>();
        report.steps = line.at("steps").get<std::int64_t>();
        report.wallSeconds = line.at("wall_seconds").get<double>();
        report.uprightRatio = line.at("upright_ratio").get<double>();
        report.maxBodySpeed = line.at("max_body_speed").get<double>();
        report.stateHash = line.at("state_hash").get<std::uint64_t>();
        if (line.contains("atk_level")) {
            report.atkLevel = line.at("atk_level").get<int>();
            report.hpLevel = line.at("hp_level").get<int>();
            report.goldSpent = line.at("gold_spent").get<int>();
        }
        return report;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// Builds two tables: totals over all reports, then one row per block of kBlock matches, which
// shows how win rate and length change as the player grows stronger.
std::string Simulator::summary(const std::vector<MatchReport>& reports) {
    int wins = 0;
    double kills = 0.0;
    double battle = 0.0;
    double wall = 0.0;
    int levels = 0;
    for (const MatchReport& report : reports) {
        wins += report.win ? 1 : 0;
        kills += report.kills;
        battle += report.battleSeconds;
        wall += report.wallSeconds;
        levels += report.levelAfter - report.levelBefore;
    }
    // Dividing by 1 for an empty list turns the means into 0 instead of NaN.
    const double count = reports.empty() ? 1.0 : static_cast<double>(reports.size());
    std::string text = "matches  wins  mean kills  mean length (s)  levels gained  simulated s per wall s\n";
    char row[200];
    // The last column is the speed of the run: 600 s of battle in 60 s of wall time prints 10.0. A
    // wall time of 0 prints 0.
    std::snprintf(row, sizeof row, "%7zu  %4d  %10.2f  %15.1f  %13d  %22.1f\n", reports.size(), wins,
                  kills / count, battle / count, levels, wall > 0.0 ? battle / wall : 0.0);
    text += row;

    text += "\nmatches   win rate  median length (s)  under 30 s  level  atk  hp\n";
    // The last block may be shorter: 25 reports with blocks of 10 would give rows 1-10, 11-20 and
    // 21-25, the last one's win rate taken over 5.
    for (std::size_t first = 0; first < reports.size(); first += kBlock) {
        const std::size_t end = std::min(reports.size(), first + kBlock);
        std::vector<double> lengths;
        int blockWins = 0;
        int shortOnes = 0;
        for (std::size_t i = first; i < end; ++i) {
            blockWins += reports[i].win ? 1 : 0;
            shortOnes += reports[i].battleSeconds < 30.0 ? 1 : 0;
            lengths.push_back(reports[i].battleSeconds);
        }
        const std::size_t n = lengths.size();
        // Levels are those after the block's final match. Reports without upgrade levels print 1
        // for both.
        const MatchReport& last = reports[end - 1];
        std::snprintf(row, sizeof row, "%3zu-%-4zu  %7.0f%%  %17.1f  %10d  %5d  %3d  %2d\n", first + 1, end,
                      100.0 * blockWins / static_cast<double>(n), median(lengths), shortOnes, last.levelAfter,
                      last.atkLevel.value_or(1), last.hpLevel.value_or(1));
        text += row;
    }
    return text;
}

int Simulator::run(std::ostream& out, std::ostream& err, bool progressBar) {
    engine::Log::setQuiet(true);
    // Matches run faster than real time: their sounds must not reach a sound card, so they need not
    // be synthesized either (the stand-ins keep their lengths, so playback runs as it would).
    engine::AudioSystem::setDeviceAllowed(false);
    // Declared before the engine and so destroyed after it: the sounds stay silent for the
    // engine's whole life.
    const SilentSounds silentSounds;
    engine::Engine engine(engine::EngineOptions{.seed = m_options.seed});
    ka::content::registerGameScenes(engine.scenes(), {m_options.map, m_options.bots});
    // Checked up front, since without a map waitForLobby() would tick through all its frames in
    // vain.
    if (ka::LobbyManager::ExistingMaps().empty()) {
        err << "knockabout simulate: no arena map is built into this program\n";
        return 1;
    }
    engine.scenes().loadScene(ka::SceneName(ka::Scene::Main));
    SaveCheck saving(err);
    StopPoint stop(m_options.stopAt);

    std::vector<MatchReport> reports;
    // Spending reloads the lobby before the line is written; the next match starts from there.
    bool lobbyUp = false;
    for (int index = 1; index <= m_options.matches; ++index) {
        if (!lobbyUp && !waitForLobby(engine)) {
            err << "knockabout simulate: the lobby or its map did not load\n";
            return 1;
        }
        lobbyUp = false;
        // The lobby wait above is left out of the wall time. With spending on, the return to the
        // lobby and the shopping happen before the clock is read again and are included.
        const auto wallStart = std::chrono::steady_clock::now();
        MatchReport report;
        report.run = m_options.run;
        report.match = index;
        report.levelBefore = storedInt(ka::SaveKey::Level, 1);

        std::optional<bool> result;
        // The first end event decides the match; later ones are ignored. The listener writes to a
        // local of this round, so it has to be removed before the round ends.
        ka::EventListener onEnd([&result](engine::Component*, const ka::EventPayload& won) {
            if (!result) {
                result = won.asBool();
            }
        });
        ka::EventDispatcherExtension::RegisterListener(nullptr, ka::EventID::EndGame, onEnd);

        // No null check: the button was seen either by waitForLobby() or at the end of
        // spendOnUpgrades().
        findButton("StartButton")->click();
        engine.tick(kFrame); // the lobby unloads; the map is the active scene from here on
        report.map = engine.scenes().activeScene()->name();
        // Nobody watches a simulated match, and the camera rig only reads the scene: its framing and
        // rays are left out.
        for (ka::FightCamera* framing : engine.findObjectsOfType<ka::FightCamera>()) {
            framing->setEnabled(false);
        }
        for (engine::FollowCamera* follow : engine.findObjectsOfType<engine::FollowCamera>()) {
            follow->setEnabled(false);
        }
        ka::GameManager* manager = engine.findObjectOfType<ka::GameManager>();
        MatchProbe probe;
        // Comes after the tick that made the map active, and before the autopilot's first move, so
        // the standing heights are those of the start.
        probe.begin(*manager);
        ka::content::Autopilot autopilot;
        const double startTime = engine.clocks().time;
        const std::int64_t startSteps = engine.clocks().fixedStepCount;
        // The limit is in game time, so a slow machine plays a match just as long as a fast one.
        while (!result && engine.clocks().time - startTime < kMatchTimeout) {
            // The order within a frame matters: the stop comes before the frame it names, the
            // steering feeds the tick that follows, and the probe sees that tick's outcome.
            stop.check(index, engine.clocks().time - startTime);
            autopilot.steer();
            engine.tick(kFrame);
            probe.step();
        }
        // Taken before the results screen runs, so that length, steps and hash cover the fight
        // alone.
        report.battleSeconds = engine.clocks().time - startTime;
        report.steps = engine.clocks().fixedStepCount - startSteps;
        report.stateHash = probe.stateHash();
        report.uprightRatio = probe.uprightRatio();
        report.maxBodySpeed = probe.maxBodySpeed();
        report.fighters = probe.fighters();
        report.timeout = !result;
        // A match that ran out of time counts as lost.
        report.win = result.value_or(false);
        ka::EventDispatcherExtension::RemoveListener(nullptr, ka::EventID::EndGame, onEnd);

        if (ka::RagdollController* player = manager->Player()) {
            report.kills = player->Kill();
            // The win bonus is added here on top of the fighter's own gain: with 30 gained and a
            // bonus of 50, a win reports 80 and a loss 30.
            report.expGain = player->ExpGain() + (report.win ? ka::GameConstant::ExpWin : 0);
        }
        if (result) {
            const double resultsEnd = engine.clocks().time + kResultsSeconds;
            // The game keeps running so that the results can play out before the gold is read. The
            // margin keeps rounding in the clock from adding one more tick.
            while (engine.clocks().time + 1e-9 < resultsEnd) {
                stop.check(index, engine.clocks().time - startTime);
                engine.tick(kFrame);
            }
            if (ka::UI_Endgame* panel = engine.findObjectOfType<ka::UI_Endgame>(true)) {
                report.goldGain = panel->GainGold();
            }
        } else {
            // No end event came, so the experience figure taken above is dropped; the gold gain
            // stays at its default.
            report.expGain = 0;
        }
        // Read after the results have played, so that whatever they store is included.
        report.levelAfter = storedInt(ka::SaveKey::Level, 1);
        report.goldTotal = storedInt(ka::SaveKey::Gold, 0);
        // Happens before the line is written, so the line can carry the gold spent and the new
        // levels; goldTotal above is still the amount before shopping.
        if (m_options.spend == SpendPlan::Upgrades) {
            restart(engine);
            if (!waitForLobby(engine)) {
                err << "knockabout simulate: the lobby or its map did not load\n";
                return 1;
            }
            lobbyUp = true;
            const std::optional<int> spent = spendOnUpgrades(engine);
            if (!spent) {
                err << "knockabout simulate: the upgrade panel did not open or close after match " << index
                    << "\n";
                return 1;
            }
            report.goldSpent = *spent;
            report.atkLevel = ka::LocalDatabase::LoadProgress(ka::SaveKey::AtkUpLevel);
            report.hpLevel = ka::LocalDatabase::LoadProgress(ka::SaveKey::HpUpLevel);
        }
        report.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

        // Placed after the spending, so that failed writes of purchases are noticed as well as
        // those of the match.
        saving.afterMatch(index);
        // Flushed per match, so a reader follows the run live and finished lines survive if it is
        // cut short.
        out << toJsonLine(report) << '\n' << std::flush;
        if (!out) {
            err << "knockabout simulate: could not write the line of match " << index
                << " to the standard output; stopping\n";
            return 1;
        }
        reports.push_back(report);
        if (progressBar) {
            drawProgress(err, index, m_options.matches);
        }
        // Without spending the lobby is requested here, and the next round waits for it.
        if (!lobbyUp) {
            restart(engine);
        }
    }
    if (progressBar) {
        err << "\n";
    }
    if (m_options.summary) {
        err << summary(reports);
    }
    // Failed saves do not interrupt the matches, but they do show in the exit status.
    return saving.failed() ? 1 : 0;
}

} // namespace app
