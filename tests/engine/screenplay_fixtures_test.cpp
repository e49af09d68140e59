// Screenplays as different screenwriting programs write them, read, listed and exported from end
// to end: every heading that the writer meant is found, and every word from the first heading on
// lands in exactly one scene file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis.h"
#include "engine/scene_export.h"
#include "engine/script_text.h"
#include "engine/unicode_text.h"
#include "tests/support/test_files.h"
#include "tests/support/text_pdf.h"
#include "tests/support/words.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

const fs::path kScreenplays = fs::path(TAVRIN_ENGINE_FIXTURES_DIR) / "screenplays";

enum class Source {
  file,         // the fixture itself
  cairo_pages,  // the fixture's printed pages (NAME.pages), drawn as a PDF with cairo
};

struct FixtureCase {
  const char* name;
  std::string fixture;   // in the screenplays folder
  std::string headings;  // the headings the writer meant, in script order: "{number}\t{line}"
  Source source = Source::file;
  bool marked = false;  // whether the format marks its headings itself
};

std::ostream& operator<<(std::ostream& out, const FixtureCase& param) {
  return out << param.name;
}

struct Heading {
  std::string scene_number;  // in auto-numbering the running number
  std::string line;          // with runs of white space as one blank
};

// The line without white space at its ends and with each run of it inside as one blank, as
// headings are compared across formats.
std::string normalized(std::string_view line) {
  std::string out;
  for (const std::string& word : test::words_of(line)) {
    out += out.empty() ? "" : " ";
    out += word;
  }
  return out;
}

