// Cuts sides and scene PDFs from the input as a PDF script: reads it with tavrin-pdf-reader,
// chooses some of its scene parts and copies their pages with the copier's own code, in this
// process. The whole input is the script, and its last byte, which follows the end of a PDF,
// also chooses: bit 0 puts the sides two pages to a sheet, bits 1 to 7 choose the parts (part i
// when bit 1 + i % 7 is set; every part when none is). Beside the sides, each chosen part gets a
// PDF of its own, as the export's PDFs beside the scene files. Each PDF copied must read again
// with as many pages as it was given.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/analysis/scene_parts.h"
#include "engine/analysis/script_analysis.h"
#include "engine/reading/pdf/pdf_reading.h"
#include "engine/sides/pdf/pdf_page_copier.h"
#include "engine/sides/pdf/pdf_sides.h"
#include "engine/sides/scene_pages.h"
#include "tests/fuzz/fuzz_target.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

// Reading within a budget shorter than the fuzzer's limit of a run, which covers two readings.
constexpr PdfBudget kReading{8s};

std::vector<const ScenePart*> chosen_parts(const std::vector<ScenePart>& parts, unsigned choice) {
  std::vector<const ScenePart*> chosen;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (choice == 0 || ((choice >> (i % 7)) & 1U) != 0) {
      chosen.push_back(&parts[i]);
    }
  }
  return chosen;
}

// The sides of the chosen parts, drawn over as call-sheet sides are (marks, a header, every
// line of the chosen parts highlighted, a stamp), and the PDF of each, but none without pages:
// the sides and the export ask for none.
std::vector<SidesPages> sides_and_part_pdfs(const ScriptText& text,
                                            const std::vector<const ScenePart*>& chosen,
                                            bool two_up) {
  std::vector<LineColumns> every_line;
  for (std::size_t line = 0; line < text.line_positions.size(); ++line) {
    every_line.push_back({line, 0, 60});
  }
  std::vector<SidesPages> sides{
      {sides_pages({text.text, text.line_positions, text.page_ink, text.grid}, {chosen}, every_line,
                   "DAY 1 - \u00e9t\u00e9 \u2014 \u674e"),
       two_up, "CONFIDENTIAL - Zo\u00eb"}};
  for (const ScenePart* part : chosen) {
    sides.push_back({chosen_pages(text.text, text.line_positions, {part}), false});
  }
  std::erase_if(sides, [](const SidesPages& pdf) { return pdf.pages.empty(); });
  return sides;
}

// A PDF copied reads again, unless it takes too long or too much memory, and has its pages.
void check_copy(const std::string& pdf, std::size_t pages, bool two_up) {
  try {
    const ScriptText copy = read_pdf_script(pdf, "copy.pdf", kReading);
    fuzz::require(copy.pdf_pages.size() == (two_up ? (pages + 1) / 2 : pages),
                  "a PDF of pages holds as many pages as it was given");
  } catch (const EngineError& failure) {
    const std::string reason = failure.reason();
    if (reason.find("took too long") == std::string::npos &&
        reason.find("of memory") == std::string::npos) {
      std::fprintf(stderr, "The copy: %s\n", failure.what());
    }
    fuzz::require(reason.find("took too long") != std::string::npos ||
                      reason.find("of memory") != std::string::npos,
                  "a PDF of pages reads again");
  }
}

}  // namespace
}  // namespace tavrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrin;
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const unsigned choice = size == 0 ? 0 : data[size - 1];
  fuzz::run_allowing_reported_failures([&] {
    const ScriptText text = read_pdf_script(script, "script.pdf", kReading);
    const HeadingAnalysis found = analyze_headings(text);
    const std::vector<ScenePart> parts = cut_scene_parts(text.text, found.headings);
    const bool two_up = (choice & 1U) != 0;
    const std::vector<PagesToCopy> copies = pages_to_copy(
        text.pdf_pages, sides_and_part_pdfs(text, chosen_parts(parts, choice >> 1), two_up),
        "script.pdf");
    std::size_t made = 0;
    try {
      copy_pdf_pages(script, copies, [&](std::string pdf) {
        fuzz::require(made < copies.size(), "no more PDFs than asked for");
        check_copy(pdf, copies[made].pages.size(), copies[made].two_up);
        ++made;
      });
    } catch (const PageCopyError&) {
      return;  // reported to the user as the script's failure
    }
    fuzz::require(made == copies.size(), "a PDF for each one asked for");
  });
  return 0;
}
