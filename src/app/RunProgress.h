#pragma once

#include <iosfwd>
#include <vector>

namespace app {

// Redraws a one-line progress bar ("[####      ] 4/10") in place on a terminal's error stream.
void drawProgress(std::ostream& err, int done, int total);

// The median of `values` (the mean of the middle two for an even count); 0 when there are none.
double median(std::vector<double> values);

} // namespace app
