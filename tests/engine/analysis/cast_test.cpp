// Who speaks in each scene, from the cues that the format marks or, in a PDF or text script, from
// lines found by their place and capitals.
#include "engine/analysis/cast.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/script_analysis.h"

namespace tavrin {
namespace {

TEST(Cast, NamesComeWithoutExtensions) {
  const struct {
    std::string_view line;
    std::vector<std::string_view> names;
  } cases[] = {
      {"                    MARA (V.O.)", {"MARA"}},
      {"MARA (CONT'D)", {"MARA"}},
      {"MRS. HALE (O.S.) (CONT'D)", {"MRS. HALE"}},
      {"JONAH (PRE-LAP)", {"JONAH"}},
      {"DETECTIVE OKAFOR *", {"DETECTIVE OKAFOR"}},
      {"MARA                                        *", {"MARA"}},
      {"MARA'S VOICE", {"MARA'S VOICE"}},
      {"COP #2", {"COP #2"}},
      {"         ANNA                            DENNIS", {"ANNA", "DENNIS"}},
      {"                    (MORE)", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(names_on_cue_line(c.line), c.names) << c.line;
  }
}

struct CueCase {
  const char* name;
  std::string text;  // with at least one heading, which gives the margin of action
  std::vector<std::size_t> cues;
};

std::vector<std::size_t> cues_of(const std::string& text) {
  const ScriptText script{text, {}};
  return find_cue_lines(text, analyze_headings(script).headings);
}

// Pages as the PDF reader's grid rebuilds them and as typists lay them out: the margin of action
// is where the headings' type words stand, whatever stands left of it.
TEST(Cast, CueLinesAreFoundByTheirPlaceAndCapitals) {
  const std::vector<CueCase> cases = {
      {"FinalDraftPageWithSceneNumbers",
       "1    INT. KITCHEN - DAY                                         1\n"
       "\n"
       "     Mara stirs the soup.\n"
       "\n"
       "                         MARA (V.O.)\n"
       "               I said no.\n"
       "\n"
       "                         JONAH\n"
       "                    (quietly)\n"
       "               Fine.\n"
       "\n"
       "                                                    CUT TO:\n",
       {4, 7}},
      {"TypedWithTabs",
       "INT. KITCHEN - DAY\n"
       "\n"
       "\t\t\tMARA\n"
       "\tI said no.\n",
       {2}},
      // Highland and Fade In set cues further in and parentheticals a little further than
      // Final Draft does.
      {"CuesFurtherIn",
       "INT. KITCHEN - DAY\n"
       "\n"
       "                      DETECTIVE OKAFOR\n"
       "                (beat)\n"
       "          Sit down.\n",
       {2}},
      {"CapitalsThatAreNoCues",
       "INT. KITCHEN - DAY\n"
       "\n"
       "BANG! THE DOOR FLIES OPEN.\n"
       "IN MEMORY OF THE CREW\n"
       "\n"
       "                         SMASH CUT TO:\n"
       "                         THE NEXT MORNING\n"
       "\n"
       "                         THE END\n"
       "\n"
       "                         MARA\n"
       "Mara leaves.\n"
       "\n"
       "                         MARA\n"
       "\n"
       "                         JONAH\n"
       "               NO! NOT THE LANTERN!\n"
       "               NOT NOW!\n",
       {15}},
      {"NamesInMixedCase",
       "INT. KITCHEN - DAY\n"
       "\n"
       "                    McCLANE\n"
       "          Yippee.\n"
       "\n"
       "                    Mara\n"
       "          Hello.\n",
       {2}},
      // Final Draft prints dual dialogue in two columns under two cues on one line.
      {"DualDialogue",
       "3    INT. LAMP ROOM - NIGHT                                      3\n"
       "\n"
       "              ANNA                            DENNIS\n"
       "     He wrote down every boat        Keepers wrote down\n",
       {2}},
      {"HeadingsAreNoCues",
       "INT. KITCHEN - DAY\n"
       "                         INT. HALL - NIGHT\n"
       "          Hello.\n",
       {}},
  };
  for (const CueCase& c : cases) {
    EXPECT_EQ(cues_of(c.text), c.cues) << c.name;
  }
}

// A speech broken across pages, its cue repeated with (CONT'D), counts once; so does a second
// speech; ANN and ANNA are two people; a cue before the first heading belongs to no scene.
TEST(Cast, EachSceneListsItsSpeakersInOrderOfFirstSpeech) {
  const std::string text =
      "                         NARRATOR\n"
      "               Once.\n"
      "\n"
      "1    INT. KITCHEN - DAY                                         1\n"
      "\n"
      "                         ANNA\n"
      "               Mum.\n"
      "\n"
      "                         ANN\n"
      "               Shut that door.\n"
      "                         (MORE)\n"
      "                         ANN (CONT'D)\n"
      "               And take those boots off.\n"
      "\n"
      "                         ANNA\n"
      "               There's a boat.\n"
      "\n"
      "2    EXT. HARBOUR - NIGHT                                        2\n"
      "\n"
      "     Nobody speaks.\n"
      "\n"
      "3    INT. LAMP ROOM - NIGHT                                      3\n"
      "\n"
      "              DENNIS                          ANNA\n"
      "     Weather, mostly.                Not this weather.\n";
  const ScriptText script{text, {}};
  const HeadingAnalysis analysis = analyze_headings(script);
  const std::vector<SceneHeading>& headings = analysis.headings;
  EXPECT_EQ(scene_casts(text, headings, find_cue_lines(text, headings)),
            (std::vector<std::vector<std::string>>{{"ANNA", "ANN"}, {}, {"DENNIS", "ANNA"}}));
  const std::vector<std::size_t> first_cue = {0};
  EXPECT_TRUE(scene_casts(text, {}, first_cue).empty());
}

}  // namespace
}  // namespace tavrin
