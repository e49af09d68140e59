#pragma once

// The middle of a benchmark's measures, which one slow run under a passing load does not move.

#include <algorithm>
#include <vector>

namespace tavrin::bench {

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace tavrin::bench
