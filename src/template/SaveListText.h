#pragma once

#include "template/Level.h"
#include "template/Skin.h"

#include <string>
#include <string_view>
#include <vector>

namespace ka::kit {

// The kit's two stored list formats. A list is a text of records, each followed by "|"; a record's
// fields are joined by ",".
// - Level list: ID, Stars, IsClear, IsFocus in decimal, the flags written 0 or 1: "1,0,0,1|2,0,0,0|".
// - Skin list: the skin's name, Owned and Equipped as "1" or "0": "Hockey,1,1|Hitman,0,0|".
//
// Stored texts can be anything a damaged or edited store holds. Reading never throws: a piece that is
// not a record of the format (a missing or extra field, a level field that is not a decimal int) is
// skipped, and one log line per read says how many were and shows the first. Rewriting a list keeps
// such pieces as they were, so that changing one level or skin never loses the rest of the text.
// Empty pieces (the one after the final "|") are no records and are dropped quietly.
class SaveListText {
public:
    SaveListText() = delete;

    // The level list of `count` fresh levels: level 1 focused, none cleared; "" for count <= 0.
    static std::string freshLevels(int count);
    // The level records of `text`, in stored order.
    static std::vector<Level> readLevels(std::string_view text);
    // `text` with level `level` cleared (its stars the better of the stored ones and `stars`, no
    // longer focused) and level `level` + 1 focused.
    static std::string clearLevel(std::string_view text, int level, int stars);
    // One level record with its bar.
    static std::string write(const Level& level);

    // The skin records of `text`, in stored order. A name that is neither a skin's name nor its number
    // reads as the skin of value 0.
    static std::vector<Skin> readSkins(std::string_view text);
    // `text` with every record of `skin` set to the flags; a skin not listed is added with them.
    static std::string updateSkin(std::string_view text, ka::SkinName skin, bool isOwned, bool isEquipped);
    // One skin record with its bar.
    static std::string write(const Skin& skin);
};

} // namespace ka::kit
