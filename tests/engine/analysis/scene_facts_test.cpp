// The breakdown of whole scripts: what a Final Draft file states of its scenes, what standard
// pages give for scripts that come without printed pages, what PDFs whose every length is known
// by construction measure, the same pages drawn by two tools, the pages of a Final Draft file
// beside the lengths that it states, and who speaks in every scene of one screenplay written in
// each format.
#include "engine/analysis/scene_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/analysis/script_analysis.h"
#include "engine/reading/final_draft_script.h"
#include "engine/reading/fountain_script.h"
#include "engine/reading/pdf/pdf_reading.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"
#include "tests/support/text_pdf.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

const fs::path kScreenplays = fs::path(TAVRIN_ENGINE_FIXTURES_DIR) / "screenplays";

std::vector<SceneFacts> facts_of(const ScriptText& script) {
  return scene_facts(script, analyze_headings(script).headings);
}

std::string fixture(const std::string& name) {
  return test::read_file(kScreenplays / name);
}

ScriptText final_draft(const std::string& name) {
  return final_draft_script_text(fixture(name), name);
}

// The file's lengths and pages as it gives them, an omitted scene 0 whatever it states and its
// page, which the file does not give, estimated; the lines of its Blue revision marked; CONTINUOUS
// and LATER at the time of the scene before, LATER after a montage at the time of the scene before
// that.
TEST(SceneFacts, FinalDraftStatesItsScenesLengthsAndPages) {
  const std::vector<SceneFacts> facts = facts_of(final_draft("night_ferry.fdx"));
  const std::vector<SceneFacts> expected = {
      {3, "3/8", "1", "FERRY TERMINAL", "NIGHT", false, {}, false},
      {5, "5/8", "1", "TICKET HALL", "NIGHT", true, {"INGRID", "CLERK"}, false},
      {1, "1/8", "2", "THE MARGUERITE", "NIGHT", false, {}, false},
      {10,
       "1 2/8",
       "2",
       "MARGUERITE - PASSENGER LOUNGE",
       "NIGHT",
       false,
       {"INGRID", "TOMAS"},
       false,
       {1, {"Blue"}}},
      {2, "2/8", "3", "MARGUERITE - OBSERVATION DECK", "NIGHT", false, {}, false},
      {0, "0", facts.at(5).page, "", "", false, {}, true},
      {4, "4/8", "3", "TOMAS'S CAMPER VAN - CAR DECK", "NIGHT", false, {"TOMAS"}, false},
      {3, "3/8", "4", "MONTAGE - THE CROSSING", "", false, {}, false},
      {6,
       "6/8",
       "4",
       "MARGUERITE - PASSENGER LOUNGE",
       "NIGHT",
       true,
       {"TOMAS", "INGRID"},
       false,
       {1, {"Blue"}}},
  };
  EXPECT_EQ(facts, expected);
}

// A row of the parts A3, 3 and 3A.
TEST(SceneFacts, RowSumsItsParts) {
  const std::vector<SceneFacts> facts = facts_of(final_draft("night_ferry.fdx"));
  const std::vector<const SceneFacts*> parts = {&facts[2], &facts[3], &facts[4]};
  const SceneFacts row = summed_facts(parts);
  EXPECT_EQ(row.eighths, 13);
  EXPECT_EQ(row.pages, "1 5/8");
  EXPECT_EQ(row.page, "2");
  EXPECT_EQ(row.set, "THE MARGUERITE");
  EXPECT_EQ(row.cast, (std::vector<std::string>{"INGRID", "TOMAS"}));
  EXPECT_FALSE(row.estimated);
  const std::vector<const SceneFacts*> one = {&facts[3]};
  EXPECT_EQ(summed_facts(one), facts[3]);
  const std::vector<const SceneFacts*> with_estimate = {&facts[4], &facts[5]};
  EXPECT_TRUE(summed_facts(with_estimate).estimated);
}

std::string lines(std::size_t count, const std::string& line = "Action.") {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += line + "\n";
  }
  return text;
}

std::string words(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += i == 0 ? "word" : " word";
  }
  return text;
}

struct StandardCase {
  const char* name;
  std::string text;
  std::vector<int> eighths;
  std::vector<std::string> pages;
};

