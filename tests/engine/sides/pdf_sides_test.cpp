// Sides and per-scene PDFs, read back as a reader sees them: which pages they hold, which words
// lie under a strike mark, whether the text still extracts, and whether qpdf finds them sound.
#include "engine/sides/pdf/pdf_sides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analysis/scene_headings.h"
#include "engine/analysis/scene_parts.h"
#include "engine/export/scene_export.h"
#include "engine/reading/pdf/pdf_reading.h"
#include "engine/sides/scene_pages.h"
#include "engine/sides/sides_file.h"
#include "tavrin/chosen_scenes.h"
#include "tavrin/engine_error.h"
#include "tavrin/script_session.h"
#include "tests/support/engine_failures.h"
#include "tests/support/printed_pdf.h"
#include "tests/support/screenplay.h"
#include "tests/support/tagged_screenplay.h"
#include "tests/support/test_files.h"
#include "tests/support/text_pdf.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using test::SeenWord;

// Scene 1 opens the script's first page; 2 runs from its middle over three pages; 3 starts at the
// foot of the third and ends on the fourth, which 4 and the start of 5 share; 6 ends the script
// mid-page.
const std::vector<std::size_t> kSceneLines = {12, 130, 8, 8, 40, 10};

// The parts of a numbered script, cut as the session cuts it; they view its text.
std::vector<ScenePart> cut(const ScriptText& script) {
  return cut_scene_parts(script.text, find_scene_headings(script, true).headings);
}

struct Script {
  std::string pdf = samples::screenplay_as_pdf(samples::tagged_screenplay(kSceneLines));
  ScriptText text = read_pdf_script(pdf, "Sides.pdf");
  SceneHeadings headings = find_scene_headings(text, true);
  std::vector<ScenePart> parts = cut_scene_parts(text.text, headings.headings);
  std::vector<std::vector<test::SeenWord>> seen = test::seen_pages(pdf);

  std::vector<const ScenePart*> parts_of(const std::set<std::string>& scenes) const {
    std::vector<const ScenePart*> chosen;
    for (const ScenePart& part : parts) {
      if (scenes.contains(std::string(part.scene_number))) {
        chosen.push_back(&part);
      }
    }
    return chosen;
  }
};

const Script& script() {
  static const Script sample;
  return sample;
}

using SeenPages = std::vector<std::vector<SeenWord>>;

// The pages of the script on which a word of the scenes stands.
std::vector<std::size_t> pages_holding(const SeenPages& pages,
                                       const std::set<std::string>& scenes) {
  std::vector<std::size_t> holding;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    if (std::any_of(pages[page].begin(), pages[page].end(), [&](const SeenWord& word) {
          return scenes.contains(samples::tagged_scene(word.text));
        })) {
      holding.push_back(page);
    }
  }
  return holding;
}

std::vector<std::string> texts_of(const std::vector<SeenWord>& words) {
  std::vector<std::string> texts;
  for (const SeenWord& word : words) {
    texts.push_back(word.text);
  }
  return texts;
}

std::map<std::string, std::size_t> words_per_scene(const SeenPages& pages) {
  std::map<std::string, std::size_t> counts;
  for (const std::vector<SeenWord>& page : pages) {
    for (const SeenWord& word : page) {
      ++counts[samples::tagged_scene(word.text)];
    }
  }
  return counts;
}

// Every word of a chosen scene is there and unmarked, every word of another scene is marked.
void expect_marked_by_scene(const SeenPages& pages, const std::set<std::string>& scenes) {
  for (std::size_t page = 0; page < pages.size(); ++page) {
    for (const SeenWord& word : pages[page]) {
      const std::string scene = samples::tagged_scene(word.text);
      if (!scene.empty()) {
        EXPECT_EQ(word.struck, !scenes.contains(scene))
            << word.text << " on page " << page + 1 << " of the sides";
      }
    }
  }
  const std::map<std::string, std::size_t> script_counts = words_per_scene(script().seen);
  const std::map<std::string, std::size_t> counts = words_per_scene(pages);
  for (const std::string& scene : scenes) {
    EXPECT_EQ(counts.at(scene), script_counts.at(scene)) << "words of scene " << scene;
  }
}

// The PDF of the pages of the script, copied as sides are.
std::string sides_of(const std::string& pdf, const ScriptText& text,
                     const std::vector<ChosenPage>& pages, bool two_up) {
  return copy_sides(pdf, text.pdf_pages, {{pages, two_up}}, "Sides.pdf").front();
}

void expect_sound(const std::string& pdf) {
  test::TemporaryFolder folder("tavrin-sides");
  test::write_file(folder.path() / "sides.pdf", pdf);
  EXPECT_TRUE(test::passes_qpdf_check(folder.path() / "sides.pdf"));
}

struct SidesCase {
  const char* name;
  std::set<std::string> scenes;
};
std::ostream& operator<<(std::ostream& out, const SidesCase& param) {
  return out << param.name;
}

class PdfSidesTest : public testing::TestWithParam<SidesCase> {};

