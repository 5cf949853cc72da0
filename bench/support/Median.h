#pragma once

// The median of a benchmark's rounds: one slow round on a busy machine
// moves it little.

#include <algorithm>
#include <vector>

namespace sorviken::bench {

inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace sorviken::bench
