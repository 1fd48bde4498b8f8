#pragma once
// Figures the benchmarks print beside the library's mean: per-frame percentiles of a timed run.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

/// The value below which a share `q` (0..1) of `v` lies, by the nearest rank; 0 for no values.
inline double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

} // namespace bench