TEST_P(PdfSidesTest, CopiesThePagesOfTheScenesAndStrikesTheRest) {
  const std::set<std::string>& scenes = GetParam().scenes;
  const std::vector<ChosenPage> pages =
      chosen_pages(script().text.text, script().text.line_positions, script().parts_of(scenes));
  const std::string pdf = sides_of(script().pdf, script().text, pages, false);

  const SeenPages& original = script().seen;
  const std::vector<std::size_t> expected_pages = pages_holding(original, scenes);
  std::vector<std::size_t> page_numbers;
  for (const ChosenPage& page : pages) {
    page_numbers.push_back(page.page);
  }
  EXPECT_EQ(page_numbers, expected_pages);

  const SeenPages seen = test::seen_pages(pdf);
  ASSERT_EQ(seen.size(), expected_pages.size());
  for (std::size_t page = 0; page < seen.size(); ++page) {
    EXPECT_EQ(texts_of(seen[page]), texts_of(original[expected_pages[page]]))
        << "page " << page + 1 << " is not a copy of the script's page "
        << expected_pages[page] + 1;
  }
  expect_marked_by_scene(seen, scenes);
  expect_sound(pdf);
}

TEST_P(PdfSidesTest, TwoUpPutsTwoPagesOnALandscapeSheet) {
  const std::set<std::string>& scenes = GetParam().scenes;
  const std::vector<ChosenPage> pages =
      chosen_pages(script().text.text, script().text.line_positions, script().parts_of(scenes));
  const std::string pdf = sides_of(script().pdf, script().text, pages, true);

  const std::vector<test::PageSize> sizes = test::page_sizes(pdf);
  EXPECT_EQ(sizes.size(), (pages.size() + 1) / 2);
  for (const test::PageSize& size : sizes) {
    EXPECT_EQ(size.width, 792);
    EXPECT_EQ(size.height, 612);
  }
  expect_marked_by_scene(test::seen_pages(pdf), scenes);
  expect_sound(pdf);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PdfSidesTest,
                         testing::Values(SidesCase{"SceneOverThreePages", {"2"}},
                                         SidesCase{"SceneAcrossAPageBreak", {"3"}},
                                         SidesCase{"SceneMidPage", {"4"}},
                                         SidesCase{"ScenesSharingAPage", {"3", "4"}},
                                         SidesCase{"ScenesApart", {"1", "5"}},
                                         SidesCase{"FirstAndLastScenes", {"1", "6"}},
                                         SidesCase{"EveryScene", {"1", "2", "3", "4", "5", "6"}}),
                         [](const testing::TestParamInfo<SidesCase>& info) {
                           return std::string(info.param.name);
                         });

bool is_drawn_over(const SeenWord& word) {
  return word.font.find("Helvetica") != std::string::npos;
}

std::vector<SeenWord> own_words(const std::vector<SeenWord>& words) {
  std::vector<SeenWord> own;
  std::copy_if(words.begin(), words.end(), std::back_inserter(own),
               [](const SeenWord& word) { return !is_drawn_over(word); });
  return own;
}

std::string without_blanks(std::string text) {
  std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  return text;
}

// The lines of a page's text that hold something, their runs of blanks made one.
std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::string squeezed;
    for (const char c : line) {
      const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
      if (!blank || (!squeezed.empty() && squeezed.back() != ' ')) {
        squeezed += blank ? ' ' : c;
      }
    }
    if (!squeezed.empty() && squeezed.back() == ' ') {
      squeezed.pop_back();
    }
    if (!squeezed.empty()) {
      lines.push_back(squeezed);
    }
  }
  return lines;
}

// Each line that a reader takes from the plain copy of the pages it takes from the drawn copy too,
// in the same order, whatever lines the drawing adds.
void expect_own_text_unchanged(const std::string& plain, const std::string& drawn) {
  const std::vector<std::string> plain_texts = test::page_texts(plain),
                                 drawn_texts = test::page_texts(drawn);
  ASSERT_EQ(plain_texts.size(), drawn_texts.size());
  for (std::size_t page = 0; page < plain_texts.size(); ++page) {
    const std::vector<std::string> own = text_lines(plain_texts[page]),
                                   all = text_lines(drawn_texts[page]);
    auto next = all.begin();
    for (const std::string& line : own) {
      next = std::find(next, all.end(), line);
      ASSERT_NE(next, all.end()) << "page " << page + 1 << " lost \"" << line << "\"";
      ++next;
    }
  }
}

// The zero-based line of the script's text where the part begins.
std::size_t first_line_of(const ScenePart& part) {
  const std::string& text = script().text.text;
  return static_cast<std::size_t>(std::count(text.data(), part.text.data(), '\n'));
}

