/*
 * Gives each Key a readable name by using its numeric value as an index into a fixed table. The
 * table and the enumeration must therefore change together.
 */
#include "platform/window/Key.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

// In the order of the enumeration.
constexpr std::array kNames = {
    "Unknown", "A",         "B",      "C",      "D",         "E",          "F",        "G",
    "H",       "I",         "J",      "K",      "L",         "M",          "N",        "O",
    "P",       "Q",         "R",      "S",      "T",         "U",          "V",        "W",
    "X",       "Y",         "Z",      "0",      "1",         "2",          "3",        "4",
    "5",       "6",         "7",      "8",      "9",         "Space",      "Enter",    "Escape",
    "Tab",     "Backspace", "Delete", "Insert", "Home",      "End",        "PageUp",   "PageDown",
    "Left",    "Right",     "Up",     "Down",   "LeftShift", "RightShift", "LeftCtrl", "RightCtrl",
    "LeftAlt", "RightAlt",  "-",      "=",      ",",         ".",          "/",        ";",
    "'",       "[",         "]",      "\\",     "`",         "F1",         "F2",       "F3",
    "F4",      "F5",        "F6",     "F7",     "F8",        "F9",         "F10",      "F11",
    "F12",
};
// Key::F12 has to stay the last enumerator, with value 80 for the 81 names here. The check catches
// a missing or extra name but not two swapped ones.
static_assert(kNames.size() == static_cast<std::size_t>(Key::F12) + 1, "one name per key");

} // namespace

const char* keyName(Key key) {
    // An index past the table, such as 81, falls back to the first name, "Unknown".
    const auto index = static_cast<std::size_t>(key);
    return index < kNames.size() ? kNames[index] : kNames[0];
}

} // namespace engine
