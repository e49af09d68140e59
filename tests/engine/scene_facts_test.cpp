// The breakdown of whole scripts: what a Final Draft file states of its scenes, what standard
// pages give for scripts that come without printed pages, and who speaks in every scene of one
// screenplay written in each format.
#include "engine/analysis/scene_facts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/readers/final_draft_script.h"
#include "engine/readers/fountain_script.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

const fs::path kScreenplays = fs::path(TAVRIN_ENGINE_FIXTURES_DIR) / "screenplays";

std::vector<SceneFacts> facts_of(const ScriptText& script) {
  return scene_facts(script, analyze_script_headings(script).headings);
}

ScriptText final_draft(const std::string& fixture) {
  return final_draft_script_text(test::read_file(kScreenplays / fixture), fixture);
}

// The file's lengths and pages as it gives them, an omitted scene 0 whatever it states and its
// page, which the file does not give, estimated; CONTINUOUS and LATER at the time of the scene
// before, LATER after a montage at the time of the scene before that.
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
       false},
      {2, "2/8", "3", "MARGUERITE - OBSERVATION DECK", "NIGHT", false, {}, false},
      {0, "0", facts.at(5).page, "", "", false, {}, true},
      {4, "4/8", "3", "TOMAS'S CAMPER VAN - CAR DECK", "NIGHT", false, {"TOMAS"}, false},
      {3, "3/8", "4", "MONTAGE - THE CROSSING", "", false, {}, false},
      {6, "6/8", "4", "MARGUERITE - PASSENGER LOUNGE", "NIGHT", true, {"TOMAS", "INGRID"}, false},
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

// A Final Draft file without scene properties, set on standard pages, comes within 1/8 of the
// lengths that Final Draft stated for at least 9 scenes in 10, on the pages it stated.
TEST(SceneFacts, StandardPagesComeCloseToFinalDraftsOwn) {
  const std::string document = test::read_file(kScreenplays / "lantern_bay.fdx");
  const std::vector<SceneFacts> stated = facts_of(final_draft_script_text(document, "A.fdx"));
  const std::vector<SceneFacts> estimated =
      facts_of(final_draft_script_text(without_scene_properties(document), "A.fdx"));
  ASSERT_EQ(estimated.size(), stated.size());
  std::size_t close = 0;
  for (std::size_t i = 0; i < stated.size(); ++i) {
    EXPECT_TRUE(estimated[i].estimated);
    EXPECT_FALSE(stated[i].estimated);
    EXPECT_EQ(estimated[i].page, stated[i].page) << i;
    close += std::abs(estimated[i].eighths - stated[i].eighths) <= 1 ? 1 : 0;
  }
  EXPECT_GE(close * 10, stated.size() * 9);
}

}  // namespace
}  // namespace tavrin
