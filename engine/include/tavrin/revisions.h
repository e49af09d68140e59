#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// What the revision marks of a scene tell, as a locked script's revised pages print them (an
// asterisk in the margin beside each changed line, the page's colour in its header) or a Final
// Draft file keeps them (its revision set): of each heading's scene part, or of a row's parts
// (SceneFacts::revisions).
struct RevisionFacts {
  std::size_t revised_lines = 0;  // the lines that carry a revision mark
  // The colours of those marks in the usual order of revisions, each once: White, Blue, Pink,
  // Yellow, Green, Goldenrod, Buff, Salmon, Cherry, Tan, Gray, then the double and the triple
  // rounds ("Double Blue"). A mark whose colour the script does not tell adds none.
  std::vector<std::string> colours;

  bool revised() const { return revised_lines > 0; }
  // The latest colour of its marks; empty when none is told.
  std::string_view latest_colour() const {
    return colours.empty() ? std::string_view() : std::string_view(colours.back());
  }
  // Whether a mark of that colour (revision_colour_named) is among its marks, or with none given,
  // whether it has a mark at all.
  bool carries(const std::optional<std::string>& colour) const;

  friend bool operator==(const RevisionFacts&, const RevisionFacts&) = default;
};

// A heading's scene part and its revision marks. Its texts view the script as its session read
// it, and live as long as a copy of the session.
struct PartRevisions {
  std::string_view scene_number;  // as written; in auto-numbering the running number
  std::string_view row;           // the key of its row in the scene list
  RevisionFacts revisions;
};

// The colour of revised pages that a user names ("pink", "PINK", "Pink Rev.", "2nd Blue",
// "Double Blue"), in the spelling of RevisionFacts::colours; nothing when the text names none.
std::optional<std::string> revision_colour_named(std::string_view text);

// Whether colour a comes before colour b in the usual order of revisions; a colour outside it
// comes first.
bool is_earlier_revision(std::string_view a, std::string_view b);

// The colours of the first round of revisions in their usual order, for help texts and lists
// to choose from.
std::span<const std::string_view> revision_colours();

}  // namespace tavrin
