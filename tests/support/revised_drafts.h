#pragma once

// One shooting script in three drafts, as a production revises a locked script: the white
// draft, a Blue revision (changed lines, a scene grown onto an A-page, an omitted scene, a new
// scene 5B, a time of day changed) and a Pink revision on top of it (changed lines, a scene
// moved to another place under a new number with OMITTED left at its old one, a scene taken out
// without OMITTED). Each draft can be printed as a PDF in the ways of two programs, with the
// pages locked as the white draft set them: what grows onto a page flows onto A-pages.

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/screenplay.h"

namespace tavrin::samples {

// The drafts in order, white first: each paragraph's revision is the round of revisions that
// last changed it, 0 in the white draft, 1 Blue, 2 Pink.
std::vector<Screenplay> revised_drafts();

// The colour of each round of revisions: "", "Blue", "Pink".
std::string round_colour(std::size_t round);

// How a program prints the revision marks of a draft.
enum class RevisionPrint {
  // As Final Draft prints the current revision's marks: a revised page's label ("Blue Rev.
  // (03/04/24)") at the top left, "12A." at the top right, scene numbers in both margins, and one
  // asterisk beside each line changed in the round of the page's colour.
  current_round,
  // As programs that keep the marks of every round print them: a running header with the title,
  // the page number and under them the revision label, "*" beside the lines of the first round
  // and "**" beside those of the second, and the page's asterisks beside its revision label too.
  every_round,
};

// The revision marks that a printed draft shows in a scene.
struct PrintedMarks {
  std::string scene_number;
  std::size_t lines = 0;             // beside which asterisks stand
  std::vector<std::string> colours;  // of those lines' pages or rounds, in the order of rounds

  friend bool operator==(const PrintedMarks&, const PrintedMarks&) = default;
};

struct PrintedDraft {
  std::string pdf;
  std::vector<PrintedMarks> marks;       // of the scenes that show any, in script order
  std::vector<std::string> page_labels;  // as printed, in page order; "" where none is
};

// The draft `round` of revised_drafts() printed on the pages of the white draft.
PrintedDraft printed_draft(std::size_t round, RevisionPrint print);

// The forms in which a draft goes round: printed by either program, or the writer's Final Draft
// file.
enum class DraftForm { pdf_current_round, pdf_every_round, final_draft };

struct DraftFile {
  std::string name;  // "white.pdf", "blue.fdx", ...
  std::string bytes;
};
DraftFile draft_file(std::size_t round, DraftForm form);

}  // namespace tavrin::samples