// What is drawn over a page is text that a reader finds where it was drawn, and leaves the page's
// own text as it was, one page to a sheet or two.
TEST(PdfSidesDrawingTest, HeaderMarksHighlightsAndStampAreTextBesideThePagesOwn) {
  const std::set<std::string> scenes = {"3", "4"};
  const std::vector<const ScenePart*> parts = script().parts_of(scenes);
  std::vector<ChosenPage> pages =
      chosen_pages(script().text.text, script().text.line_positions, parts);
  ASSERT_EQ(pages.size(), 2U);
  const std::vector<SeenWord>& original = script().seen[pages[1].page];
  const auto picked = std::find_if(original.begin(), original.end(),
                                   [](const SeenWord& word) { return word.text == "MARA4"; });
  ASSERT_NE(picked, original.end());
  const std::vector<ChosenPage> plain_pages = pages;
  for (std::size_t index = 0; index < pages.size(); ++index) {
    pages[index].drawn.header =
        "DAY 12 - Tue 14 Jan  Scenes 3, 4  " + std::to_string(index + 1) + " of 2";
    pages[index].drawn.header_baseline = 24;
  }
  const LinePosition& heading = script().text.line_positions[first_line_of(*parts[1])];
  ASSERT_EQ(heading.page, pages[1].page);
  pages[1].drawn.marks = {{heading.top, true, "4"}, {heading.top - 24, false, "3pt1/2"}};
  pages[1].drawn.highlights = {{picked->left, picked->top, picked->right, picked->bottom}};
  const std::string stamp = "CONFIDENTIAL - Zoë Ng";

  for (const bool two_up : {false, true}) {
    SCOPED_TRACE(two_up ? "two up" : "one up");
    const std::string pdf =
        copy_sides(script().pdf, script().text.pdf_pages, {{pages, two_up, stamp}}, "Sides.pdf")
            .front();
    expect_sound(pdf);
    if (!two_up) {  // two pages side by side make lines of both, which a reader joins anew
      expect_own_text_unchanged(sides_of(script().pdf, script().text, plain_pages, false), pdf);
    }
    const SeenPages seen = test::seen_pages(pdf);
    std::string all_text;
    for (const std::string& text : test::page_texts(pdf)) {
      all_text += text;
    }
    for (const char* drawn :
         {"DAY 12 - Tue 14 Jan", "Scenes 3, 4", "1 of 2", "2 of 2", "START 4", "END 3pt1/2"}) {
      EXPECT_NE(all_text.find(drawn), std::string::npos) << drawn;
    }
    EXPECT_NE(without_blanks(all_text).find(without_blanks(stamp)), std::string::npos);
    for (const std::vector<SeenWord>& sheet : seen) {
      for (const SeenWord& word : sheet) {
        EXPECT_EQ(word.highlighted, word.text == "MARA4") << word.text;
      }
    }
    if (!two_up) {
      for (const SeenWord& word : seen[1]) {
        if (word.text == "START") {
          EXPECT_LT(word.bottom, heading.top);
          EXPECT_GT(word.top, heading.top - 10);
        } else if (word.text == "END") {
          EXPECT_GT(word.top, heading.top - 24);
          EXPECT_LT(word.bottom, heading.top - 14);
        } else if (word.text == "DAY" && is_drawn_over(word)) {
          EXPECT_LT(word.bottom, 26);
        }
      }
    }
  }
}

// The script with each page's content turned by -degrees and the page shown turned by +degrees,
// so that it reads upright as before: how some programs set a page that they print sideways.
std::string turned_pdf(int degrees) {
  test::TemporaryFolder folder("tavrin-turned");
  const fs::path upright = folder.path() / "upright.pdf", turned = folder.path() / "turned.pdf",
                 content = folder.path() / "content.pdf", shown = folder.path() / "shown.pdf";
  test::write_file(upright, script().pdf);
  const std::string angle = std::to_string(degrees);
  const std::string command =
      "qpdf '" + upright.string() + "' --rotate=-" + angle + " '" + turned.string() +
      "' && qpdf '" + turned.string() + "' --flatten-rotation '" + content.string() +
      "' && qpdf '" + content.string() + "' --rotate=+" + angle + " '" + shown.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return test::read_file(shown);
}

class TurnedPagesTest : public testing::TestWithParam<int> {};

TEST_P(TurnedPagesTest, MarksStandWhereTheLinesAreShown) {
  const std::string pdf = turned_pdf(GetParam());
  const ScriptText text = read_pdf_script(pdf, "Turned.pdf");
  ASSERT_EQ(text.text, script().text.text);
  const std::vector<ScenePart> parts = cut(text);
  const std::vector<const ScenePart*> chosen = {&parts.at(2), &parts.at(3)};
  const std::string sides =
      sides_of(pdf, text, chosen_pages(text.text, text.line_positions, chosen), false);
  expect_marked_by_scene(test::seen_pages(sides), {"3", "4"});
}

INSTANTIATE_TEST_SUITE_P(Degrees, TurnedPagesTest, testing::Values(90, 180, 270));

// Where a text's lines stand, by hand: a title page, then a page with the end of one scene, a
// blank line and the start of the next, whose last line runs onto a third page.
TEST(ChosenPagesTest, StrikesTheRunsOfLinesOfOtherScenes) {
  const ScriptText script{
      "TITLE\n1 INT. A 1\nend of one\n\n2 INT. B 2\nstart of two\nmore of two\n",
      {},
      {{0, 100, 112},
       {1, 72, 84},
       {1, 84, 96},
       {1, 96, 96},
       {1, 108, 120},
       {1, 120, 132},
       {2, 72, 84}}};
  const std::vector<ScenePart> parts = cut(script);
  ASSERT_EQ(parts.size(), 2U);

  EXPECT_EQ(chosen_pages(script.text, script.line_positions, {&parts[1]}),
            (std::vector<ChosenPage>{{1, {{72, 96}}}, {2, {}}}));
  EXPECT_EQ(chosen_pages(script.text, script.line_positions, {&parts[0]}),
            (std::vector<ChosenPage>{{1, {{108, 132}}}}));
}

