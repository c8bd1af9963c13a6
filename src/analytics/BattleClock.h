#pragma once

#include <cstdint>

namespace ka {

// The clock of the battle being played, as the analytics reports read it: the match manager
// implements it, and sits above the analytics, which therefore only know this side of it.
class BattleClock {
public:
    // The battle clock of the loaded scenes (an active one), or null when no scene has a match.
    static BattleClock* Current();

    // Whole seconds of wall-clock time since the battle started; 0 before it.
    virtual std::int32_t BattleTime() const = 0;

protected:
    ~BattleClock() = default;
};

} // namespace ka
