#pragma once

#include <string>
#include <vector>

#include "engine/script/script_text.h"

namespace tavrin {

// The elements of a screenplay, as structured formats (Final Draft, Fountain) mark them.
enum class ParagraphKind {
  scene_heading,
  action,
  character,
  parenthetical,
  dialogue,
  transition,
  centered,
};

struct ScriptParagraph {
  ParagraphKind kind = ParagraphKind::action;
  std::string text;  // one paragraph; a line break inside it starts a new line at the same indent
  std::string scene_number{};  // a scene heading's, as the file gives it; empty when none
  // A scene heading's printed length and page as the file states them; empty when it does not.
  std::string scene_length{};
  std::string scene_page{};
  // The lines of the paragraph that hold revised text, each once and in order, counted from 0
  // within the paragraph.
  std::vector<RevisionMark> revision_marks{};
};

// Lays the paragraphs out as a printed screenplay page in plain text: each paragraph at its usual
// indentation (scene headings and action at the left margin, cue, parenthetical and dialogue
// indented, transitions to the right, centred text centred), with a blank line before each
// paragraph but a parenthetical or dialogue that continues a speech. Nothing is wrapped, so no
// line starts where the paragraph does not. Every scene heading with some text is a marked
// heading: the format marks it, whatever its words. The first line of every cue with some text
// is a marked cue line. The paragraphs' revision marks are those of their lines.
ScriptText lay_out_screenplay(const std::vector<ScriptParagraph>& paragraphs);

}  // namespace tavrin
