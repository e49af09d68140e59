// Analyses the input as the text of a script, and cuts it as the export does: the cut and the
// scene list agree.

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "engine/analysis/scene_parts.h"
#include "engine/analysis/script_analysis.h"
#include "engine/script/scene_number.h"
#include "tests/fuzz/fuzz_target.h"

// Turns the fuzzer's bytes into a script, analyses its headings and checks two properties of the
// result: the order of the rows, and that cutting the text at the same headings yields the same
// scene keys as the rows. The checks run inside the wrapper that allows reported failures, and the
// return value is 0 whatever the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrin;
  const ScriptText script{std::string(reinterpret_cast<const char*>(data), size), {}};
  fuzz::run_allowing_reported_failures([&] {
    const HeadingAnalysis found = analyze_headings(script);
    const ScriptAnalysis& analysis = found.analysis;
    fuzz::require(std::is_sorted(analysis.rows.begin(), analysis.rows.end(),
                                 [](const AnalysisRow& a, const AnalysisRow& b) {
                                   return natural_less(a.scene_number, b.scene_number);
                                 }),
                  "the analysis rows stand in natural order");
    // Sets, so several parts that share a key match a single row.
    std::set<std::string> listed, cut;
    for (const AnalysisRow& row : analysis.rows) {
      listed.emplace(row.scene_number);
    }
    for (const ScenePart& part : cut_scene_parts(script.text, found.headings)) {
      // Brings the part's number to the form that rows are listed under; the raw numbers need not
      // compare equal.
      cut.emplace(row_key(part.scene_number, analysis.has_explicit_numbers));
    }
    fuzz::require(cut == listed,
                  "every listed row has a scene part and every scene part a listed row");
  });
  return 0;
}
