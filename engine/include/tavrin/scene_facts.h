#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// What a breakdown lists of a scene: of each heading's scene, or summed over a row's parts.
struct SceneFacts {
  int eighths = 0;    // its length in eighths of a page; 0 for an omitted scene
  std::string pages;  // the same as productions write it, "1 3/8", or as the script states it
  std::string page;   // the page where it starts, as printed ("12", "12A")
  std::string set;    // the location without the time of day
  std::string time_of_day;
  bool time_inherited = false;  // CONTINUOUS, LATER ...: the time of the scene before
  // The characters who speak in it, as their cues name them, in order of first speech.
  std::vector<std::string> cast;
  bool estimated = false;  // the length or the page is estimated rather than printed or stated

  friend bool operator==(const SceneFacts&, const SceneFacts&) = default;
};

// A heading's scene part as a breakdown lists it. Its texts view the script as its session read
// it, and live as long as a copy of the session.
struct HeadingFacts {
  std::string_view scene_number;  // as written; in auto-numbering the running number
  std::string_view row;           // the key of its row in the scene list
  std::string_view type_word;     // as written; empty for a marked heading without one
  bool omitted = false;
  SceneFacts facts;
};

// The facts of a script's scenes: of each heading, in script order, and of each row of the scene
// list, in the order of the rows, summed over the row's parts.
struct ScriptFacts {
  std::vector<HeadingFacts> headings;
  std::vector<SceneFacts> rows;
};

// A page is eight eighths of its text area.
inline constexpr int kEighthsPerPage = 8;

// A length in eighths of a page as productions write it: "1/8" ... "7/8", "1", "1 3/8", and "0"
// for none.
std::string written_eighths(int eighths);

// What stands before a length that is estimated on standard pages rather than printed or stated.
inline constexpr std::string_view kEstimatedMark = "~";

// Whether the scene's length is estimated. The 0 of an omitted scene is no estimate, whatever its
// page is.
bool has_estimated_length(const SceneFacts& scene);
// The scene's length as shown, its pages with kEstimatedMark before them when they are estimated:
// "~1 3/8".
std::string marked_pages(const SceneFacts& scene);
// Lengths added up, as totals show them: "~4 2/8" when any of them is estimated.
std::string marked_total(int eighths, bool estimated);

// The type word as the scene list's I/E column shows it, with its dot ("INT.", "INT./EXT.");
// empty for an omitted heading and a marked heading without a type word.
std::string int_ext_of(const HeadingFacts& heading);

// The light that a time of day names, as a schedule counts its scenes: DAY, MORNING, AFTERNOON
// are day; NIGHT, EVENING, MIDNIGHT night; DAWN, DUSK, SUNSET, MAGIC HOUR the light between;
// none for a time without any of them, or none at all. The first such word decides: "LATER THAT
// NIGHT" is night, "PRE-DAWN" dawn or dusk.
enum class DayOrNight { day, night, dawn_or_dusk, none };
DayOrNight day_or_night(std::string_view time_of_day);

}  // namespace tavrin
