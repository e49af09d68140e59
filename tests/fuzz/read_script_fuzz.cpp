// Reads the input as a script file. The first byte chooses the file name's extension among those
// of the script formats, in their table's order, so that the formats told from the name are
// reached too; the rest is the file's content.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/scene_facts.h"
#include "engine/analysis/script_analysis.h"
#include "engine/reading/script_format.h"
#include "engine/reading/script_reading.h"
#include "engine/script/script_text.h"
#include "engine/text/lines.h"
#include "engine/text/unicode_text.h"
#include "tests/fuzz/fuzz_target.h"

namespace tavrin {
namespace {

// The remainder keeps the index inside the table whatever the byte is, which needs a table with at
// least one entry. A pattern such as "*.pdf" loses its first character and gives "script.pdf", so
// the name carries just the extension that read_script sees.
std::filesystem::path script_named_for(unsigned choice) {
  const std::span<const ScriptFormatName> formats = script_formats();
  const std::string_view pattern = formats[choice % formats.size()].filter_pattern;
  return fuzz::scratch_folder() / ("script" + std::string(pattern.substr(1)));  // past the '*'
}

}  // namespace
}  // namespace tavrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrin;
  const fuzz::Input input = fuzz::split_input(data, size);
  const std::filesystem::path script = script_named_for(input.choice);
  // This stands outside the wrapper below, so a failure thrown while writing the input would reach
  // the fuzzer instead of ending the run quietly.
  test::write_file(script, input.rest);
  fuzz::run_allowing_reported_failures([&] {
    const ScriptFile file = read_script(script);
    const ScriptText& read = file.script;
    const std::string& text = read.text;
    fuzz::require(text.find('\r') == std::string::npos, "a script reads with LF line ends only");
    fuzz::require(!unicode::find_invalid_utf8(text), "a script reads as valid UTF-8");
    fuzz::require(text.find('\0') == std::string::npos, "a script reads without NUL");
    const std::vector<MarkedHeading>& marks = read.marked_headings;
    std::size_t next = 0, index = 0;
    for (const std::string_view line : Lines(text)) {
      if (next < marks.size() && marks[next].line == index) {
        fuzz::require(!unicode::trim(line).empty(), "a marked heading's line holds text");
        ++next;
      }
      ++index;
    }
    fuzz::require(next == marks.size(),
                  "marked headings stand on lines of the text, one each, in ascending order");
    for (const MarkedHeading& heading : marks) {
      fuzz::require(heading.scene_number.find_first_of("\r\n") == std::string::npos &&
                        !unicode::find_invalid_utf8(heading.scene_number),
                    "a marked scene number is one line of valid UTF-8");
    }
    // By now index is the number of lines. In a sorted list the last cue is the largest, so
    // comparing it alone bounds them all; two cues on the same line are allowed.
    fuzz::require(std::is_sorted(read.cue_lines.begin(), read.cue_lines.end()) &&
                      (read.cue_lines.empty() || read.cue_lines.back() < index),
                  "marked cues stand on lines of the text, in ascending order");
    const HeadingAnalysis analysis = analyze_headings(read);
    const std::vector<SceneHeading>& headings = analysis.headings;
    const std::vector<SceneFacts> facts = scene_facts(read, headings);
    fuzz::require(facts.size() == headings.size(), "every heading has its facts");
    for (const SceneFacts& scene : facts) {
      fuzz::require(scene.eighths >= 0 && !scene.page.empty() && !scene.pages.empty(),
                    "every scene has a length and a start page");
    }
  });
  return 0;
}
