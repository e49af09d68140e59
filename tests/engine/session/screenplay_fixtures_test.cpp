// Screenplays as different screenwriting programs write them, read, listed and exported from end
// to end: every heading that the writer meant is found, and every word from the first heading on
// lands in exactly one scene file. Of a printed script, no page furniture lands in any, and each
// page tells its number and revision label as printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reading/script_reading.h"
#include "engine/script/script_text.h"
#include "engine/text/lines.h"
#include "engine/text/unicode_text.h"
#include "tavrin/script_session.h"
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
  // The texts of the page furniture, none of which may stand in a scene file.
  std::vector<std::string> furniture = {};
  // For a printed script, the facts of its pages (NAME.pages.facts: each page's number, revision
  // label and colour, tab-separated) and its pages (NAME.pages), whose margin holds the revision
  // asterisks.
  std::string facts = "";
  std::string pages = "";
};

// A printed script NAME.pages, as groff set it (NAME.groff.pdf) or drawn by cairo.
FixtureCase printed(const char* name, const std::string& stem, Source source,
                    std::vector<std::string> furniture) {
  return {name,
          stem + (source == Source::file ? ".groff.pdf" : ".pages"),
          stem + ".pages.headings",
          source,
          false,
          std::move(furniture),
          stem + ".pages.facts",
          stem + ".pages"};
}

std::ostream& operator<<(std::ostream& out, const FixtureCase& param) {
  return out << param.name;
}

std::string case_name(const testing::TestParamInfo<FixtureCase>& info) {
  return info.param.name;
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

  // Exported without bundles, folders or leaving out omitted scenes, so that each heading begins
  // a file of its own.
  ExportSummary export_every_part() const {
    ExportOptions everything;
    everything.ignore_omitted = everything.bundle_multipart = everything.bundle_lettered =
        everything.group_folders = false;
    return ScriptSession(script_).export_scenes(everything);
  }

  test::TemporaryFolder folder_;
  fs::path script_;
  std::vector<Heading> headings_ = headings_of(GetParam().headings);
};

TEST_P(ScreenplayFixtureTest, FormatMarksEveryHeading) {
  const ScriptFile file = read_script(script_);
  const ScriptText& script = file.script;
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
  const ScriptSession session(script_);
  std::vector<std::string> numbers;
  for (const AnalysisRow& row : session.rows()) {
    if (row.parts.empty()) {
      numbers.emplace_back(row.scene_number);
      continue;
    }
    std::istringstream parts{std::string(row.parts)};
    for (std::string part; std::getline(parts >> std::ws, part, ',');) {
      numbers.push_back(part);
    }
  }
  EXPECT_EQ(sorted(numbers), expected_numbers());
}

