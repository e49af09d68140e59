#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/scene_headings.h"

namespace tavrin {

// The names that a cue line gives, as the cue gives them but without its extensions ((V.O.),
// (O.S.), (CONT'D), (PRE-LAP) ...) and revision marks: "MARA (V.O.)" gives MARA. Two cues side by
// side, more than two blanks apart, as dual dialogue is printed, give both names.
std::vector<std::string_view> names_on_cue_line(std::string_view line);

// The cue lines of a script whose format marks none (a PDF, a plain text), found by their place
// and capitals as a printed page sets them: a name in capitals, no colon after it, indented well
// past the left margin of action (the column where the headings' type words stand) but short of
// the transitions' column, with a line of the speech, indented less, right below it; or two such
// names side by side with a line below them. So transitions (CUT TO:), headings and action in
// capitals are no cues. Zero-based, in ascending order.
std::vector<std::size_t> find_cue_lines(std::string_view text,
                                        std::span<const SceneHeading> headings);

// The cue lines that find_cue_lines finds, and for each heading the cast that scene_casts gives
// of them, found in one pass over the text.
struct FoundCues {
  std::vector<std::size_t> lines;
  std::vector<std::vector<std::string>> casts;
};
FoundCues find_cues(std::string_view text, std::span<const SceneHeading> headings);
// The same, each line of the text handed on to each(line, is_cue) in order once it is known
// whether it is a cue, for a pass that needs to know (StandardPageSetter).
FoundCues find_cues(std::string_view text, std::span<const SceneHeading> headings,
                    const std::function<void(std::string_view line, bool is_cue)>& each);

// Adds the name to the cast unless it is there already: a cast names each character once, in
// order of first speech.
void add_to_cast(std::vector<std::string>& cast, std::string_view name);

// For each heading, the characters who speak from it to the next heading: the names of the cue
// lines there, in order of first speech, each once (a speech broken across a page with its cue
// repeated counts once, ANN and ANNA are two).
std::vector<std::vector<std::string>> scene_casts(std::string_view text,
                                                  std::span<const SceneHeading> headings,
                                                  std::span<const std::size_t> cue_lines);

}  // namespace tavrin
