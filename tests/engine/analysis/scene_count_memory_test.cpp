// Memory that grows with the number of scenes, measured through the allocation meter: a script
// of a million scenes must not need several times what the analysis and the export keep.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/script_analysis.h"
#include "tavrin/created_files.h"
#include "tests/engine/support/allocation_meter.h"

namespace tavrin {
namespace {

constexpr std::size_t kScenes = 20000;

// What the analysis keeps is the script's headings and rows, which view the text rather than
// holding copies of it; on the way it needs little more per heading, and no list or key per
// group.
TEST(SceneCountMemory, AnalysisNeedsLittleBeyondWhatItKeeps) {
  ScriptText script;
  for (std::size_t n = 1; n <= kScenes; ++n) {
    const std::string number = std::to_string(n) + (n % 7 == 0 ? "A" : "");
    script.text += number + " INT. HOSPITAL CORRIDOR - DAY " + number + "\nAction.\n";
  }
  HeadingAnalysis analysis;
  std::size_t kept = 0;
  const std::size_t peak = test::peak_allocation_of([&] {
    const std::size_t before = test::allocation_in_use();
    analysis = analyze_headings(script);
    kept = test::allocation_in_use() - before;
  });
  EXPECT_EQ(analysis.headings.size(), kScenes);
  EXPECT_LE(peak, kept + 24 * kScenes);
  EXPECT_LE(kept, 160 * kScenes);
}

// The files of an export are kept in a few dozen bytes each, however long the script's name.
TEST(SceneCountMemory, CreatedFilesTakeFewBytesEach) {
  const std::string start = "The Long Harbour - Shooting Script (Blue Revisions) SC";
  const std::size_t peak = test::peak_allocation_of([&] {
    CreatedFiles files(start);
    for (std::size_t n = 1; n <= kScenes; ++n) {
      const std::string number = std::to_string(n);
      const std::vector<std::string_view> numbers = {number};
      files.push_back("/Users/editor/Scripts/The Long Harbour (Tavrin)/" + std::to_string(n / 10),
                      start + number + ".txt", "", numbers);
    }
  });
  EXPECT_LE(peak, 64 * kScenes);
}

}  // namespace
}  // namespace tavrin
