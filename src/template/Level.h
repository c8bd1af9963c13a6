#pragma once

namespace ka::kit {

// One level of the kit's level list.
struct Level {
    Level() = default;
    // The flags as stored: any non-zero value means true.
    Level(int id, int stars, int isClear, int isFocus)
        : ID(id), Stars(stars), IsClear(isClear != 0), IsFocus(isFocus != 0) {}

    // The level's number, from 1.
    int ID = 0;
    int Stars = 0;
    bool IsClear = false;
    // The next level to play.
    bool IsFocus = false;

    bool operator==(const Level&) const = default;
};

} // namespace ka::kit
