/*
 * Lays out paragraphs as plain text in screenplay columns, indented with spaces by their kind.
 * Each paragraph is split into lines, and a blank line sets it off from the one before unless it
 * carries on the same speech. Lines are not wrapped, so a long one runs past the page width.
 */
#include "engine/screenplay_layout.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "engine/script_text.h"

namespace tavrin {
namespace {

// Columns on a page of 60 characters from the left margin of action, at ten characters to the
// inch: dialogue 1 inch in, parentheticals 1.5, cues 2, transitions 4.
constexpr std::size_t kPageWidth = 60;

std::size_t indent_of(ParagraphKind kind) {
  switch (kind) {
    case ParagraphKind::dialogue:
      return 10;
    case ParagraphKind::parenthetical:
      return 15;
    case ParagraphKind::character:
      return 20;
    case ParagraphKind::transition:
      return 40;
    case ParagraphKind::scene_heading:
    case ParagraphKind::action:
    case ParagraphKind::centered:
      break;
  }
  return 0;
}

bool continues_speech(ParagraphKind kind, ParagraphKind before) {
  const bool in_speech = before == ParagraphKind::character ||
                         before == ParagraphKind::parenthetical ||
                         before == ParagraphKind::dialogue;
  // A cue does not count as carrying on, so a new speaker gets a blank line even straight after
  // dialogue.
  return in_speech && (kind == ParagraphKind::parenthetical || kind == ParagraphKind::dialogue);
}

std::size_t code_points(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the two bytes
    // C3 A9 count once.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void append_line(std::string& out, ParagraphKind kind, std::string_view line) {
  std::size_t indent = indent_of(kind);
  if (kind == ParagraphKind::centered) {
    // The cap keeps the unsigned subtraction from wrapping on a longer line; 11 characters give
    // (60 - 11) / 2 = 24 spaces.
    indent = (kPageWidth - std::min(kPageWidth, code_points(line))) / 2;
  }
  out.append(line.empty() ? 0 : indent, ' ');
  out += line;
  out += '\n';
}

}  // namespace

std::string lay_out_screenplay(const std::vector<ScriptParagraph>& paragraphs) {
  std::string out;
  const ScriptParagraph* before = nullptr;
  for (const ScriptParagraph& paragraph : paragraphs) {
    if (before != nullptr && !continues_speech(paragraph.kind, before->kind)) {
      out += '\n';
    }
    for (const std::string_view line : Lines(paragraph.text)) {
      append_line(out, paragraph.kind, line);
    }
    before = &paragraph;
  }
  return out;
}

}  // namespace tavrin
