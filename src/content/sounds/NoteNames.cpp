#include "content/sounds/NoteNames.h"

#include <cmath>
#include <utility>

namespace ka::content {
namespace {

// The pitch class of a note letter with its optional sharp or flat; `rest` is what follows it.
std::optional<int> pitchClass(std::string_view name, std::string_view& rest) {
    static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') {
        return std::nullopt;
    }
    int pitch = kLetters[name[0] - 'A'];
    name.remove_prefix(1);
    if (!name.empty() && (name[0] == '#' || name[0] == 'b')) {
        pitch += name[0] == '#' ? 1 : -1;
        name.remove_prefix(1);
    }
    rest = name;
    return (pitch + 12) % 12;
}

} // namespace

std::optional<int> NoteNames::midi(std::string_view name) {
    std::string_view rest;
    const std::optional<int> pitch = pitchClass(name, rest);
    if (!pitch || rest.size() != 1 || rest[0] < '0' || rest[0] > '8') {
        return std::nullopt;
    }
    // Cb and B# belong to the octave of their letter, as written.
    int octaveShift = 0;
    if (name.substr(0, 2) == "Cb") {
        octaveShift = -12;
    } else if (name.substr(0, 2) == "B#") {
        octaveShift = 12;
    }
    return (rest[0] - '0' + 1) * 12 + *pitch + octaveShift;
}

float NoteNames::frequency(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

std::optional<Chord> NoteNames::chord(std::string_view name) {
    static const std::pair<std::string_view, std::vector<int>> kKinds[] = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},   {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}}, {"sus4", {0, 5, 7}},  {"5", {0, 7}},
    };
    std::string_view kind;
    const std::optional<int> root = pitchClass(name, kind);
    if (!root) {
        return std::nullopt;
    }
    for (const auto& [suffix, intervals] : kKinds) {
        if (suffix == kind) {
            return Chord{*root, intervals};
        }
    }
    return std::nullopt;
}

} // namespace ka::content
