// The set and the time of day split out of headings as screenwriting programs and typists write
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analysis/scene_facts.h"
#include "engine/analysis/script_analysis.h"

namespace tavrin {
namespace {

struct TimeCase {
  std::string heading;  // a heading that the format marks, after one at NOON
  std::string set, time_of_day;
  bool inherited = false;
};

// The facts of the case's heading, after "INT. BEFORE - NOON" and with the scene number it has.
SceneFacts facts_of(const TimeCase& c) {
  const std::string number = c.heading.substr(0, c.heading.find(' '));
  const bool numbered = !number.empty() && number.find_first_of("0123456789") == 0;
  const ScriptText script{
      (numbered ? "1 INT. BEFORE - NOON 1\n\n" : "INT. BEFORE - NOON\n\n") + c.heading + "\n",
      {{0, numbered ? "1" : ""}, {2, numbered ? number : ""}}};
  const std::vector<SceneFacts> facts = scene_facts(script, analyze_headings(script).headings);
  return facts.at(1);
}

TEST(TimeOfDay, IsSplitOutOfTheLocation) {
  const std::vector<TimeCase> cases = {
      {"INT. HOUSE - DAY", "HOUSE", "DAY"},
      {"EXT. BEACH - MAGIC HOUR", "BEACH", "MAGIC HOUR"},
      {"EXT. CANAL TOWPATH - DAWN", "CANAL TOWPATH", "DAWN"},
      {"EXT. ST. BRIDE'S CHAPEL - DUSK", "ST. BRIDE'S CHAPEL", "DUSK"},
      {"INT. SEAVIEW CARE HOME - ANN'S ROOM - MORNING", "SEAVIEW CARE HOME - ANN'S ROOM",
       "MORNING"},
      {"EXT. FIELD - EARLY MORNING", "FIELD", "EARLY MORNING"},
      {"EXT. FIELD - PRE-DAWN", "FIELD", "PRE-DAWN"},
      {"INT. BARN - LATER THAT NIGHT", "BARN", "LATER THAT NIGHT"},
      {"INT. BARN - DAY 2", "BARN", "DAY 2"},
      // The parenthesis and what follows the time stay with it.
      {"EXT. LANTERN BAY - HARBOUR WALL - NIGHT (1979)", "LANTERN BAY - HARBOUR WALL",
       "NIGHT (1979)"},
      {"EXT. STREET - DAY - FLASHBACK", "STREET", "DAY - FLASHBACK"},
      {"INT. KITCHEN - NIGHT - CONTINUOUS", "KITCHEN", "NIGHT - CONTINUOUS"},
      // Only a part after a dash, made of time words alone, is a time.
      {"EXT. SALT ROAD - LAY-BY - DAY", "SALT ROAD - LAY-BY", "DAY"},
      {"INT. HOUSE - DAY ROOM", "HOUSE - DAY ROOM", ""},
      {"INT. HOUSE - DAY ROOM - NIGHT", "HOUSE - DAY ROOM", "NIGHT"},
      {"EXT. MIDNIGHT DINER - DAY", "MIDNIGHT DINER", "DAY"},
      {"EXT. STREET - FLASHBACK - NIGHT", "STREET - FLASHBACK", "NIGHT"},
      {"I/E TRANSIT VAN - SALT ROAD - MOVING", "TRANSIT VAN - SALT ROAD - MOVING", ""},
      {"INT. KITCHEN", "KITCHEN", ""},
      {"MONTAGE - THE CROSSING", "MONTAGE - THE CROSSING", ""},
      // Dashes of other kinds, brackets, and the dash form that leaves the time out of the
      // location.
      {"INT. KITCHEN \u2013 NIGHT", "KITCHEN", "NIGHT"},
      {"INT. KITCHEN\u2014NIGHT", "KITCHEN", "NIGHT"},
      {"INT. KITCHEN -- NIGHT", "KITCHEN", "NIGHT"},
      {"INT. KITCHEN [NIGHT]", "KITCHEN", "NIGHT"},
      {"INT. KITCHEN (DAY)", "KITCHEN", "DAY"},
      {"INT. KITCHEN - [NIGHT]", "KITCHEN", "NIGHT"},
      {"INT. KITCHEN (1979)", "KITCHEN (1979)", ""},
      {"INT -- KITCHEN -- DAY", "KITCHEN", "DAY"},
      {"INT -- KITCHEN -- DAY -- CONTINUOUS", "KITCHEN", "DAY"},
      {"12 INT. KITCHEN - DAY 12", "KITCHEN", "DAY"},
      {"5 EXT. ST. BRIDE'S CHAPEL - DUSK 5 *", "ST. BRIDE'S CHAPEL", "DUSK"},
      {"int. kitchen - day", "kitchen", "day"},
      // Times that go on from the scene before take its time.
      {"INT. KITCHEN - CONTINUOUS", "KITCHEN", "NOON", true},
      {"INT. KITCHEN - LATER", "KITCHEN", "NOON", true},
      {"INT. KITCHEN - MOMENTS LATER", "KITCHEN", "NOON", true},
      {"INT. KITCHEN - A FEW MINUTES LATER", "KITCHEN", "NOON", true},
      {"INT. KITCHEN - THREE WEEKS LATER", "KITCHEN", "NOON", true},
      {"INT. KITCHEN - SAME", "KITCHEN", "NOON", true},
      {"INT. KITCHEN - SAME TIME", "KITCHEN", "NOON", true},
      {"INT. KITCHEN (CONTINUOUS)", "KITCHEN", "NOON", true},
      {"12 INT. KITCHEN - CONTINUOUS 12", "KITCHEN", "NOON", true},
      {"INT -- KITCHEN -- LATER", "KITCHEN", "NOON", true},
  };
  for (const TimeCase& c : cases) {
    const SceneFacts facts = facts_of(c);
    EXPECT_EQ(facts.set, c.set) << c.heading;
    EXPECT_EQ(facts.time_of_day, c.time_of_day) << c.heading;
    EXPECT_EQ(facts.time_inherited, c.inherited) << c.heading;
  }
}

// The time goes on from the nearest scene before that has one; an omitted scene has none.
TEST(TimeOfDay, GoesOnFromTheNearestSceneWithATime) {
  const ScriptText script{
      "1 INT. HALL - CONTINUOUS 1\n"
      "2 EXT. HOUSE - NIGHT 2\n"
      "3 INT. KITCHEN - CONTINUOUS 3\n"
      "4 OMITTED 4\n"
      "5 INT. STAIRS 5\n"
      "6 INT. KITCHEN - MOMENTS LATER 6\n"
      "7 EXT. GARDEN - DAWN 7\n"
      "8 EXT. SHED - LATER 8\n",
      {}};
  const std::vector<SceneFacts> facts = scene_facts(script, analyze_headings(script).headings);
  std::vector<std::string> times;
  for (const SceneFacts& scene : facts) {
    times.push_back(scene.time_of_day + (scene.time_inherited ? "*" : ""));
  }
  EXPECT_EQ(times,
            (std::vector<std::string>{"*", "NIGHT", "NIGHT*", "", "", "NIGHT*", "DAWN", "DAWN*"}));
  EXPECT_EQ(facts[3].set, "");
}

// Schedules count scenes by day and night, and by the light between.
TEST(TimeOfDay, NamesTheLightThatASchedulesCounts) {
  const struct {
    const char* time_of_day;
    DayOrNight light;
  } cases[] = {{"DAY", DayOrNight::day},
               {"early morning", DayOrNight::day},
               {"DAY 2 - FLASHBACK", DayOrNight::day},
               {"NOON", DayOrNight::day},
               {"NIGHT (1979)", DayOrNight::night},
               {"LATER THAT NIGHT", DayOrNight::night},
               {"EVENING", DayOrNight::night},
               {"NIGHT - CONTINUOUS", DayOrNight::night},
               {"PRE-DAWN", DayOrNight::dawn_or_dusk},
               {"MAGIC HOUR", DayOrNight::dawn_or_dusk},
               {"FIRST LIGHT", DayOrNight::dawn_or_dusk},
               {"SUNSET", DayOrNight::dawn_or_dusk},
               {"", DayOrNight::none},
               {"MOVING", DayOrNight::none}};
  for (const auto& c : cases) {
    EXPECT_EQ(day_or_night(c.time_of_day), c.light) << c.time_of_day;
  }
}

}  // namespace
}  // namespace tavrin