// The reason leaves the script's name to the path, so that a message names the script once.
TEST(PdfSidesFailureTest, PagesThatCannotBeReadFailNamingTheScriptOnce) {
  try {
    copy_sides("%PDF-1.4\nnothing more", script().text.pdf_pages, {{{{0, {}}}, false}},
               "Broken.pdf");
    ADD_FAILURE() << "no failure";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.path(), "Broken.pdf");
    EXPECT_EQ(error.reason().find("Broken.pdf"), std::string::npos) << error.what();
  }
}

class SidesExportTest : public testing::Test {
 protected:
  fs::path write_script(const std::string& name, const std::string& bytes) const {
    test::write_file(folder_.path() / name, bytes);
    return folder_.path() / name;
  }

  test::TemporaryFolder folder_{"tavrin-sides"};
};

TEST_F(SidesExportTest, NamesTheSidesAfterTheScriptAndTheirFirstAndLastScenes) {
  const fs::path path = write_script("Pilot.pdf", script().pdf);
  SidesOptions options;
  options.chosen_rows = {"3", "5"};
  const SidesSummary summary = ScriptSession(path).write_sides(options);
  EXPECT_EQ(summary.path, folder_.path() / "Pilot sides 3-5.pdf");
  EXPECT_EQ(summary.scene_numbers, (std::vector<std::string>{"3", "5"}));
  expect_marked_by_scene(test::seen_pages(test::read_file(summary.path)), {"3", "5"});
  EXPECT_EQ(sides_path("Scripts/Pilot.v2.pdf", "4pt1/2", "12.5"),
            fs::path("Scripts/Pilot.v2 sides 4pt1-2-12_5.pdf"));
}

// ---- What sides show for the call sheet: order, marks, header, stamps, a character's lines

// A page of sides: the script's page that it copies and the scenes left unmarked on it.
struct SidesPage {
  std::size_t page;
  std::set<std::string> scenes;
};

// The script's pages that hold the scenes, each with them.
std::vector<SidesPage> pages_with(const std::set<std::string>& scenes) {
  std::vector<SidesPage> pages;
  for (const std::size_t page : pages_holding(script().seen, scenes)) {
    pages.push_back({page, scenes});
  }
  return pages;
}

std::vector<SidesPage> joined(std::initializer_list<std::vector<SidesPage>> runs) {
  std::vector<SidesPage> pages;
  for (const std::vector<SidesPage>& run : runs) {
    pages.insert(pages.end(), run.begin(), run.end());
  }
  return pages;
}

struct OrderCase {
  const char* name;
  std::vector<std::string> rows;
  SidesOrder order;
  std::vector<SidesPage> pages;
};
std::ostream& operator<<(std::ostream& out, const OrderCase& param) {
  return out << param.name;
}

class SidesOrderTest : public testing::TestWithParam<OrderCase> {
 protected:
  test::TemporaryFolder folder_{"tavrin-sides-order"};
};

