#pragma once

// Two ways of doing one job run by turns, for benchmarks that set a process against its anchor
// under a load that comes and goes: the order is swapped every other iteration, and the figures
// are the medians of both and their ratio.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/median.h"

namespace tavrin::bench {

// Each side adds its processor time to its argument and tells whether it ran as expected. The
// iteration's time is the first side's; the counters are named `first_name` and `second_name`
// (in milliseconds) and "ratio" (the first over the second).
template <typename First, typename Second>
void run_by_turns(benchmark::State& state, const First& first, const Second& second,
                  const std::string& first_name, const std::string& second_name) {
  std::vector<double> firsts, seconds;
  for (auto _ : state) {
    double one = 0, other = 0;
    const bool ran =
        firsts.size() % 2 == 0 ? first(one) && second(other) : second(other) && first(one);
    if (!ran) {
      state.SkipWithError("a process failed");
      break;
    }
    firsts.push_back(one);
    seconds.push_back(other);
    state.SetIterationTime(one);
  }
  state.counters[first_name] = median(firsts) * 1e3;
  state.counters[second_name] = median(seconds) * 1e3;
  state.counters["ratio"] = median(seconds) > 0 ? median(firsts) / median(seconds) : 0;
}

}  // namespace tavrin::bench