// Plain-text scripts set on standard pages of 54 lines, their lengths and pages marked as
// estimated.
TEST(SceneFacts, ScriptsWithoutPrintedPagesAreSetOnStandardPages) {
  const std::string cue = std::string(20, ' ') + "MARA\n";
  const std::vector<StandardCase> cases = {
      {"PagesAndHalfPages",
       "TITLE\n\nINT. A - DAY\n" + lines(53) + "\nINT. B - DAY\n" + lines(24) +
           "\n\nINT. C - NIGHT\n" + lines(26) + "\nINT. D - NIGHT\nx\n",
       {8, 4, 4, 1},
       {"1", "2", "2", "3"}},
      // A heading that would stand on the last line of a page goes to the next.
      {"HeadingKeptWithItsScene",
       "INT. A - DAY\n" + lines(50) + "\nINT. B - DAY\n" + lines(4),
       {8, 1},
       {"1", "2"}},
      // A paragraph on one line is wrapped at its element's width: 300 words take 25 rows of
      // action, 210 take 30 rows of dialogue.
      {"ActionWrapped",
       "INT. A - DAY\n\n" + words(300) + "\n\nINT. B - DAY\nx\n",
       {4, 1},
       {"1", "1"}},
      {"DialogueWrapped",
       "INT. A - DAY\n\n" + cue + std::string(10, ' ') + words(210) + "\n\nINT. B - DAY\nx\n",
       {5, 1},
       {"1", "1"}},
      // A speech broken across pages takes a line for (MORE) and one for the repeated cue.
      {"SpeechAcrossPages",
       "INT. A - DAY\n" + lines(46) + "\n" + cue + lines(12, std::string(10, ' ') + "Words.") +
           "\nINT. B - DAY\nx\n",
       {10, 1},
       {"1", "2"}},
  };
  for (const StandardCase& c : cases) {
    const std::vector<SceneFacts> facts = facts_of(ScriptText{c.text, {}});
    std::vector<int> eighths;
    std::vector<std::string> pages;
    for (const SceneFacts& scene : facts) {
      eighths.push_back(scene.eighths);
      pages.push_back(scene.page);
      EXPECT_TRUE(scene.estimated) << c.name;
    }
    EXPECT_EQ(eighths, c.eighths) << c.name;
    EXPECT_EQ(pages, c.pages) << c.name;
  }
}

std::vector<std::vector<std::string>> casts_of(const std::vector<SceneFacts>& facts) {
  std::vector<std::vector<std::string>> casts;
  for (const SceneFacts& scene : facts) {
    casts.push_back(scene.cast);
  }
  return casts;
}

// Final Draft with dual dialogue, Fountain with its ^ and the plain text whose cues are found
// by their place give the model's cast of every scene.
TEST(SceneFacts, EveryFormatGivesTheSameCast) {
  for (const samples::Screenplay& screenplay :
       {samples::sample_feature(150), samples::sample_unnumbered(60)}) {
    const auto expected = samples::speakers_by_scene(screenplay);
    EXPECT_EQ(casts_of(facts_of(final_draft_script_text(
                  samples::screenplay_as_final_draft(screenplay), "Feature.fdx"))),
              expected);
    EXPECT_EQ(casts_of(facts_of(fountain_script_text(samples::screenplay_as_fountain(screenplay)))),
              expected);
    EXPECT_EQ(casts_of(facts_of(ScriptText{samples::screenplay_as_text(screenplay), {}})),
              expected);
  }
}

// The document without its scene properties.
std::string without_scene_properties(std::string document) {
  for (std::size_t at = document.find("<SceneProperties"); at != std::string::npos;
       at = document.find("<SceneProperties", at)) {
    document.erase(at, document.find("/>", at) + 2 - at);
  }
  return document;
}

// How close the lengths of one script's scenes come when told in two ways (stated, measured,
// estimated), omitted scenes left out: the pairs of lengths, and the count within 1/8.
struct Agreement {
  std::string pairs;
  std::size_t close = 0, scenes = 0;
};

Agreement agreement(const std::vector<SceneFacts>& one, const std::vector<SceneFacts>& other) {
  Agreement result;
  for (std::size_t i = 0; i < one.size() && i < other.size(); ++i) {
    if (one[i].eighths == 0) {
      continue;  // omitted
    }
    ++result.scenes;
    result.close += std::abs(one[i].eighths - other[i].eighths) <= 1 ? 1 : 0;
    result.pairs += one[i].pages + " " + other[i].pages + "; ";
  }
  return result;
}

