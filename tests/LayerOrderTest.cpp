// The layer order of src/ as the README's layer table writes it, checked against every include line:
// a file may include from its own layer and from the layers its layer may use, directly or through
// them. The table is the rule, so the README and the build cannot drift apart.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Layer name -> the layers it may use directly.
using LayerTable = std::map<std::string, std::set<std::string>>;

// The cells of a Markdown table row "| a | b |", trimmed; empty for a line that is no row.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> found;
    if (line.empty() || line.front() != '|') {
        return found;
    }
    std::string cell;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] != '|') {
            cell += line[i];
            continue;
        }
        const std::size_t first = cell.find_first_not_of(" \t");
        const std::size_t last = cell.find_last_not_of(" \t");
        found.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
        cell.clear();
    }
    return found;
}

bool isLayerName(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The lower-case names written in backticks in `text`.
std::vector<std::string> quotedNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
        const std::size_t close = text.find('`', open + 1);
        if (close == std::string::npos) {
            break;
        }
        const std::string name = text.substr(open + 1, close - open - 1);
        if (isLayerName(name)) {
            names.push_back(name);
        }
        open = close;
    }
    return names;
}

// Reads the table under the header row "| layer | what lives there | may use |": one row per layer,
// the layer's name and the names it may use in backticks.
LayerTable readLayerTable(std::istream& readme) {
    LayerTable table;
    const std::vector<std::string> header{"layer", "what lives there", "may use"};
    bool inTable = false;
    std::string line;
    while (std::getline(readme, line)) {
        const std::vector<std::string> row = cells(line);
        if (!inTable) {
            inTable = row == header;
            continue;
        }
        if (row.empty()) {
            break;
        }
        const std::vector<std::string> layer = quotedNames(row.front());
        if (row.size() < 3 || layer.size() != 1 || row.front() != "`" + layer.front() + "`") {
            continue; // the separator row
        }
        std::set<std::string>& uses = table[layer.front()];
        for (const std::string& used : quotedNames(row.back())) {
            uses.insert(used);
        }
    }
    return table;
}

// The folder a line `#include "folder/..."` names, if the line is one.
std::string includedFolder(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') {
        return {};
    }
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) {
        return {};
    }
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || line[at] != '"') {
        return {};
    }
    const std::size_t slash = line.find('/', at + 1);
    if (slash == std::string::npos) {
        return {};
    }
    const std::string folder = line.substr(at + 1, slash - at - 1);
    return isLayerName(folder) ? folder : std::string();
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
            const std::string folder = includedFolder(line);
            if (!folder.empty() && table.count(folder) != 0 && allowed.count(folder) == 0) {
                std::ostringstream message;
                message << fs::relative(path, sourceRoot.parent_path()).string() << ":" << number << ": "
                        << layer << " includes " << folder << "/";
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