std::vector<Heading> headings_of(const std::string& file) {
  std::vector<Heading> headings;
  std::istringstream in(test::read_file(kScreenplays / file));
  for (std::string line; std::getline(in, line);) {
    const std::size_t tab = line.find('\t');
    headings.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  return headings;
}

// A scene file begins with empty lines, then the heading of its first part.
std::string_view first_line(std::string_view text) {
  const std::size_t begin = std::min(text.find_first_not_of('\n'), text.size());
  return *Lines(text.substr(begin)).begin();
}

std::vector<std::string> sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

class ScreenplayFixtureTest : public testing::TestWithParam<FixtureCase> {
 protected:
  ScreenplayFixtureTest() {
    const FixtureCase& fixture = GetParam();
    if (fixture.source == Source::cairo_pages) {
      script_ = folder_.path() / (fs::path(fixture.fixture).stem().string() + ".pdf");
      test::write_file(script_, samples::text_pdf(samples::printed_pages(
                                    test::read_file(kScreenplays / fixture.fixture))));
    } else {
      script_ = folder_.path() / fixture.fixture;
      fs::copy_file(kScreenplays / fixture.fixture, script_);
    }
  }

  std::vector<std::string> expected_numbers() const {
    std::vector<std::string> numbers;
    for (const Heading& heading : headings_) {
      numbers.push_back(heading.scene_number);
    }
    return sorted(numbers);
  }

  std::vector<std::string> expected_lines() const {
    std::vector<std::string> lines;
    for (const Heading& heading : headings_) {
      lines.push_back(heading.line);
    }
    return sorted(lines);
  }

  test::TemporaryFolder folder_;
  fs::path script_;
  std::vector<Heading> headings_ = headings_of(GetParam().headings);
};

TEST_P(ScreenplayFixtureTest, FormatMarksEveryHeading) {
  const ScriptText script = read_script(script_);
  const std::vector<std::string_view> lines(Lines(script.text).begin(), Lines(script.text).end());
  std::vector<Heading> marked;
  for (const MarkedHeading& heading : script.marked_headings) {
    ASSERT_LT(heading.line, lines.size());
    marked.push_back({heading.scene_number, normalized(lines[heading.line])});
  }
  ASSERT_EQ(marked.size(), GetParam().marked ? headings_.size() : 0);
  for (std::size_t i = 0; i < marked.size(); ++i) {
    EXPECT_EQ(marked[i].line, headings_[i].line);
    const bool numbered = headings_[i].line.starts_with(headings_[i].scene_number + " ");
    EXPECT_EQ(marked[i].scene_number, numbered ? headings_[i].scene_number : "") << marked[i].line;
  }
}

// The scene numbers of the list, each part of a row counted.
TEST_P(ScreenplayFixtureTest, ListShowsEveryHeading) {
  const ScriptAnalysis analysis = analyze_file(script_);
  std::vector<std::string> numbers;
  for (const AnalysisRow& row : analysis.rows) {
    if (row.parts.empty()) {
      numbers.push_back(row.scene_number);
      continue;
    }
    std::istringstream parts(row.parts);
    for (std::string part; std::getline(parts >> std::ws, part, ',');) {
      numbers.push_back(part);
    }
  }
  EXPECT_EQ(sorted(numbers), expected_numbers());
}

// Exported without bundles, folders or leaving out omitted scenes, each heading begins a file of
// its own; the files together hold the words of the script from its first heading on, each once.
TEST_P(ScreenplayFixtureTest, EveryWordLandsInExactlyOneSceneFile) {
  ExportOptions everything;
  everything.ignore_omitted = everything.bundle_multipart = everything.bundle_lettered =
      everything.group_folders = false;
  const ExportSummary summary =
      split_script_by_scene(script_, analyze_file(script_).has_explicit_numbers, everything);
  std::vector<std::string> numbers, first_lines, file_words;
  for (const CreatedFile& file : summary.created_files) {
    numbers.insert(numbers.end(), file.scene_numbers.begin(), file.scene_numbers.end());
    const std::string text = test::read_file(file.path);
    first_lines.push_back(normalized(first_line(text)));
    const std::vector<std::string> words = test::words_of(text);
    file_words.insert(file_words.end(), words.begin(), words.end());
  }
  EXPECT_EQ(sorted(numbers), expected_numbers());
  EXPECT_EQ(sorted(first_lines), expected_lines());

  const std::string text = read_script(script_).text;
  std::size_t first_heading = 0;
  for (const std::string_view line : Lines(text)) {
    if (normalized(line) == headings_.front().line) {
      break;
    }
    first_heading += line.size() + 1;
  }
  ASSERT_LT(first_heading, text.size());
  EXPECT_EQ(sorted(file_words),
            sorted(test::words_of(std::string_view(text).substr(first_heading))));
}

INSTANTIATE_TEST_SUITE_P(
    Screenplays, ScreenplayFixtureTest,
    testing::Values(
        // Final Draft 12: numbered, title page, scene properties, dual dialogue, revisions, an
        // empty heading at the end.
        FixtureCase{"FinalDraftNumbered", "night_ferry.fdx", "night_ferry.fdx.headings",
                    Source::file, true},
        // Final Draft 12 paginated on its default page, with the scene properties that it
        // computed, and the same pages printed, set by groff and drawn by cairo.
        FixtureCase{"FinalDraftPaginated", "lantern_bay.fdx", "lantern_bay.headings", Source::file,
                    true},
        FixtureCase{"PdfGroffFinalDraftPages", "lantern_bay.groff.pdf", "lantern_bay.headings"},
        FixtureCase{"PdfCairoFinalDraftPages", "lantern_bay.pages", "lantern_bay.headings",
                    Source::cairo_pages},
        // Final Draft 8: unnumbered, headings without type words.
        FixtureCase{"FinalDraftUnnumbered", "glass_orchard.fdx", "glass_orchard.fdx.headings",
                    Source::file, true},
        // Highland: numbers in the file, forced headings, boneyard, notes, sections, synopses.
        FixtureCase{"FountainNumbered", "tidewater.fountain", "tidewater.fountain.headings",
                    Source::file, true},
        // Beat and Slugline: unnumbered, forced and lower-case headings.
        FixtureCase{"FountainUnnumbered", "kettle_island.fountain",
                    "kettle_island.fountain.headings", Source::file, true},
        // A shooting script with revised pages, set by groff and drawn by cairo.
        FixtureCase{"PdfGroffNumbered", "salt_road.groff.pdf", "salt_road.pages.headings"},
        FixtureCase{"PdfCairoNumbered", "salt_road.pages", "salt_road.pages.headings",
                    Source::cairo_pages},
        // A draft without scene numbers, set by groff and drawn by cairo.
        FixtureCase{"PdfGroffUnnumbered", "quiet_mile.groff.pdf", "quiet_mile.pages.headings"},
        FixtureCase{"PdfCairoUnnumbered", "quiet_mile.pages", "quiet_mile.pages.headings",
                    Source::cairo_pages}),
    [](const testing::TestParamInfo<FixtureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavrin
