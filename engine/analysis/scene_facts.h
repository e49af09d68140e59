#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/analysis/printed_length.h"
#include "engine/analysis/scene_headings.h"
#include "engine/analysis/script_analysis.h"
#include "engine/script/script_text.h"
#include "tavrin/scene_facts.h"

namespace tavrin {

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
// The same, handed to each(index of the heading, its facts) one heading after another.
void for_each_scene_facts(const ScriptText& script, std::span<const SceneHeading> headings,
                          const std::function<void(std::size_t, SceneFacts&&)>& each);

// The facts of a row from those of its parts, in script order: the lengths summed, the start page,
// set and time of day of the first part, the casts in order of first speech, estimated when any
// part is.
SceneFacts summed_facts(std::span<const SceneFacts* const> parts);

// The facts of the script's headings, and of the rows of its scene list summed over their parts.
ScriptFacts script_facts(const ScriptText& script, const HeadingAnalysis& found);
// Only the rows' facts of script_facts, without keeping the headings'.
std::vector<SceneFacts> row_facts(const ScriptText& script, const HeadingAnalysis& found);

}  // namespace tavrin
