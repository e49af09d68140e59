#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/analysis/printed_length.h"
#include "engine/analysis/scene_headings.h"
#include "engine/script/script_text.h"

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

// The facts of each heading's scene, the headings being those of the script's analysis
// (find_scene_headings), in script order.
//
// Lengths and pages: a PDF script's are measured on its printed pages (printed_lengths), with the
// labels and text areas that its reader found (ScriptText::page_facts). A Final Draft scene's are
// those that its scene properties state, where they state them; any other scene's are estimated
// on standard pages (standard_pages). An omitted scene is 0.
//
// Set and time of day: split out of the location (set_and_time); a time that goes on from the
// scene before (CONTINUOUS, LATER) is the time of the nearest scene before that has one.
//
// Cast: the names of the cue lines from the heading to the next one (scene_casts): the cues
// that the format marks (Final Draft, Fountain), or in a script that marks neither headings nor
// cues, the cue lines found by their place and capitals (find_cue_lines).
std::vector<SceneFacts> scene_facts(const ScriptText& script,
                                    std::span<const SceneHeading> headings);

// The facts of a row from those of its parts, in script order: the lengths summed, the start page,
// set and time of day of the first part, the casts in order of first speech, estimated when any
// part is.
SceneFacts summed_facts(std::span<const SceneFacts* const> parts);

}  // namespace tavrin