// A Final Draft file without scene properties, set on standard pages, comes within 1/8 of the
// lengths that Final Draft stated for at least 9 scenes in 10, on the pages it stated.
TEST(SceneFacts, StandardPagesComeCloseToFinalDraftsOwn) {
  const std::string document = fixture("lantern_bay.fdx");
  const std::vector<SceneFacts> stated = facts_of(final_draft_script_text(document, "A.fdx"));
  const std::vector<SceneFacts> estimated =
      facts_of(final_draft_script_text(without_scene_properties(document), "A.fdx"));
  ASSERT_EQ(estimated.size(), stated.size());
  for (std::size_t i = 0; i < stated.size(); ++i) {
    EXPECT_TRUE(estimated[i].estimated);
    EXPECT_FALSE(stated[i].estimated);
    EXPECT_EQ(estimated[i].page, stated[i].page) << i;
  }
  const Agreement agree = agreement(stated, estimated);
  EXPECT_GE(agree.close * 10, agree.scenes * 9) << agree.pairs;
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

// A scene's heading on the line `first` and its action from two lines below it to `last`.
void scene(samples::TextPage& page, int first, int last, const std::string& scene) {
  page.push_back({10, static_cast<double>(first), scene});
  page.push_back({15, static_cast<double>(first), "INT. ROOM" + scene + " - DAY"});
  page.push_back({73, static_cast<double>(first), scene});
  action(page, first + 2, last, scene);
}

// A title page, a scene of one page, two halves of a page, a scene across a page break with
// (CONTINUED) and CONTINUED: around it, and a last scene of half a page: every page of the script
// but the last holds eight eighths.
TEST(SceneFacts, PdfLengthsAreTheScenesSharesOfThePages) {
  std::vector<samples::TextPage> pages(6);
  pages[0].push_back({35, 20, "THE LONG WAY"});
  for (int page = 2; page < 6; ++page) {
    pages[page].push_back({72, 3, std::to_string(page) + "."});
  }
  scene(pages[1], 6, 59, "1");
  scene(pages[2], 6, 31, "2");
  scene(pages[2], 33, 59, "3");
  scene(pages[3], 6, 59, "4");
  pages[3].push_back({64, 60, "(CONTINUED)"});
  pages[4].push_back({10, 6, "4"});
  pages[4].push_back({15, 6, "CONTINUED:"});
  pages[4].push_back({73, 6, "4"});
  action(pages[4], 8, 31, "4");
  scene(pages[4], 33, 59, "5");
  scene(pages[5], 6, 32, "6");

  const std::vector<SceneFacts> facts = pdf_facts(samples::text_pdf(pages));
  EXPECT_EQ(eighths_of(facts), (std::vector<int>{8, 4, 4, 12, 4, 4}));
  std::vector<std::string> start_pages;
  for (const SceneFacts& scene : facts) {
    start_pages.push_back(scene.page);
    EXPECT_FALSE(scene.estimated);
  }
  // The printed numbers; the first page, which prints none, is the page before page 2.
  EXPECT_EQ(start_pages, (std::vector<std::string>{"1", "2", "2", "3", "4", "5"}));
  EXPECT_EQ(facts[3].pages, "1 4/8");
}

// Pages set by groff and the same pages drawn by cairo give the same facts.
TEST(SceneFacts, PdfsOfTwoToolsGiveTheSameFacts) {
  for (const std::string& name :
       std::vector<std::string>{"salt_road", "quiet_mile", "lantern_bay"}) {
    const std::vector<SceneFacts> groff = pdf_facts(fixture(name + ".groff.pdf"));
    EXPECT_GT(groff.size(), 5u) << name;
    EXPECT_EQ(pdf_facts(samples::text_pdf(samples::printed_pages(fixture(name + ".pages")))), groff)
        << name;
  }
}

// The pages of a Final Draft file, set as Final Draft sets its default page (54 lines, two blank
// lines before each heading, dual dialogue in two columns, no scene CONTINUEDs), measured by groff
// and by cairo, agree with its scene properties within 1/8 for at least 9 scenes in 10, and give
// each scene the cast of its Character paragraphs.
TEST(SceneFacts, PdfOfFinalDraftPagesAgreesWithItsSceneProperties) {
  const std::vector<SceneFacts> stated = facts_of(final_draft("lantern_bay.fdx"));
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
TEST(SceneFacts, PdfOfTheSampleFeatureGivesItsCastAndLengths) {
  for (const samples::Screenplay& screenplay :
       {samples::sample_feature(150), samples::sample_unnumbered(60)}) {
    const std::vector<SceneFacts> measured = pdf_facts(samples::screenplay_as_pdf(screenplay));
    const std::vector<SceneFacts> estimated =
        facts_of(ScriptText{samples::screenplay_as_text(screenplay), {}});
    ASSERT_EQ(measured.size(), estimated.size());
    const std::vector<std::vector<std::string>> speakers = samples::speakers_by_scene(screenplay);
    int all_but_last = 0;
    for (std::size_t i = 0; i < measured.size(); ++i) {
      EXPECT_EQ(measured[i].cast, speakers[i]) << i;
      all_but_last += i + 1 < measured.size() ? measured[i].eighths : 0;
    }
    const Agreement agree = agreement(measured, estimated);
    EXPECT_GE(agree.close * 20, agree.scenes * 19) << agree.pairs;
    // From the first heading to the last, which stands somewhere on its page.
    const int pages = std::stoi(measured.back().page) - std::stoi(measured.front().page);
    EXPECT_GE(all_but_last, 8 * pages - 4);
    EXPECT_LE(all_but_last, 8 * (pages + 1) + 4);
  }
}

}  // namespace
}  // namespace tavrin
