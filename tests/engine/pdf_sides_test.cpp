// Sides and per-scene PDFs, read back as a reader sees them: which pages they hold, which words
// lie under a strike mark, whether the text still extracts, and whether qpdf finds them sound.
#include "engine/pdf_sides.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/engine_error.h"
#include "engine/readers/pdf_reading.h"
#include "engine/scene_export.h"
#include "engine/scene_pages.h"
#include "engine/sides_export.h"
#include "tests/support/engine_failures.h"
#include "tests/support/printed_pdf.h"
#include "tests/support/screenplay.h"
#include "tests/support/tagged_screenplay.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using test::SeenWord;

// Scene 1 opens the script's first page; 2 runs from its middle over three pages; 3 starts at the
// foot of the third and ends on the fourth, which 4 and the start of 5 share; 6 ends the script
// mid-page.
const std::vector<std::size_t> kSceneLines = {12, 130, 8, 8, 40, 10};

// The members are set in the order they are declared and each reads those above it: the text comes
// from the PDF bytes, the parts from the text, the seen words from the bytes again. Moving pdf or
// text down would let a member read one that is not yet set.
struct Script {
  std::string pdf = samples::screenplay_as_pdf(samples::tagged_screenplay(kSceneLines));
  ScriptText text = read_pdf_script(pdf, "Sides.pdf");
  std::vector<ScenePart> parts = cut_scene_parts(text, true);
  std::vector<std::vector<test::SeenWord>> seen = test::seen_pages(pdf);

  // Gives pointers into parts, in script order whatever the order of the set, so they hold only
  // while this Script lives and parts is unchanged.
  std::vector<const ScenePart*> parts_of(const std::set<std::string>& scenes) const {
    std::vector<const ScenePart*> chosen;
    for (const ScenePart& part : parts) {
      if (scenes.contains(part.scene_number)) {
        chosen.push_back(&part);
      }
    }
    return chosen;
  }
};

// Built on the first call and kept until the program ends, so the tests share one PDF and the
// pointers from parts_of stay good. It is const, so no test can change what the next one sees.
const Script& script() {
  static const Script sample;
  return sample;
}

using SeenPages = std::vector<std::vector<SeenWord>>;

// The pages of the script on which a word of the scenes stands.
std::vector<std::size_t> pages_holding(const SeenPages& pages,
                                       const std::set<std::string>& scenes) {
  // Page indices count from 0 and rise, as the pages in ChosenPage do, so the two lists can be
  // compared as they stand.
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

// Drops the strike marks, so that a page of the sides equals the script's page when the words and
// their order agree.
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
      // A word that carries no scene's tag may be struck or not; neither is checked.
      if (!scene.empty()) {
        EXPECT_EQ(word.struck, !scenes.contains(scene))
            << word.text << " on page " << page + 1 << " of the sides";
      }
    }
  }
  // The loop above looks only at words that are present, so sides that lost words of a chosen
  // scene would pass it. Comparing the counts with the script's shows a missing or doubled word.
  // If a scene has no word at all, at() throws, which fails the test too.
  const std::map<std::string, std::size_t> script_counts = words_per_scene(script().seen);
  const std::map<std::string, std::size_t> counts = words_per_scene(pages);
  for (const std::string& scene : scenes) {
    EXPECT_EQ(counts.at(scene), script_counts.at(scene)) << "words of scene " << scene;
  }
}

// The PDF of the pages of the script, copied as sides are.
std::string sides_of(const std::string& pdf, const ScriptText& text,
                     const std::vector<ChosenPage>& pages, bool two_up) {
  // copy_sides takes a list of sides to make and gives a PDF for each; one is asked for here, so
  // front() is the whole result.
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
// GoogleTest prints a parameter with this operator when a test fails; without it the message would
// show the raw bytes of the struct.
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
  // Worked out from the words seen on the script's pages, not from line positions, so that it
  // checks chosen_pages by another way.
  const std::vector<std::size_t> expected_pages = pages_holding(original, scenes);
  std::vector<std::size_t> page_numbers;
  for (const ChosenPage& page : pages) {
    page_numbers.push_back(page.page);
  }
  EXPECT_EQ(page_numbers, expected_pages);

  const SeenPages seen = test::seen_pages(pdf);
  // Stops here when the counts differ, because the loop uses its index on expected_pages too.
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
  // An odd last page takes a sheet of its own: three pages need (3 + 1) / 2 = 2 sheets.
  EXPECT_EQ(sizes.size(), (pages.size() + 1) / 2);
  for (const test::PageSize& size : sizes) {
    // Sizes are in points, 72 to the inch: 792 by 612 is 11 by 8.5 inches, US Letter on its side.
    EXPECT_EQ(size.width, 792);
    EXPECT_EQ(size.height, 612);
  }
  expect_marked_by_scene(test::seen_pages(pdf), scenes);
  expect_sound(pdf);
}