// Each page shows its script page with its own run's scenes unmarked, each scene's start and end
// marked where its heading and its last line stand, and a header naming the page's scenes and
// its place among all.
TEST_P(SidesOrderTest, LaysOutThePagesOfEachSceneAndMarksThem) {
  const OrderCase& c = GetParam();
  const fs::path path = folder_.path() / "Pilot.pdf";
  test::write_file(path, script().pdf);
  SidesOptions options;
  options.chosen_rows = c.rows;
  options.order = c.order;
  options.header = "DAY 3";
  const SidesSummary summary = ScriptSession(path).write_sides(options);
  const std::string pdf = test::read_file(summary.path);
  expect_sound(pdf);
  const SeenPages seen = test::seen_pages(pdf);
  const std::vector<std::string> texts = test::page_texts(pdf);
  ASSERT_EQ(seen.size(), c.pages.size());
  EXPECT_EQ(summary.page_count, c.pages.size());
  std::map<std::string, int> starts, ends;
  for (std::size_t index = 0; index < seen.size(); ++index) {
    SCOPED_TRACE("page " + std::to_string(index + 1));
    const SidesPage& expected = c.pages[index];
    const std::vector<SeenWord> own = own_words(seen[index]);
    std::vector<std::string> own_texts = texts_of(own),
                             page_texts = texts_of(script().seen[expected.page]);
    std::sort(own_texts.begin(), own_texts.end());
    std::sort(page_texts.begin(), page_texts.end());
    EXPECT_EQ(own_texts, page_texts);
    std::vector<std::string> scenes_here;
    for (const SeenWord& word : own) {
      const std::string scene = samples::tagged_scene(word.text);
      if (!scene.empty()) {
        EXPECT_EQ(word.struck, !expected.scenes.contains(scene)) << word.text;
        if (!word.struck && (scenes_here.empty() || scenes_here.back() != scene)) {
          scenes_here.push_back(scene);
        }
      }
    }
    std::string header = "DAY 3    Scene" + std::string(scenes_here.size() == 1 ? " " : "s ");
    for (const std::string& scene : scenes_here) {
      header += (scene == scenes_here.front() ? "" : ", ") + scene;
    }
    header += "    " + std::to_string(index + 1) + " of " + std::to_string(seen.size());
    EXPECT_EQ(text_lines(texts[index]).front(), text_lines(header).front());
    // START n above the heading's line, END n below the scene's last line on the page.
    for (auto mark = seen[index].begin(); mark + 1 < seen[index].end(); ++mark) {
      const std::string& scene = (mark + 1)->text;
      if (!is_drawn_over(*mark) || (mark->text != "START" && mark->text != "END")) {
        continue;
      }
      double heading_top = 0, last_bottom = 0;
      for (const SeenWord& word : own) {
        if (word.text == "ROOM" + scene) {
          heading_top = word.top;
        }
        if (samples::tagged_scene(word.text) == scene) {
          last_bottom = std::max(last_bottom, word.bottom);
        }
      }
      if (mark->text == "START") {
        ++starts[scene];
        EXPECT_GT(heading_top, 0) << scene;
        EXPECT_LE(mark->bottom, heading_top + 1) << scene;
      } else {
        ++ends[scene];
        EXPECT_GE(mark->top, last_bottom - 1) << scene;
      }
    }
  }
  // Each scene starts and ends once in each run that shows it.
  std::map<std::string, int> runs;
  for (std::size_t index = 0; index < c.pages.size(); ++index) {
    if (index == 0 || c.pages[index].scenes != c.pages[index - 1].scenes) {
      for (const std::string& scene : c.pages[index].scenes) {
        ++runs[scene];
      }
    }
  }
  EXPECT_EQ(starts, runs);
  EXPECT_EQ(ends, runs);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SidesOrderTest,
    testing::Values(
        OrderCase{"ScriptOrder", {"5", "2"}, SidesOrder::script, pages_with({"2", "5"})},
        OrderCase{"GivenOrder",
                  {"5", "2"},
                  SidesOrder::given,
                  joined({pages_with({"5"}), pages_with({"2"})})},
        // 3 and 4 share a page: next to each other it shows once, apart with each.
        OrderCase{"SharedPageNextToEachOther",
                  {"3", "4", "1"},
                  SidesOrder::given,
                  joined({pages_with({"3", "4"}), pages_with({"1"})})},
        OrderCase{"SharedPageApart",
                  {"4", "1", "3"},
                  SidesOrder::given,
                  joined({pages_with({"4"}), pages_with({"1"}), pages_with({"3"})})}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(SidesExportTest, StampsOneSidesPerRecipientOrRefusesTheListWritingNothing) {
  const fs::path path = write_script("Pilot.pdf", script().pdf);
  const ScriptSession session(path);
  std::vector<SidesOptions> batch(2);
  batch[0].recipient = "Jane Doe";
  batch[1].recipient = "Sam O'Neil";
  for (SidesOptions& options : batch) {
    options.chosen_rows = {"3"};
    options.stamp = "CONFIDENTIAL";
    options.folder = folder_.path() / "Day 3";
  }
  const std::vector<std::string> before = test::names_in(folder_.path());
  for (const char* bad : {"Ann/Marketing", "..", "A very long name that goes on and on"}) {
    std::vector<SidesOptions> refused = batch;
    refused[1].recipient = bad;
    if (std::string_view(bad).starts_with("A very")) {
      refused[1].recipient = std::string(250, 'x');
    }
    test::expect_failure_naming(path, [&] { session.write_sides_batch(refused); });
    EXPECT_EQ(test::names_in(folder_.path()), before);
  }
  const std::vector<SidesSummary> summaries = session.write_sides_batch(batch);
  ASSERT_EQ(summaries.size(), 2U);
  EXPECT_EQ(summaries[0].path, folder_.path() / "Day 3" / "Pilot sides 3-3 - Jane Doe.pdf");
  EXPECT_EQ(summaries[1].path, folder_.path() / "Day 3" / "Pilot sides 3-3 - Sam O'Neil.pdf");
  for (const SidesSummary& summary : summaries) {
    std::string text;
    for (const std::string& page : test::page_texts(test::read_file(summary.path))) {
      text += page;
    }
    const std::string name = summary.path.stem().string().substr(17);
    EXPECT_NE(without_blanks(text).find(without_blanks("CONFIDENTIAL - " + name)),
              std::string::npos)
        << name;
    expect_marked_by_scene(test::seen_pages(test::read_file(summary.path)), {"3"});
  }
  // Written again, they replace nothing.
  EXPECT_EQ(session.write_sides_batch(batch)[0].path,
            folder_.path() / "Day 3" / "Pilot sides 3-3 - Jane Doe (2).pdf");
}

// Actor's sides of a screenplay as Final Draft lays it out, printed by groff and drawn by cairo:
// the scenes where ANNA speaks, with her cues and speeches under a light colour, across a page
// break and in dual dialogue, and not ANN's, whose name is shorter, nor DENNIS's beside hers.
TEST_F(SidesExportTest, ActorsSidesHighlightExactlyTheCharactersLines) {
  const fs::path fixtures = fs::path(TAVRIN_ENGINE_FIXTURES_DIR) / "screenplays";
  const std::string pages = test::read_file(fixtures / "lantern_bay.pages");
  const struct {
    const char* word;
    bool highlighted;
  } words[] = {{"(breathless)", true}, {"selling", true},  {"dates.", true},    {"birthday,", true},
               {"Look", true},         {"Shut", false},    {"offering", false}, {"Mind", false},
               {"kettle", false},      {"Keepers", false}, {"Weather,", false}, {"mostly.", false}};
  for (const std::string& pdf : {test::read_file(fixtures / "lantern_bay.groff.pdf"),
                                 samples::text_pdf(samples::printed_pages(pages))}) {
    const fs::path path = write_script("Lantern.pdf", pdf);
    const ScriptSession session(path);
    std::vector<std::string> speaks;
    for (const HeadingFacts& heading : session.facts().headings) {
      if (std::find(heading.facts.cast.begin(), heading.facts.cast.end(), "ANNA") !=
          heading.facts.cast.end()) {
        speaks.emplace_back(heading.scene_number);
      }
    }
    ASSERT_FALSE(speaks.empty());
    SidesOptions options;
    options.character = "Anna";
    options.output = folder_.path() / "anna.pdf";
    EXPECT_EQ(session.write_sides(options).scene_numbers, speaks);
    const std::string sides = test::read_file(options.output);
    expect_sound(sides);
    std::map<std::string, std::set<bool>> seen;
    for (const std::vector<SeenWord>& page : test::seen_pages(sides)) {
      for (const SeenWord& word : page) {
        seen[word.text].insert(word.highlighted);
      }
    }
    for (const auto& w : words) {
      EXPECT_EQ(seen[w.word], std::set<bool>{w.highlighted}) << w.word;
    }
    // With chosen scenes, only within them.
    options.chosen_rows = {"2"};
    EXPECT_EQ(session.write_sides(options).scene_numbers, std::vector<std::string>{"2"});
    options.chosen_rows.clear();
    options.character = "ANNE";
    test::expect_failure_naming(
        path, [&] { session.write_sides(options); }, "has no scene in which \"ANNE\" speaks");
  }
}

// A number with letters or a part is its scene alone; its plain number brings every part.
TEST_F(SidesExportTest, ExactNumbersTakeTheirPartAlone) {
  samples::Screenplay lettered = samples::tagged_screenplay({12, 40, 30, 20});
  for (samples::Paragraph& paragraph : lettered.body) {
    if (paragraph.scene_number == "3") {
      paragraph.scene_number = "2A";
    }
  }
  const fs::path path = write_script("Lettered.pdf", samples::screenplay_as_pdf(lettered));
  const ScriptSession session(path);
  const struct {
    const char* list;
    std::vector<std::string> scenes;
  } cases[] = {{"2A", {"2A"}}, {"2", {"2", "2A"}}, {"4,2A", {"2A", "4"}}};
  const ScriptFacts facts = session.facts();
  for (const auto& c : cases) {
    SidesOptions options;
    options.chosen_rows = session.choose(ChosenScenes(c.list));
    options.output = folder_.path() / "sides.pdf";
    const SidesSummary summary = session.write_sides(options);
    EXPECT_EQ(summary.scene_numbers, c.scenes) << c.list;
    int eighths = 0;
    for (const HeadingFacts& heading : facts.headings) {
      if (std::find(c.scenes.begin(), c.scenes.end(), heading.scene_number) != c.scenes.end()) {
        eighths += heading.facts.eighths;
      }
    }
    EXPECT_EQ(summary.eighths, eighths) << c.list;
    EXPECT_FALSE(summary.length.empty());
  }
}

TEST_F(SidesExportTest, RefusesScriptsWithoutPagesAndChoicesWithoutScenesWritingNothing) {
  const fs::path text = write_script("Pilot.txt", "1 INT. KITCHEN - DAY 1\nRain.\n");
  test::expect_failure_naming(
      text, [&] { ScriptSession(text).write_sides({}); }, "is not a PDF");
  const fs::path pdf = write_script("Pilot.pdf", script().pdf);
  SidesOptions options;
  options.chosen_rows = {"99"};
  test::expect_failure_naming(
      pdf, [&] { ScriptSession(pdf).write_sides(options); }, "holds none of the chosen scenes");
  EXPECT_EQ(test::names_in(folder_.path()), (std::vector<std::string>{"Pilot.pdf", "Pilot.txt"}));
}

// However the output names the script, the sides never replace it: refused, nothing written.
TEST_F(SidesExportTest, SidesNeverReplaceTheScript) {
  const fs::path path = write_script("Pilot.pdf", script().pdf);
  fs::create_symlink("Pilot.pdf", folder_.path() / "link.pdf");
  fs::create_hard_link(path, folder_.path() / "hard.pdf");
  const std::vector<std::string> names = test::names_in(folder_.path());
  for (const fs::path& output :
       {path, folder_.path() / "." / ".." / folder_.path().filename() / "Pilot.pdf",
        folder_.path() / "link.pdf", folder_.path() / "hard.pdf"}) {
    SCOPED_TRACE(output);
    SidesOptions options;
    options.output = output;
    EXPECT_EQ(test::failure_of([&] { ScriptSession(path).write_sides(options); }),
              quoted(output) + " would replace the script " + quoted(path) +
                  ": Tavrin never writes over the script it reads");
    EXPECT_EQ(test::read_file(path), script().pdf);
    EXPECT_EQ(test::names_in(folder_.path()), names);
    EXPECT_TRUE(fs::is_symlink(folder_.path() / "link.pdf"));
  }
}

TEST_F(SidesExportTest, ExportWritesEachGroupsPagesBesideItsFile) {
  const fs::path path = write_script("Pilot.pdf", script().pdf);
  ExportOptions options;
  options.group_folders = false;
  options.pdf_files = true;
  const ExportSummary summary = ScriptSession(path).export_scenes(options);
  ASSERT_EQ(summary.created_files.size(), kSceneLines.size());
  for (const CreatedFile& file : summary.created_files) {
    EXPECT_EQ(file.pdf_path, fs::path(file.path).replace_extension(".pdf"));
    expect_marked_by_scene(test::seen_pages(test::read_file(file.pdf_path)),
                           {file.scene_numbers.front()});
  }
}

TEST_F(SidesExportTest, ExportOfAScriptWhosePagesCannotBeReadWritesNothing) {
  const fs::path path = write_script("Pilot.pdf", script().pdf);
  ExportOptions options;
  options.pdf_files = true;
  const std::string broken = "%PDF-1.4\nnothing more";
  test::expect_failure_naming(path, [&] {
    export_scenes({path, script().text, broken},
                  SceneCut(script().text.text, script().headings.headings), true, options);
  });
  EXPECT_EQ(test::names_in(folder_.path()), (std::vector<std::string>{"Pilot.pdf"}));
}

// ---- Hostile files: each copy ends within its bounds, and marks the pages that the reader read

const fs::path kHostile = fs::path(TAVRIN_ENGINE_FIXTURES_DIR) / "hostile";

// The scene of a word of the hostile files' pages (make_pdfs.py): a scene number's own, or that
// of a word of one scene alone; nothing for the others.
std::string scene_of_word(const std::string& word) {
  static const std::map<std::string, std::string> scenes = {
      {"KITCHEN", "1"}, {"Kettle", "1"}, {"steams.", "1"}, {"HALL", "2"},   {"Hall", "2"},
      {"echoes.", "2"}, {"ATTIC", "3"},  {"Attic", "3"},   {"creaks.", "3"}};
  if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos) {
    return word;
  }
  const auto scene = scenes.find(word);
  return scene == scenes.end() ? "" : scene->second;
}

// The words of the chosen scenes stand unmarked, each at least once, and those of others marked.
void expect_words_marked(const SeenPages& pages, const std::vector<std::string>& scenes) {
  std::set<std::string> seen_scenes;
  for (const std::vector<SeenWord>& page : pages) {
    for (const SeenWord& word : page) {
      const std::string scene = scene_of_word(word.text);
      if (scene.empty() || is_drawn_over(word)) {  // the header's numbers are no scene's
        continue;
      }
      const bool chosen = std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
      EXPECT_EQ(word.struck, !chosen) << word.text;
      if (chosen) {
        seen_scenes.insert(scene);
      }
    }
  }
  EXPECT_EQ(seen_scenes, std::set<std::string>(scenes.begin(), scenes.end()));
}

struct HostileSidesCase {
  const char* name;
  const char* file;
  std::vector<std::string> scenes;
  std::size_t most_bytes;  // of the sides
  std::string failure;     // empty when the sides are written
};
std::ostream& operator<<(std::ostream& out, const HostileSidesCase& param) {
  return out << param.name;
}

class HostileSidesTest : public testing::TestWithParam<HostileSidesCase> {
 protected:
  test::TemporaryFolder folder_{"tavrin-hostile-sides"};
};

TEST_P(HostileSidesTest, CopiesWithinItsBoundsOrFailsWritingNothing) {
  const HostileSidesCase& c = GetParam();
  const fs::path script = folder_.path() / c.file;
  fs::copy_file(kHostile / c.file, script);
  SidesOptions options;
  options.chosen_rows = c.scenes;
  options.output = folder_.path() / "sides.pdf";
  if (!c.failure.empty()) {
    EXPECT_EQ(test::failure_of([&] { ScriptSession(script).write_sides(options); }),
              quoted(script) + " " + c.failure);
    EXPECT_EQ(test::names_in(folder_.path()), (std::vector<std::string>{c.file}));
    return;
  }
  ScriptSession(script).write_sides(options);
  const std::string sides = test::read_file(options.output);
  EXPECT_LE(sides.size(), c.most_bytes);
  expect_words_marked(test::seen_pages(sides), c.scenes);
  std::vector<std::string> files = {c.file, "sides.pdf"};
  std::sort(files.begin(), files.end());
  EXPECT_EQ(test::names_in(folder_.path()), files);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, HostileSidesTest,
    testing::Values(
        // qpdf copied a chain of 60,000 objects and walked 20,000 page tree nodes by recursion,
        // and made an object of each of 600,000 pages that name one page object.
        HostileSidesCase{"ChainedObjects",
                         "chained_objects.pdf",
                         {"2"},
                         0,
                         "could not be copied: page 1 uses more than 10000 objects; it may be "
                         "damaged"},
        HostileSidesCase{"DeepPageTree", "deep_page_tree.pdf", {"2"}, 4096, ""},
        HostileSidesCase{"ManyPages", "many_pages.pdf", {"1"}, 4096, ""},
        // qpdf wrote a gigabyte of metadata decoded, and decoded and compressed again four
        // gigabytes of a form that the page never draws.
        HostileSidesCase{"MetadataBomb", "metadata_bomb.pdf", {"1", "2"}, 4096, ""},
        HostileSidesCase{"UnusedFormBomb", "unused_form_bomb.pdf", {"2"}, 4096, ""},
        // A page of 40 that share one resource dictionary takes its own picture of 2 KB alone.
        HostileSidesCase{"SharedResources", "shared_resources.pdf", {"3"}, 6000, ""},
        // The reader takes a page that has pages below it as a page, qpdf took its first page.
        HostileSidesCase{"PageWithKids", "page_with_kids.pdf", {"1"}, 4096, ""},
        // The reader clips a crop box taller than the media box; qpdf did not.
        HostileSidesCase{"CropBeyondMedia", "crop_beyond_media.pdf", {"2"}, 4096, ""},
        // The copy keeps the font that only a form names, which draws with the page's resources.
        HostileSidesCase{"BorrowedResources", "borrowed_resources.pdf", {"2"}, 4096, ""},
        // The reader mends a content stream that qpdf finds none in: the copy would be blank.
        HostileSidesCase{"DamagedContent",
                         "damaged_content.pdf",
                         {"2"},
                         0,
                         "could not be copied: page 1 shows differently to the copier of pages "
                         "than to the reader; it may be damaged"}),
    [](const testing::TestParamInfo<HostileSidesCase>& info) {
      return std::string(info.param.name);
    });

// The copier takes each page as the reader showed it, and refuses a page that it finds shown
// otherwise rather than mark it where the reader did not measure.
TEST(PdfSidesDisagreementTest, RefusesAPageThatTheCopierFindsShownOtherwise) {
  const std::string pdf = test::read_file(kHostile / "crop_beyond_media.pdf");
  const ScriptText text = read_pdf_script(pdf, "Crop.pdf");
  ASSERT_EQ(text.pdf_pages.size(), 1U);
  const PdfPage read = text.pdf_pages.front();
  PdfPage moved = read, another_object = read, turned = read;
  moved.top -= 10;
  another_object.object = 5;  // the font
  turned.rotation = 90;
  // The same file with /Rotate 45 in place of its crop box, each byte where it was.
  std::string oblique_pdf = pdf;
  const std::string crop = "/CropBox [0 0 612 900]";
  oblique_pdf.replace(oblique_pdf.find(crop), crop.size(),
                      std::string("/Rotate 45").append(crop.size() - 10, ' '));
  PdfPage oblique = read;
  oblique.rotation = 45;
  const std::string shown_otherwise =
      "\"Crop.pdf\" could not be copied: page 1 shows differently to the copier of pages than to "
      "the reader; it may be damaged";
  const struct {
    const std::string& pdf;
    PdfPage page;
    std::size_t page_index;
    std::string failure;
  } cases[] = {
      {pdf, moved, 0, shown_otherwise},
      {pdf, another_object, 0, shown_otherwise},
      {pdf, turned, 0, shown_otherwise},
      {oblique_pdf, oblique, 0,
       "\"Crop.pdf\" could not be copied: page 1 is turned by 45 degrees, which is no quarter "
       "turn"},
      {pdf, read, 1, "\"Crop.pdf\" has no page 2"},
  };
  for (const auto& c : cases) {
    const std::vector<PdfPage> pages = {c.page};
    EXPECT_EQ(test::failure_of([&] {
                copy_sides(c.pdf, pages, {{{{c.page_index, {}}}, false}}, "Crop.pdf");
              }),
              c.failure);
  }
}

TEST_F(SidesExportTest, ExportOfAnotherFormatWritesNoPdf) {
  const fs::path path = write_script("Pilot.txt", "1 INT. KITCHEN - DAY 1\nRain.\n");
  ExportOptions options;
  options.pdf_files = true;
  const ExportSummary summary = ScriptSession(path).export_scenes(options);
  ASSERT_EQ(summary.created_files.size(), 1U);
  EXPECT_TRUE(summary.created_files.front().pdf_path.empty());
  EXPECT_EQ(test::names_in(summary.output_folder / "1-10"),
            (std::vector<std::string>{"Pilot SC1.txt"}));
}

}  // namespace
}  // namespace tavrin
