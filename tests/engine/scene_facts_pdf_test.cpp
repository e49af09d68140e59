// Lengths and cast measured on printed pages: PDFs whose every length is known by construction,
// the same pages drawn by two tools, and the pages of Final Draft files beside the lengths that
// the files state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/analysis/scene_facts.h"
#include "engine/readers/final_draft_script.h"
#include "engine/readers/pdf_reading.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"
#include "tests/support/text_pdf.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

const fs::path kScreenplays = fs::path(TAVRIN_ENGINE_FIXTURES_DIR) / "screenplays";

std::vector<SceneFacts> facts_of(const ScriptText& script) {
  return scene_facts(script, analyze_script_headings(script).headings);
}

std::vector<SceneFacts> pdf_facts(const std::string& pdf) {
  return facts_of(read_pdf_script(pdf, "Script.pdf"));
}

std::vector<int> eighths_of(const std::vector<SceneFacts>& facts) {
  std::vector<int> eighths;
  for (const SceneFacts& scene : facts) {
    eighths.push_back(scene.eighths);
  }
  return eighths;
}

// Lines of a page as text_pdf.h sets them: 54 lines of text from line 6 to line 59.
void action(samples::TextPage& page, int first, int last, const std::string& scene) {
  for (int line = first; line <= last; ++line) {
    page.push_back({15, static_cast<double>(line), "act" + scene + " act" + scene});
  }
}

void heading(samples::TextPage& page, int line, const std::string& scene) {
  page.push_back({10, static_cast<double>(line), scene});
  page.push_back({15, static_cast<double>(line), "INT. ROOM" + scene + " - DAY"});
  page.push_back({73, static_cast<double>(line), scene});
}

void page_number(samples::TextPage& page, int number) {
  page.push_back({72, 3, std::to_string(number) + "."});
}

// A title page, a scene of one page, two halves of a page, a scene across a page break with
// (CONTINUED) and CONTINUED: around it, and a last scene of half a page: every page of the script
// but the last holds eight eighths.
TEST(PrintedSceneFacts, PdfLengthsAreTheScenesSharesOfThePages) {
  std::vector<samples::TextPage> pages(6);
  pages[0].push_back({35, 20, "THE LONG WAY"});
  heading(pages[1], 6, "1");
  action(pages[1], 8, 59, "1");
  page_number(pages[2], 2);
  heading(pages[2], 6, "2");
  action(pages[2], 8, 31, "2");
  heading(pages[2], 33, "3");
  action(pages[2], 35, 59, "3");
  page_number(pages[3], 3);
  heading(pages[3], 6, "4");
  action(pages[3], 8, 59, "4");
  pages[3].push_back({64, 60, "(CONTINUED)"});
  page_number(pages[4], 4);
  pages[4].push_back({10, 6, "4"});
  pages[4].push_back({15, 6, "CONTINUED:"});
  pages[4].push_back({73, 6, "4"});
  action(pages[4], 8, 31, "4");
  heading(pages[4], 33, "5");
  action(pages[4], 35, 59, "5");
  page_number(pages[5], 5);
  heading(pages[5], 6, "6");
  action(pages[5], 8, 32, "6");

  const std::vector<SceneFacts> facts = pdf_facts(samples::text_pdf(pages));
  EXPECT_EQ(eighths_of(facts), (std::vector<int>{8, 4, 4, 12, 4, 4}));
  std::vector<std::string> start_pages;
  for (const SceneFacts& scene : facts) {
    start_pages.push_back(scene.page);
    EXPECT_FALSE(scene.estimated);
  }
  // The page index counted from 1, the title page included, until the reader gives labels.
  EXPECT_EQ(start_pages, (std::vector<std::string>{"2", "3", "3", "4", "5", "6"}));
  EXPECT_EQ(facts[3].pages, "1 4/8");
}

std::string fixture(const std::string& name) {
  return test::read_file(kScreenplays / name);
}