// The cases differ in what shares a page with the chosen scenes. With 3 and 4 chosen, the start of
// 5 on the fourth page must be struck; with every scene chosen, no tagged word may be.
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

// The script with each page's content turned by -degrees and the page shown turned by +degrees,
// so that it reads upright as before: how some programs set a page that they print sideways.
std::string turned_pdf(int degrees) {
  test::TemporaryFolder folder("tavrin-turned");
  const fs::path upright = folder.path() / "upright.pdf", turned = folder.path() / "turned.pdf",
                 content = folder.path() / "content.pdf", shown = folder.path() / "shown.pdf";
  test::write_file(upright, script().pdf);
  const std::string angle = std::to_string(degrees);
  // The first step turns the pages, the second works that turn into their content, and the third
  // turns the pages back, so the two angles cancel for the reader. Joined by &&, the steps stop at
  // the first that fails and the command's status is then not 0.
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
  // The turned script must read as the same text, so that the scenes are cut alike and only the
  // positions of the lines can make the marks differ. The rest means nothing if this fails.
  ASSERT_EQ(text.text, script().text.text);
  const std::vector<ScenePart> parts = cut_scene_parts(text, true);
  // Indices count from 0, so 2 and 3 are scenes 3 and 4, which share a page with scene 5.
  const std::vector<const ScenePart*> chosen = {&parts.at(2), &parts.at(3)};
  const std::string sides =
      sides_of(pdf, text, chosen_pages(text.text, text.line_positions, chosen), false);
  expect_marked_by_scene(test::seen_pages(sides), {"3", "4"});
}

INSTANTIATE_TEST_SUITE_P(Degrees, TurnedPagesTest, testing::Values(90, 180, 270));

// Where a text's lines stand, by hand: a title page, then a page with the end of one scene, a
// blank line and the start of the next, whose last line runs onto a third page.
TEST(ChosenPagesTest, StrikesTheRunsOfLinesOfOtherScenes) {
  // Each position is a page counted from 0, then the top and bottom of the line. There is one for
  // each of the seven lines, the blank one included, which has no height (96 to 96).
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
  const std::vector<ScenePart> parts = cut_scene_parts(script, true);
  ASSERT_EQ(parts.size(), 2U);

  // Scene 1's lines at 72 to 84 and 84 to 96 join into one run, to which the blank line adds
  // nothing. The third page holds only scene 2, so it is copied without a strike.
  EXPECT_EQ(chosen_pages(script.text, script.line_positions, {&parts[1]}),
            (std::vector<ChosenPage>{{1, {{72, 96}}}, {2, {}}}));
  // Scene 2's lines on the shared page join into 108 to 132. The third page holds nothing of scene
  // 1 and is left out, and the title page is in neither result.
  EXPECT_EQ(chosen_pages(script.text, script.line_positions, {&parts[0]}),
            (std::vector<ChosenPage>{{1, {{108, 132}}}}));
}

// The reason leaves the script's name to the path, so that a message names the script once.
TEST(PdfSidesFailureTest, PagesThatCannotBeReadFailNamingTheScriptOnce) {
  try {
    // The page list is the sample's own and asks for its first page without strikes, so the
    // failure comes from the bytes, which have a PDF header and nothing behind it.
    copy_sides("%PDF-1.4\nnothing more", script().text.pdf_pages, {{{{0, {}}}, false}},
               "Broken.pdf");
    ADD_FAILURE() << "no failure";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.path(), "Broken.pdf");
    EXPECT_EQ(error.reason().find("Broken.pdf"), std::string::npos) << error.what();
  }
}

