#pragma once

#include <cstdint>

namespace ka::kit {

// The kit's two currencies.
enum class MoneyType : std::int32_t {
    Gold = 0,
    Diamond = 1,
};

// The kit's currency totals.
struct Money {
    int Gold = 0;
    int Diamond = 0;

    bool operator==(const Money&) const = default;
};

} // namespace ka::kit
