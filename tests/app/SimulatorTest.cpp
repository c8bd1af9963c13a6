#include "app/Simulator.h"

#include "content/sounds/SoundLibrary.h"
#include "platform/store/TempDataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<nlohmann::json> simulate(std::uint64_t seed, int matches) {
    testing_support::TempDataFolder data;
    std::ostringstream out;
    std::ostringstream err;
    app::Simulator simulator({matches, seed, ka::Scene::Hockey});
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
    const std::vector<nlohmann::json> lines = simulate(3, 2);
    ASSERT_EQ(lines.size(), 2u);
    int gold = 0;
    int level = 1;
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
        EXPECT_EQ(line["gold_total"].get<int>(), gold);
        level = line["level_after"].get<int>();
    }
}

TEST(SimulatorTest, TheSameSeedGivesTheSameLines) {
    std::vector<nlohmann::json> first = simulate(5, 1);
    std::vector<nlohmann::json> second = simulate(5, 1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    first[0].erase("wall_seconds");
    second[0].erase("wall_seconds");
    EXPECT_EQ(first[0], second[0]);
}

} // namespace
