// Analyses the input as the text of a script.

#include <algorithm>
#include <string_view>

#include "engine/analysis.h"
#include "engine/scene_number.h"
#include "tests/fuzz/fuzz_target.h"

// Runs the analysis straight over the fuzzer's bytes, through a view that copies nothing, and
// checks that the rows come out sorted by their natural key.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrin;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::run_allowing_reported_failures([&] {
    const ScriptAnalysis analysis = analyze_text(text);
    // Fails when a row's key is less than that of the row before it; neighbours with equal keys
    // pass.
    fuzz::require(std::is_sorted(analysis.rows.begin(), analysis.rows.end(),
                                 [](const AnalysisRow& a, const AnalysisRow& b) {
                                   return natural_sort_key(a.scene_number) <
                                          natural_sort_key(b.scene_number);
                                 }),
                  "the analysis rows stand in natural order");
  });
  return 0;
}
