// The layer order of src/ as the README's layer table writes it, checked against every include line:
// a file may include from its own layer and from the layers its layer may use, directly or through
// them. The table is the rule, so the README and the build cannot drift apart.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Layer name -> the layers it may use directly.
using LayerTable = std::map<std::string, std::set<std::string>>;

// Reads the table under the header row "| layer | what lives there | may use |": one row per layer,
// the layer's name and the names it may use in backticks.
LayerTable readLayerTable(std::istream& readme) {
    LayerTable table;
    const std::regex header(R"(^\|\s*layer\s*\|\s*what lives there\s*\|\s*may use\s*\|)");
    const std::regex row(R"(^\|\s*`([a-z]+)`\s*\|.*\|([^|]*)\|\s*$)");
    const std::regex name(R"(`([a-z]+)`)");
    bool inTable = false;
    std::string line;
    while (std::getline(readme, line)) {
        if (!inTable) {
            inTable = std::regex_search(line, header);
            continue;
        }
        if (line.rfind('|', 0) != 0) {
            break;
        }
        std::smatch match;
        if (!std::regex_match(line, match, row)) {
            continue; // the separator row
        }
        std::set<std::string>& uses = table[match[1]];
        const std::string used = match[2];
        for (std::sregex_iterator it(used.begin(), used.end(), name), end; it != end; ++it) {
            uses.insert((*it)[1]);
        }
    }
    return table;
}

// Everything `layer` may include from: itself and every layer below it through the table.
std::set<std::string> reachable(const LayerTable& table, const std::string& layer) {
    std::set<std::string> seen{layer};
    std::vector<std::string> open{layer};
    while (!open.empty()) {
        const std::string next = open.back();
        open.pop_back();
        const auto found = table.find(next);
        if (found == table.end()) {
            continue;
        }
        for (const std::string& used : found->second) {
            if (seen.insert(used).second) {
                open.push_back(used);
            }
        }
    }
    return seen;
}

// One include line that the table does not allow, as "file:line: includes <folder>/...".
std::vector<std::string> forbiddenIncludes(const fs::path& sourceRoot, const LayerTable& table) {
    std::vector<std::string> found;
    const std::regex include(R"(^\s*#\s*include\s*"([a-z]+)/)");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sourceRoot)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) {
            continue;
        }
        const std::string layer = fs::relative(path, sourceRoot).begin()->string();
        const std::set<std::string> allowed = reachable(table, layer);
        std::ifstream file(path);
        std::string line;
        for (int number = 1; std::getline(file, line); ++number) {
            std::smatch match;
            if (std::regex_search(line, match, include) && table.count(match[1]) != 0 &&
                allowed.count(match[1]) == 0) {
                std::ostringstream message;
                message << fs::relative(path, sourceRoot.parent_path()).string() << ":" << number << ": "
                        << layer << " includes " << match[1] << "/";
                found.push_back(message.str());
            }
        }
    }
    return found;
}

LayerTable projectTable() {
    std::ifstream readme(fs::path(KNOCKABOUT_SOURCE_DIR) / "README.md");
    return readLayerTable(readme);
}

TEST(LayerOrderTest, ReadmeTableNamesEveryFolderOfSrc) {
    const LayerTable table = projectTable();
    ASSERT_FALSE(table.empty()) << "README.md has no layer table";
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(KNOCKABOUT_SOURCE_DIR) / "src")) {
        if (entry.is_directory()) {
            EXPECT_EQ(table.count(entry.path().filename().string()), 1U)
                << "src/" << entry.path().filename().string() << " is missing from the layer table";
        }
    }
    for (const auto& [layer, uses] : table) {
        for (const std::string& used : uses) {
            EXPECT_EQ(table.count(used), 1U) << layer << " may use " << used << ", which is no layer";
        }
    }
}

TEST(LayerOrderTest, LayersFormNoCycle) {
    const LayerTable table = projectTable();
    for (const auto& [layer, uses] : table) {
        for (const std::string& used : uses) {
            EXPECT_EQ(reachable(table, used).count(layer), 0U)
                << layer << " and " << used << " use each other";
        }
    }
}

TEST(LayerOrderTest, EveryIncludeOfSrcFollowsTheTable) {
    const std::vector<std::string> forbidden =
        forbiddenIncludes(fs::path(KNOCKABOUT_SOURCE_DIR) / "src", projectTable());
    for (const std::string& edge : forbidden) {
        ADD_FAILURE() << edge;
    }
}

// The check itself, on a planted tree: an upward include is named with its file and line, an
// include from the file's own layer, from below or of a non-layer folder passes.
TEST(LayerOrderTest, PlantedUpwardIncludeIsNamed) {
    std::istringstream readme("intro\n"
                              "| layer | what lives there | may use |\n"
                              "|---|---|---|\n"
                              "| `platform` | engine | (the libraries) |\n"
                              "| `core` | bus | `platform` |\n"
                              "| `match` | manager | `core` |\n"
                              "\n");
    const LayerTable table = readLayerTable(readme);
    ASSERT_EQ(table.size(), 3U);

    const fs::path root = fs::temp_directory_path() / "knockabout-layer-test" / "src";
    fs::remove_all(root.parent_path());
    fs::create_directories(root / "core");
    fs::create_directories(root / "match");
    std::ofstream(root / "core" / "Bus.cpp") << "#include \"core/Bus.h\"\n"
                                             << "#include \"platform/log/Log.h\"\n"
                                             << "#include \"generated/Version.h\"\n"
                                             << "#include \"match/GameManager.h\"\n";
    std::ofstream(root / "match" / "GameManager.h") << "#include \"platform/scene/Engine.h\"\n"
                                                    << "#include \"core/Bus.h\"\n";

    const std::vector<std::string> forbidden = forbiddenIncludes(root, table);
    fs::remove_all(root.parent_path());
    ASSERT_EQ(forbidden.size(), 1U);
    EXPECT_EQ(forbidden.front(), "src/core/Bus.cpp:4: core includes match/");
}

} // namespace
