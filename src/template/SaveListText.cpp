/*
 * Parses and rebuilds the level and skin lists as plain text. Both readers and both rewriters
 * split the text at the bars, then each piece at its commas, and give pieces of the wrong shape to
 * a SkippedPieces, which logs once when the call ends. The rewriters walk the old text in order
 * and append to a new one, changing just the records concerned, so the order of the list survives.
 * The two write functions define the form that the readers expect back, so a change of format has
 * to be made on both sides.
 */
#include "template/SaveListText.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace ka::kit {

namespace {

constexpr std::size_t kLevelFields = 4;
constexpr std::size_t kSkinFields = 3;
// Enough of a bad piece to find it in the store; a damaged text can be megabytes of one piece.
constexpr std::size_t kShownPieceLength = 40;

// Returns at least one part, and keeps empty ones: "a|b|" gives "a", "b" and "", and an empty text
// gives one empty part. Keeping them lets the field counts notice a surplus comma. The parts are
// views into `text` and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The whole text as a decimal int; none for anything else (no sign but "-", no spaces, in range).
std::optional<int> readInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character that is no digit, so "12x" would yield 12;
    // comparing `stop` with the end rejects it.
    if (error != std::errc() || stop != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Level> readLevel(std::string_view piece) {
    const std::vector<std::string_view> fields = split(piece, ',');
    if (fields.size() != kLevelFields) {
        return std::nullopt;
    }
    int values[kLevelFields] = {};
    for (std::size_t i = 0; i < kLevelFields; ++i) {
        const std::optional<int> value = readInt(fields[i]);
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    return Level(values[0], values[1], values[2], values[3]);
}

// The skin a record's name text names: its name or its number.
std::optional<ka::SkinName> readSkinName(std::string_view text) {
    for (int value = 0; value < ka::kSkinCount; ++value) {
        if (ka::toString(static_cast<ka::SkinName>(value)) == text) {
            return static_cast<ka::SkinName>(value);
        }
    }
    // Names are tried first, and a number counts only from 0 to kSkinCount - 1, so the cast cannot
    // produce a value outside the skins.
    const std::optional<int> number = readInt(text);
    if (number && *number >= 0 && *number < ka::kSkinCount) {
        return static_cast<ka::SkinName>(*number);
    }
    return std::nullopt;
}

// Counts the pieces of one read that were no records and logs them once at the end.
class SkippedPieces {
public:
    // Keeps the pointer, not a copy, so the list name must outlive the object; the callers pass
    // literals.
    explicit SkippedPieces(const char* list) : m_list(list) {}
    // Copying is barred because each copy would log the same pieces again from its destructor.
    SkippedPieces(const SkippedPieces&) = delete;
    SkippedPieces& operator=(const SkippedPieces&) = delete;
    ~SkippedPieces() {
        if (m_count == 0) {
            return;
        }
        engine::Log::error("Skipped " + std::to_string(m_count) + " malformed record" +
                           (m_count == 1 ? "" : "s") + " of the stored " + m_list + " list, the first \"" +
                           m_first + "\"");
    }

    void add(std::string_view piece) {
        // Every piece is counted, but only the first one's text is kept, which bounds the log line
        // however damaged the list is.
        if (m_count++ > 0) {
            return;
        }
        for (const char c : piece.substr(0, kShownPieceLength)) {
            // Compared as unsigned, since a plain char may be negative from 0x80 up. Control
            // characters, non-ASCII bytes and quotes become "?", so the text cannot break the log
            // line or end its quotation early.
            const auto byte = static_cast<unsigned char>(c);
            m_first += (byte < 0x20 || byte >= 0x7f || c == '"') ? '?' : c;
        }
        if (piece.size() > kShownPieceLength) {
            m_first += "...";
        }
    }

private:
    const char* m_list;
    std::uint64_t m_count = 0;
    std::string m_first;
};

const char* flag(bool value) {
    return value ? "1" : "0";
}

} // namespace

// A count of 2 gives "1,0,0,1|2,0,0,0|".
std::string SaveListText::freshLevels(int count) {
    std::string text;
    for (int id = 1; id <= count && id > 0; ++id) {
        text += write(Level(id, 0, 0, id == 1 ? 1 : 0));
    }
    return text;
}

std::vector<Level> SaveListText::readLevels(std::string_view text) {
    std::vector<Level> levels;
    SkippedPieces skipped("level");
    for (const std::string_view piece : split(text, '|')) {
        if (piece.empty()) {
            continue;
        }
        if (const std::optional<Level> level = readLevel(piece)) {
            levels.push_back(*level);
        } else {
            skipped.add(piece);
        }
    }
    return levels;
}

// Clearing level 1 with 2 stars turns "1,0,0,1|2,0,0,0|" into "1,2,1,0|2,0,0,1|". A level that is
// not listed is not added, so clearing the last one leaves no next record to focus.
std::string SaveListText::clearLevel(std::string_view text, int level, int stars) {
    std::string rebuilt;
    SkippedPieces skipped("level");
    // Computed in 64 bits, because adding 1 to the largest int would overflow.
    const std::int64_t next = static_cast<std::int64_t>(level) + 1;
    for (const std::string_view piece : split(text, '|')) {
        if (piece.empty()) {
            continue;
        }
        std::optional<Level> record = readLevel(piece);
        if (!record) {
            skipped.add(piece);
            // The unreadable piece goes back in its old place, unchanged.
            rebuilt.append(piece).append("|");
            continue;
        }
        if (record->ID == level) {
            // Replaying a level with fewer stars keeps the stars already earned.
            record->Stars = std::max(record->Stars, stars);
            record->IsClear = true;
            record->IsFocus = false;
        } else if (record->ID == next) {
            record->IsFocus = true;
        }
        rebuilt += write(*record);
    }
    return rebuilt;
}

std::string SaveListText::write(const Level& level) {
    return std::to_string(level.ID) + "," + std::to_string(level.Stars) + "," + flag(level.IsClear) + "," +
           flag(level.IsFocus) + "|";
}

std::vector<Skin> SaveListText::readSkins(std::string_view text) {
    std::vector<Skin> skins;
    SkippedPieces skipped("skin");
    for (const std::string_view piece : split(text, '|')) {
        if (piece.empty()) {
            continue;
        }
        const std::vector<std::string_view> fields = split(piece, ',');
        if (fields.size() != kSkinFields) {
            skipped.add(piece);
            continue;
        }
        // Only the number of fields decides whether a skin record is skipped. A flag other than
        // exactly "1" reads as false.
        skins.push_back(
            Skin{readSkinName(fields[0]).value_or(ka::SkinName::Luffy), fields[1] == "1", fields[2] == "1"});
    }
    return skins;
}

std::string SaveListText::updateSkin(std::string_view text, ka::SkinName skin, bool isOwned,
                                     bool isEquipped) {
    std::string rebuilt;
    SkippedPieces skipped("skin");
    bool listed = false;
    for (const std::string_view piece : split(text, '|')) {
        if (piece.empty()) {
            continue;
        }
        const std::vector<std::string_view> fields = split(piece, ',');
        if (fields.size() != kSkinFields) {
            // No `continue` here: the piece falls through to the append below and stays in the
            // text, as do the records of other skins.
            skipped.add(piece);
        } else if (readSkinName(fields[0]) == skin) {
            // An unknown name gives no value and so matches no skin; its record is kept as it was,
            // although readSkins shows it as the skin of value 0. A record that names the skin by
            // number is rewritten with its name. The loop goes on, so duplicates get the same
            // flags.
            listed = true;
            rebuilt += write(Skin{skin, isOwned, isEquipped});
            continue;
        }
        rebuilt.append(piece).append("|");
    }
    // A purchase or equip of a skin not listed yet is kept, not turned into "not owned".
    if (!listed) {
        rebuilt += write(Skin{skin, isOwned, isEquipped});
    }
    return rebuilt;
}

std::string SaveListText::write(const Skin& skin) {
    return std::string(ka::toString(skin.SkinName)) + "," + flag(skin.IsOwned) + "," + flag(skin.IsEquipped) +
           "|";
}

} // namespace ka::kit