// GoogleTest makes a new fixture for each test, so each has a folder of its own and a listing of
// it shows just what that test wrote.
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
  // Scene 4 lies between the two but is not chosen: the name says 3-5, while the marks checked
  // below must strike 4.
  options.chosen_rows = {"3", "5"};
  const SidesSummary summary = write_sides(path, read_printed_script(path), true, options);
  EXPECT_EQ(summary.path, folder_.path() / "Pilot sides 3-5.pdf");
  EXPECT_EQ(summary.scene_numbers, (std::vector<std::string>{"3", "5"}));
  expect_marked_by_scene(test::seen_pages(test::read_file(summary.path)), {"3", "5"});
  // In scene numbers a slash becomes a hyphen and a dot an underscore. The script's own name loses
  // just its last extension, so the dot in "Pilot.v2" stays.
  EXPECT_EQ(sides_path("Scripts/Pilot.v2.pdf", "4pt1/2", "12.5"),
            fs::path("Scripts/Pilot.v2 sides 4pt1-2-12_5.pdf"));
}

// The scene numbers are listed as the script has them, slash included, unlike in the file name.
TEST(SidesContentsTest, CountsThePagesAndListsTheScenes) {
  const struct {
    SidesSummary summary;
    std::string contents;
  } cases[] = {
      {{"a.pdf", {"12"}, 1}, "1 page, scenes 12"},
      {{"a.pdf", {"12", "12A", "4pt1/2"}, 3}, "3 pages, scenes 12, 12A, 4pt1/2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sides_contents(c.summary), c.contents);
  }
}

TEST_F(SidesExportTest, RefusesScriptsWithoutPagesAndChoicesWithoutScenesWritingNothing) {
  const fs::path text = write_script("Pilot.txt", "1 INT. KITCHEN - DAY 1\nRain.\n");
  test::expect_failure_naming(
      text, [&] { write_sides(text, read_printed_script(text), true, {}); }, "is not a PDF");
  const fs::path pdf = write_script("Pilot.pdf", script().pdf);
  SidesOptions options;
  options.chosen_rows = {"99"};
  test::expect_failure_naming(
      pdf, [&] { write_sides(pdf, read_printed_script(pdf), true, options); },
      "holds none of the chosen scenes");
  // Checked after both refusals, so that it covers them together: only the two scripts are there.
  EXPECT_EQ(test::names_in(folder_.path()), (std::vector<std::string>{"Pilot.pdf", "Pilot.txt"}));
}

TEST_F(SidesExportTest, ExportWritesEachGroupsPagesBesideItsFile) {
  const fs::path path = write_script("Pilot.pdf", script().pdf);
  ExportOptions options;
  options.group_folders = false;
  options.pdf_files = true;
  const ExportSummary summary = split_script_by_scene(path, true, options);
  // One file for each scene, so the front scene number below is the only one that its PDF may
  // leave unmarked.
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
  // The text is the good sample and only the bytes are broken, so the script can be cut into
  // scenes and the failure comes from copying pages. The listing below shows that no text file was
  // written before it either.
  test::expect_failure_naming(
      path, [&] { split_script_text(path, script().text, true, options, broken); });
  EXPECT_EQ(test::names_in(folder_.path()), (std::vector<std::string>{"Pilot.pdf"}));
}

// Asking for PDFs of a text script is no failure here, unlike in write_sides: the text file is
// written and pdf_path stays empty.
TEST_F(SidesExportTest, ExportOfAnotherFormatWritesNoPdf) {
  const fs::path path = write_script("Pilot.txt", "1 INT. KITCHEN - DAY 1\nRain.\n");
  ExportOptions options;
  options.pdf_files = true;
  const ExportSummary summary = split_script_by_scene(path, true, options);
  ASSERT_EQ(summary.created_files.size(), 1U);
  EXPECT_TRUE(summary.created_files.front().pdf_path.empty());
  EXPECT_EQ(test::names_in(summary.output_folder / "1-10"),
            (std::vector<std::string>{"Pilot SC1.txt"}));
}

}  // namespace
}  // namespace tavrin
