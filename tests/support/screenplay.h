#pragma once

// A screenplay as a model, and the same screenplay written in each format that Tavrin reads, for
// tests and benchmarks that compare the formats with one another.

#include <cstddef>
#include <string>
#include <vector>

namespace tavrin::samples {

enum class Element { heading, action, character, parenthetical, dialogue, transition };

struct Paragraph {
  Element kind = Element::action;
  // A heading's text is its type word and location ("INT. KITCHEN - DAY", "OMITTED", or in an
  // unnumbered script "INT -- KITCHEN -- DAY"); a parenthetical's includes its parentheses.
  std::string text;
  std::string scene_number;  // headings only; empty in an unnumbered script
  // The round of revisions that last changed it: 0 for the first draft. The Final Draft form
  // marks its text with that revision.
  std::size_t revision = 0;
};

struct Screenplay {
  std::vector<std::string> title_page;  // its lines, top to bottom
  std::vector<Paragraph> body;
};

// A numbered feature script of about `scene_count` headings, some lettered (12A), some in parts
// (12pt1/2) and some omitted, with action, speeches and transitions of seeded random words.
Screenplay sample_feature(std::size_t scene_count, unsigned seed = 2024);

// The same kind of script with unnumbered headings ("INT -- KITCHEN -- DAY").
Screenplay sample_unnumbered(std::size_t scene_count, unsigned seed = 2024);

// A short numbered shooting script whose headings take the forms of real scripts: numbers in
// both margins without a type word, ranges of omitted scenes, the omitted forms, an episode's
// numbers, I./E and INT.-EXT, names with inner small letters, a heading too long for a line.
Screenplay sample_shooting_script();

// The characters who speak after each heading, up to the next one, in order of first speech.
std::vector<std::vector<std::string>> speakers_by_scene(const Screenplay& screenplay);

// As a plain-text script: the title page, then each paragraph at its printed indentation, action
// and dialogue wrapped as on the page, numbered headings as "12 INT. KITCHEN - DAY 12" (a long one
// wrapped, the numbers on its first line).
std::string screenplay_as_text(const Screenplay& screenplay);

// As a Final Draft (.fdx) document.
std::string screenplay_as_final_draft(const Screenplay& screenplay);

// As a Fountain document.
std::string screenplay_as_fountain(const Screenplay& screenplay);

// What a printed page carries besides the script itself.
struct PageFurniture {
  bool page_numbers = true;           // "23." at the top right, from page 2 of the script on
  bool revision_label = true;         // "Blue Rev. (03/04/24)" at the top left of every page
  bool continueds = true;             // (CONTINUED) / CONTINUED: where a scene crosses a page
  bool speech_breaks = true;          // (MORE) / NAME (CONT'D) where a speech crosses a page
  bool revision_asterisks = true;     // "*" in the right margin beside some lines
  bool margin_scene_numbers = true;   // a heading's number in both margins
  bool dotted_scene_numbers = false;  // "9." in both margins, as Final Draft 11 prints them
};

// As a PDF printed in a monospaced 12-point face, ten characters to the inch, on US letter pages:
// the title page, then the script, with the furniture asked for.
std::string screenplay_as_pdf(const Screenplay& screenplay, const PageFurniture& furniture = {});

}  // namespace tavrin::samples
