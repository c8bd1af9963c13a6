/*
 * Plays seeded matches in this process and checks the JSON lines they produce, then tests the line
 * format and the summary table on reports made by hand. The helper gives each call its own data
 * folder, runs the simulator into string streams and parses every output line. The tests on whole
 * runs use those lines to replay the gold and levels from match to match and to compare runs of
 * one seed.
 */
#include "app/Simulator.h"

#include "content/sounds/SoundLibrary.h"
#include "core/LocalDatabase.h"
#include "platform/store/TempDataFolder.h"
#include "ui/menus/UI_Upgrading.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Plays `matches` matches on Hockey from a fresh store holding `startGold` gold.
std::vector<nlohmann::json> simulate(std::uint64_t seed, int matches,
                                     app::SpendPlan spend = app::SpendPlan::Upgrades, int startGold = 0) {
    // Declared first, so the folder is there before any gold is saved and outlives the simulator.
    // It goes when the call returns, so nothing carries over to the next call.
    testing_support::TempDataFolder data;
    if (startGold > 0) {
        ka::LocalDatabase::SaveGold(startGold);
    }
    // Lines and messages go to separate streams, because everything in the first one is parsed as
    // JSON below, while the summary table is looked for in the second.
    std::ostringstream out;
    std::ostringstream err;
    app::SimulateOptions options{matches, seed, ka::Scene::Hockey};
    options.spend = spend;
    app::Simulator simulator(options);
    EXPECT_EQ(simulator.run(out, err, false), 0) << err.str();
    EXPECT_TRUE(ka::content::SoundLibrary::synthesizes()) << "the run's silent stand-ins end with it";
    std::vector<nlohmann::json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    EXPECT_NE(err.str().find("simulated s per wall s"), std::string::npos) << "the summary table";
    return lines;
}

TEST(SimulatorTest, PlaysWholeRunsAndStoresTheirRewards) {
    // Savings of the first step's price, so that the spending after the first match buys at least
    // one step whatever the match's reward.
    const int kSavings = ka::UI_Upgrading::CalcCoinNeed(2);
    const std::vector<nlohmann::json> lines = simulate(3, 2, app::SpendPlan::Upgrades, kSavings);
    ASSERT_EQ(lines.size(), 2u);
    // These four follow the store by calculation alone. They move on with each line, so an error
    // in one match also shows in the next.
    int gold = kSavings;
    int level = 1;
    int atk = 1;
    int hp = 1;
    for (const nlohmann::json& line : lines) {
        EXPECT_EQ(line["map"], "Hockey");
        EXPECT_TRUE(line["result"] == "win" || line["result"] == "lose");
        EXPECT_FALSE(line.contains("timeout")) << line.dump();
        EXPECT_GT(line["upright_ratio"].get<double>(), 0.8);
        EXPECT_GT(line["battle_seconds"].get<double>(), 5.0);
        EXPECT_LT(line["battle_seconds"].get<double>(), 300.0);
        EXPECT_LT(line["max_body_speed"].get<double>(), 100.0);
        EXPECT_GE(line["fighters"].get<int>(), 4);
        // The store follows the rewards from one match to the next.
        EXPECT_EQ(line["level_before"].get<int>(), level);
        gold += line["gold_gain"].get<int>();
        EXPECT_EQ(line["gold_total"].get<int>(), gold) << "the gold after the reward, before spending";
        // The spending after the match buys upgrade steps at their prices until none is affordable.
        int spent = 0;
        const int atkNow = line["atk_level"].get<int>();
        const int hpNow = line["hp_level"].get<int>();
        // Adds the price of every step taken since the previous line. Going from level 1 to 3
        // costs CalcCoinNeed(2) plus CalcCoinNeed(3), and atk is left at 3 for the next line.
        for (; atk < atkNow; ++atk) {
            spent += ka::UI_Upgrading::CalcCoinNeed(atk + 1);
        }
        for (; hp < hpNow; ++hp) {
            spent += ka::UI_Upgrading::CalcCoinNeed(hp + 1);
        }
        EXPECT_EQ(line["gold_spent"].get<int>(), spent);
        gold -= spent;
        EXPECT_GE(gold, 0);
        // Both counters now stand at the levels after the spending, so the cheaper of the two next
        // steps is the least that could still be bought.
        EXPECT_LT(gold,
                  std::min(ka::UI_Upgrading::CalcCoinNeed(atk + 1), ka::UI_Upgrading::CalcCoinNeed(hp + 1)))
            << "stops only when no step is affordable";
        level = line["level_after"].get<int>();
    }
    // Both levels start at 1, so a sum above 2 means that a step was bought.
    EXPECT_GT(atk + hp, 2) << "the savings and a match's gold buy at least one step";
}