// Pages set by groff and the same pages drawn by cairo give the same facts.
TEST(PrintedSceneFacts, PdfsOfTwoToolsGiveTheSameFacts) {
  for (const std::string& name :
       std::vector<std::string>{"salt_road", "quiet_mile", "lantern_bay"}) {
    const std::vector<SceneFacts> groff = pdf_facts(fixture(name + ".groff.pdf"));
    EXPECT_GT(groff.size(), 5u) << name;
    EXPECT_EQ(pdf_facts(samples::text_pdf(samples::printed_pages(fixture(name + ".pages")))), groff)
        << name;
  }
}

// How close the lengths measured on a Final Draft file's printed pages come to those its scene
// properties state, scene by scene: "stated measured" pairs, and the count within 1/8.
struct Agreement {
  std::string pairs;
  std::size_t close = 0, scenes = 0;
};

Agreement agreement(const std::vector<SceneFacts>& stated,
                    const std::vector<SceneFacts>& measured) {
  Agreement result;
  for (std::size_t i = 0; i < stated.size() && i < measured.size(); ++i) {
    if (stated[i].eighths == 0) {
      continue;  // omitted
    }
    ++result.scenes;
    result.close += std::abs(stated[i].eighths - measured[i].eighths) <= 1 ? 1 : 0;
    result.pairs += stated[i].pages + " " + measured[i].pages + "; ";
  }
  return result;
}

// The pages of a Final Draft file, set as Final Draft sets its default page (54 lines, two blank
// lines before each heading, dual dialogue in two columns, no scene CONTINUEDs), measured by groff
// and by cairo, agree with its scene properties within 1/8 for at least 9 scenes in 10, and give
// each scene the cast of its Character paragraphs.
TEST(PrintedSceneFacts, PdfOfFinalDraftPagesAgreesWithItsSceneProperties) {
  const std::vector<SceneFacts> stated =
      facts_of(final_draft_script_text(fixture("lantern_bay.fdx"), "lantern_bay.fdx"));
  for (const std::string& pdf :
       {fixture("lantern_bay.groff.pdf"),
        samples::text_pdf(samples::printed_pages(fixture("lantern_bay.pages")))}) {
    const std::vector<SceneFacts> measured = pdf_facts(pdf);
    ASSERT_EQ(measured.size(), stated.size());
    const Agreement agree = agreement(stated, measured);
    EXPECT_GE(agree.close * 10, agree.scenes * 9) << agree.pairs;
    for (std::size_t i = 0; i < stated.size(); ++i) {
      EXPECT_EQ(measured[i].cast, stated[i].cast) << i;
      EXPECT_EQ(measured[i].set, stated[i].set) << i;
      EXPECT_EQ(measured[i].time_of_day, stated[i].time_of_day) << i;
    }
  }
}

// The sample feature printed with all its furniture: the cues found on its pages give the cast of
// every scene; its text form set on standard pages comes within 1/8 of the lengths measured on
// its pages for at least 19 scenes in 20; and the scenes' lengths sum to the pages they cover.
TEST(PrintedSceneFacts, PdfOfTheSampleFeatureGivesItsCastAndLengths) {
  for (const samples::Screenplay& screenplay :
       {samples::sample_feature(150), samples::sample_unnumbered(60)}) {
    const std::vector<SceneFacts> measured = pdf_facts(samples::screenplay_as_pdf(screenplay));
    const std::vector<SceneFacts> estimated =
        facts_of(ScriptText{samples::screenplay_as_text(screenplay), {}});
    ASSERT_EQ(measured.size(), estimated.size());
    const std::vector<std::vector<std::string>> speakers = samples::speakers_by_scene(screenplay);
    std::size_t close = 0;
    int all_but_last = 0;
    for (std::size_t i = 0; i < measured.size(); ++i) {
      EXPECT_EQ(measured[i].cast, speakers[i]) << i;
      close += std::abs(measured[i].eighths - estimated[i].eighths) <= 1 ? 1 : 0;
      all_but_last += i + 1 < measured.size() ? measured[i].eighths : 0;
    }
    EXPECT_GE(close * 20, measured.size() * 19);
    // From the first heading to the last, which stands somewhere on its page.
    const int pages = std::stoi(measured.back().page) - std::stoi(measured.front().page);
    EXPECT_GE(all_but_last, 8 * pages - 4);
    EXPECT_LE(all_but_last, 8 * (pages + 1) + 4);
  }
}

}  // namespace
}  // namespace tavrin
