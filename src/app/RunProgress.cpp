/*
 * Helpers for reporting on a long run: a console progress bar and a median.
 */
#include "app/RunProgress.h"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>

namespace app {

void drawProgress(std::ostream& err, int done, int total) {
    constexpr int kWidth = 30;
    // Integer division rounds down: 4 of 10 fills 12 of 30 cells. A total of 0 shows a full bar
    // instead of dividing by zero. `done` must lie within 0..total, since both cell counts are
    // cast to unsigned.
    const int filled = total == 0 ? kWidth : done * kWidth / total;
    err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(kWidth - filled), ' ') << "] " << done << "/" << total
        << std::flush;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

} // namespace app
