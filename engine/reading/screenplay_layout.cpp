#include "engine/reading/screenplay_layout.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "engine/script/script_text.h"
#include "engine/text/lines.h"
#include "engine/text/unicode_text.h"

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
  return in_speech && (kind == ParagraphKind::parenthetical || kind == ParagraphKind::dialogue);
}

// Columns that a character takes in a monospaced face: two for East Asian wide and fullwidth
// characters, none for combining marks and other characters drawn over or between their
// neighbours, one for the rest.
std::size_t columns_of(char32_t c) {
  if (c < 0x80) {
    return 1;
  }
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_FORMAT_CHAR:
      return 0;
    default:
      break;
  }
  const auto width = static_cast<UEastAsianWidth>(
      u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH));
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

std::size_t columns(std::string_view line) {
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < line.size();) {
    const unicode::CodePoint c = unicode::decode(line, offset);
    count += columns_of(c.value);
    offset += c.length;
  }
  return count;
}

void append_line(std::string& out, ParagraphKind kind, std::string_view line) {
  std::size_t indent = indent_of(kind);
  if (kind == ParagraphKind::centered) {
    indent = (kPageWidth - std::min(kPageWidth, columns(line))) / 2;
  }
  out.append(line.empty() ? 0 : indent, ' ');
  out += line;
  out += '\n';
}

// An empty heading, such as the one a Final Draft user leaves at the end of a script by pressing
// Enter twice, heads no scene, and an empty cue names nobody.
bool is_marked(const ScriptParagraph& paragraph, ParagraphKind kind) {
  return paragraph.kind == kind && !unicode::trim(paragraph.text).empty();
}

}  // namespace

ScriptText lay_out_screenplay(const std::vector<ScriptParagraph>& paragraphs) {
  ScriptText out;
  std::size_t lines = 0;
  const ScriptParagraph* before = nullptr;
  for (const ScriptParagraph& paragraph : paragraphs) {
    if (before != nullptr && !continues_speech(paragraph.kind, before->kind)) {
      out.text += '\n';
      ++lines;
    }
    if (is_marked(paragraph, ParagraphKind::scene_heading)) {
      out.marked_headings.push_back(
          {lines, paragraph.scene_number, paragraph.scene_length, paragraph.scene_page});
    } else if (is_marked(paragraph, ParagraphKind::character)) {
      out.cue_lines.push_back(lines);
    }
    for (const RevisionMark& mark : paragraph.revision_marks) {
      out.revision_marks.push_back({lines + mark.line, mark.asterisks, mark.colour});
    }
    for (const std::string_view line : Lines(paragraph.text)) {
      append_line(out.text, paragraph.kind, line);
      ++lines;
    }
    before = &paragraph;
  }
  return out;
}

}  // namespace tavrin
