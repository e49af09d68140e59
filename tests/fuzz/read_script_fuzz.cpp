// Reads the input as a script file. The first byte chooses the file name's extension, so that the
// formats told from the name are reached too; the rest is the file's content.

#include <algorithm>
#include <array>
#include <string>

#include "engine/analysis.h"
#include "engine/unicode_text.h"
#include "tests/fuzz/fuzz_target.h"

namespace tavrin {
namespace {

constexpr std::array<const char*, 4> kScriptNames = {"script.txt", "script.fountain", "script.pdf",
                                                     "script.fdx"};

}  // namespace
}  // namespace tavrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrin;
  const fuzz::Input input = fuzz::split_input(data, size);
  const auto script = fuzz::scratch_folder() / kScriptNames[input.choice % kScriptNames.size()];
  test::write_file(script, input.rest);
  fuzz::run_allowing_reported_failures([&] {
    const ScriptText read = read_script(script);
    const std::string& text = read.text;
    fuzz::require(text.find('\r') == std::string::npos, "a script reads with LF line ends only");
    fuzz::require(!unicode::find_invalid_utf8(text), "a script reads as valid UTF-8");
    fuzz::require(text.find('\0') == std::string::npos, "a script reads without NUL");
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const MarkedHeading& heading : read.marked_headings) {
      fuzz::require(heading.line < lines, "a marked heading is a line of the text");
      fuzz::require(heading.scene_number.find_first_of("\r\n") == std::string::npos &&
                        !unicode::find_invalid_utf8(heading.scene_number),
                    "a marked scene number is one line of valid UTF-8");
    }
  });
  return 0;
}