// Exported without bundles, folders or leaving out omitted scenes, each heading begins a file of
// its own; the files together hold the words of the script from its first heading on, each once.
TEST_P(ScreenplayFixtureTest, EveryWordLandsInExactlyOneSceneFile) {
  std::vector<std::string> numbers, first_lines, file_words;
  for (const CreatedFile& file : export_every_part().created_files) {
    numbers.insert(numbers.end(), file.scene_numbers.begin(), file.scene_numbers.end());
    const std::string text = test::read_file(file.path);
    first_lines.push_back(normalized(first_line(text)));
    const std::vector<std::string> words = test::words_of(text);
    file_words.insert(file_words.end(), words.begin(), words.end());
  }
  EXPECT_EQ(sorted(numbers), expected_numbers());
  EXPECT_EQ(sorted(first_lines), expected_lines());

  const std::string text = read_script(script_).script.text;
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

// "23." or "23A." alone on a line: a page number.
bool is_page_number(const std::vector<std::string>& words) {
  if (words.size() != 1 || !words.front().ends_with('.')) {
    return false;
  }
  const std::string_view word = std::string_view(words.front()).substr(0, words.front().size() - 1);
  const std::size_t letters = std::min(word.find_first_not_of("0123456789"), word.size());
  return letters > 0 && word.size() - letters <= 1;
}

// The printed scripts, PDFs of their pages.
class PrintedScreenplayTest : public ScreenplayFixtureTest {};

TEST_P(PrintedScreenplayTest, NoSceneFileHoldsFurniture) {
  for (const CreatedFile& file : export_every_part().created_files) {
    const std::string text = test::read_file(file.path);
    for (const std::string& furniture : GetParam().furniture) {
      EXPECT_EQ(text.find(furniture), std::string::npos)
          << file.path.filename() << " holds " << furniture;
    }
    for (const std::string_view line : Lines(text)) {
      EXPECT_FALSE(is_page_number(test::words_of(line))) << file.path.filename() << ": " << line;
    }
  }
}

std::vector<std::string> fields_of(std::string_view line) {
  std::vector<std::string> fields;
  for (std::size_t begin = 0;;) {
    const std::size_t tab = std::min(line.find('\t', begin), line.size());
    fields.emplace_back(line.substr(begin, tab - begin));
    if (tab == line.size()) {
      return fields;
    }
    begin = tab + 1;
  }
}

// The asterisks that the printed pages set in the right margin, from this column on.
constexpr std::size_t kMarginAsteriskColumn = 66;

std::size_t margin_asterisks(const std::string& pages) {
  std::size_t asterisks = 0;
  for (std::string_view row : Lines(pages)) {
    if (row.starts_with('\f')) {
      row.remove_prefix(1);
    }
    const std::string_view margin = row.substr(std::min(row.size(), kMarginAsteriskColumn));
    if (margin.find_first_not_of("* ") == std::string_view::npos) {
      asterisks += static_cast<std::size_t>(std::count(margin.begin(), margin.end(), '*'));
    }
  }
  return asterisks;
}

// Each page tells the number and the revision label that its program printed, and each revision
// asterisk in the margin marks a line.
TEST_P(PrintedScreenplayTest, PagesTellTheirFacts) {
  const ScriptText script = read_script(script_).script;
  std::vector<std::vector<std::string>> facts;
  for (const PageFacts& page : script.page_facts) {
    facts.push_back({page.label, page.revision_label, page.revision_colour});
  }
  const std::string expected = test::read_file(kScreenplays / GetParam().facts);
  std::vector<std::vector<std::string>> expected_facts;
  for (const std::string_view line :
       Lines(std::string_view(expected).substr(0, expected.size() - 1))) {
    expected_facts.push_back(fields_of(line));
  }
  EXPECT_EQ(facts, expected_facts);

  std::size_t marks = 0;
  for (const RevisionMark& mark : script.revision_marks) {
    marks += mark.asterisks;
  }
  EXPECT_EQ(marks, margin_asterisks(test::read_file(kScreenplays / GetParam().pages)));
}

// The furniture of the printed scripts, in the ways of their programs: the continuations of
// scenes and speeches across pages, and what else their programs print.
std::vector<std::string> furniture(std::vector<std::string> more) {
  more.insert(more.end(), {"CONTINUED", "(MORE)", "(CONT'D)"});
  return more;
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
                    "kettle_island.fountain.headings", Source::file, true}),
    case_name);

const std::vector<FixtureCase> kPrintedScreenplays = {
    // A shooting script with revised pages as Final Draft prints it, set by groff and drawn
    // by cairo.
    printed("PdfGroffNumbered", "salt_road", Source::file, furniture({"Blue Rev."})),
    printed("PdfCairoNumbered", "salt_road", Source::cairo_pages, furniture({"Blue Rev."})),
    // A draft without scene numbers, set by groff and drawn by cairo.
    printed("PdfGroffUnnumbered", "quiet_mile", Source::file, furniture({})),
    printed("PdfCairoUnnumbered", "quiet_mile", Source::cairo_pages, furniture({})),
    // Long shooting scripts (make-long-scripts) with revised pages, A-pages, lettered and
    // omitted scenes: as Fade In prints without a licence, its stamp on every page, and as
    // Movie Magic Screenwriter prints with a running header and a watermark footer.
    printed("PdfGroffFadeIn", "lantern_coast", Source::file,
            furniture({"Printed with", "Fade In", "Blue Revision", "Pink Revision"})),
    printed("PdfCairoFadeIn", "lantern_coast", Source::cairo_pages,
            furniture({"Printed with", "Fade In", "Blue Revision", "Pink Revision"})),
    printed("PdfGroffMovieMagic", "harrow_lane", Source::file,
            furniture({"SHOOTING SCRIPT", "Property", "BLUE REVISIONS", "PINK REVISIONS"})),
    printed("PdfCairoMovieMagic", "harrow_lane", Source::cairo_pages,
            furniture({"SHOOTING SCRIPT", "Property", "BLUE REVISIONS", "PINK REVISIONS"}))};

INSTANTIATE_TEST_SUITE_P(PrintedScreenplays, ScreenplayFixtureTest,
                         testing::ValuesIn(kPrintedScreenplays), case_name);
INSTANTIATE_TEST_SUITE_P(PrintedScreenplays, PrintedScreenplayTest,
                         testing::ValuesIn(kPrintedScreenplays), case_name);

}  // namespace
}  // namespace tavrin