TEST(SimulatorTest, TheSameSeedGivesTheSameLines) {
    std::vector<nlohmann::json> first = simulate(5, 1);
    std::vector<nlohmann::json> second = simulate(5, 1);
    std::vector<nlohmann::json> keeping = simulate(5, 1, app::SpendPlan::None);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(keeping.size(), 1u);
    // Wall time is measured, not simulated, so it differs between equal runs and has to go before
    // the lines are compared.
    for (auto* lines : {&first, &second, &keeping}) {
        (*lines)[0].erase("wall_seconds");
    }
    EXPECT_EQ(first[0], second[0]);
    // The first match is played before any spending: without it the line is the same, less the
    // spending's own fields.
    EXPECT_FALSE(keeping[0].contains("atk_level"));
    // Without a spending plan the fields are left out, not written as zero, so they must be erased
    // from the other line before the two can match.
    EXPECT_FALSE(keeping[0].contains("gold_spent"));
    for (const char* field : {"atk_level", "hp_level", "gold_spent"}) {
        first[0].erase(field);
    }
    EXPECT_EQ(first[0], keeping[0]);
}

TEST(SimulatorTest, ALineReadsBackAsItsReport) {
    app::MatchReport report;
    report.run = 3;
    report.match = 7;
    report.map = "Space";
    report.win = true;
    report.kills = 2;
    report.levelBefore = 4;
    report.levelAfter = 5;
    report.expGain = 120;
    report.goldGain = 40;
    report.goldTotal = 300;
    report.battleSeconds = 61.25;
    report.fighters = 4;
    report.steps = 3062;
    report.wallSeconds = 1.5;
    report.uprightRatio = 0.93;
    report.maxBodySpeed = 14.5;
    // This is 2^64 - 59, too large for a signed 64-bit integer and not exact as a double, so the
    // round trip fails if the hash passes through either type.
    report.stateHash = 18446744073709551557ull;
    report.atkLevel = 3;
    report.hpLevel = 2;
    report.goldSpent = 90;
    const std::string line = app::Simulator::toJsonLine(report);
    const std::optional<app::MatchReport> read = app::Simulator::fromJsonLine(line);
    ASSERT_TRUE(read);
    // Comparing the text written again covers every field that the line holds, without a
    // comparison operator for the report.
    EXPECT_EQ(app::Simulator::toJsonLine(*read), line);

    // Now the optional parts change: the run and one upgrade level are absent while the other
    // level stays, and the timeout is set.
    report.run.reset();
    report.atkLevel.reset();
    report.timeout = true;
    const std::string plain = app::Simulator::toJsonLine(report);
    ASSERT_TRUE(app::Simulator::fromJsonLine(plain));
    EXPECT_EQ(app::Simulator::toJsonLine(*app::Simulator::fromJsonLine(plain)), plain);

    // Text that is no JSON, JSON that is no object, an object with fields missing and one with a
    // wrong type must all give an empty result.
    for (const char* bad : {"", "not json", "[]", "{\"match\":1}", "{\"match\":\"one\",\"map\":\"Space\"}"}) {
        EXPECT_FALSE(app::Simulator::fromJsonLine(bad)) << bad;
    }
}

TEST(SimulatorTest, TheSummaryShowsEveryBlockOfMatches) {
    std::vector<app::MatchReport> reports(120);
    // The first 50 all win, and after them only even indexes do: 25 of 50, then 10 of 20, so 50%
    // in both blocks. The last 20 take 20 s each, so all of them count as under 30 s in a block
    // that is not full.
    for (std::size_t i = 0; i < reports.size(); ++i) {
        reports[i].win = i < 50 || i % 2 == 0;
        reports[i].battleSeconds = i < 100 ? 60.0 : 20.0;
    }
    // Each block's row: its matches, win rate, median length and matches under 30 s.
    std::istringstream text(app::Simulator::summary(reports));
    std::vector<std::string> rows;
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line);
        std::string block, rate, median, under;
        // Only rows whose first word holds a dash, such as 51-100, are kept, which drops the
        // headings and other lines of the summary.
        if (words >> block >> rate >> median >> under && block.find('-') != std::string::npos) {
            rows.push_back(block + " " + rate + " " + median + " " + under);
        }
    }
    EXPECT_EQ(rows,
              (std::vector<std::string>{"1-50 100% 60.0 0", "51-100 50% 60.0 0", "101-120 50% 20.0 20"}));
}

} // namespace
