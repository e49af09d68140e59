#include "engine/reading/fountain_script.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reading/screenplay_layout.h"
#include "engine/script/script_text.h"
#include "engine/text/ascii_text.h"
#include "engine/text/lines.h"
#include "engine/text/unicode_text.h"

namespace tavrin {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// A set of bytes to search a text for. string_view::find_first_of asks memchr about each byte of
// the text in turn, which costs more than the rest of the conversion together.
class ByteSet {
 public:
  constexpr explicit ByteSet(std::string_view bytes) {
    for (const char c : bytes) {
      members_[static_cast<unsigned char>(c)] = true;
    }
  }

  // The first position at or after `from` that holds one of the bytes, or the text's size.
  std::size_t find_in(std::string_view text, std::size_t from) const {
    while (from < text.size() && !members_[static_cast<unsigned char>(text[from])]) {
      ++from;
    }
    return from;
  }

 private:
  std::array<bool, 256> members_{};
};

constexpr ByteSet kSpanStartsAndLineEnds("/[\n");
constexpr ByteSet kEmphasisMarks("*_\\");

// ---- Boneyard and notes ----------------------------------------------------------------------

// The next occurrence of a marker at or after a position that only ever grows. It is searched
// for again only once the position has passed it, so all searches together read the text once,
// however many openers go without a closer.
class NextMarker {
 public:
  NextMarker(std::string_view text, std::string_view marker)
      : text_(text), marker_(marker), position_(text.find(marker)) {}

  std::size_t at_or_after(std::size_t from) {
    if (position_ != npos && position_ < from) {
      position_ = text_.find(marker_, from);
    }
    return position_;
  }

 private:
  std::string_view text_, marker_;
  std::size_t position_;
};

bool is_ascii_blank(char c) {
  return c == ' ' || c == '\t';
}

bool is_blank(std::string_view line) {
  return unicode::trim(line).empty();
}

// A Fountain text without boneyard and notes.
struct KeptText {
  std::string text;
  // The lines of the text, in ascending order, that held nothing but boneyard, notes and white
  // space; they are empty now.
  std::vector<std::size_t> emptied_lines;
};

class MarkupRemover {
 public:
  explicit MarkupRemover(std::string_view text) : text_(text) { out_.text.reserve(text.size()); }

  // The text without boneyard ("/* ... */") and notes ("[[ ... ]]"), which may span lines. A
  // line that held nothing but them and white space stays as an empty line, which the reader
  // tells from one written empty.
  KeptText text() && {
    std::size_t i = 0;
    while (i < text_.size()) {
      const std::size_t next = kSpanStartsAndLineEnds.find_in(text_, i);
      out_.text.append(text_, i, next - i);
      i = next;
      if (i == text_.size()) {
        break;
      }
      if (text_[i] == '\n') {
        end_line();
        out_.text += '\n';
        line_start_ = out_.text.size();
        ++line_;
        ++i;
      } else if (const std::size_t end = removed_span_end(i); end != npos) {
        removed_in_line_ = true;
        i = after_blanks_to_join(end);
      } else {
        out_.text += text_[i++];
      }
    }
    end_line();
    return std::move(out_);
  }

 private:
  // The end of the boneyard or note that opens at i, or npos when none opens there: an opener
  // without its closer is text. A note cannot hold an empty line; Fountain writes two spaces on
  // a line that a note should span.
  std::size_t removed_span_end(std::size_t i) {
    if (text_.compare(i, 2, "/*") == 0) {
      const std::size_t close = boneyard_end_.at_or_after(i + 2);
      return close == npos ? npos : close + 2;
    }
    if (text_.compare(i, 2, "[[") == 0) {
      const std::size_t close = note_end_.at_or_after(i + 2);
      return close == npos || close > empty_line_.at_or_after(i) ? npos : close + 2;
    }
    return npos;
  }

  // Where the text goes on after a removed span: its blanks are skipped when a blank stands
  // before the span, so "KITCHEN [[dark]] - DAY" keeps a single blank.
  std::size_t after_blanks_to_join(std::size_t end) const {
    if (out_.text.size() == line_start_ || !is_ascii_blank(out_.text.back())) {
      return end;
    }
    while (end < text_.size() && is_ascii_blank(text_[end])) {
      ++end;
    }
    return end;
  }

  // Empties the line that ends here when nothing but removed spans and white space stood on it.
  void end_line() {
    if (removed_in_line_ && is_blank(std::string_view(out_.text).substr(line_start_))) {
      out_.text.resize(line_start_);
      out_.emptied_lines.push_back(line_);
    }
    removed_in_line_ = false;
  }

  std::string_view text_;
  NextMarker boneyard_end_{text_, "*/"}, note_end_{text_, "]]"}, empty_line_{text_, "\n\n"};
  KeptText out_;
  std::size_t line_start_ = 0, line_ = 0;
  bool removed_in_line_ = false;
};

// ---- Emphasis ------------------------------------------------------------------------------

// One line without its emphasis markers (*italic*, **bold**, ***bold italic***, _underline_).
// Emphasis never spans lines, and markers pair up as in Markdown: a run of '*' (or '_') can open
// when a non-blank character follows it and close when a non-blank character precedes it, and a
// closing run takes its markers from the nearest open runs of the same character. Markers left
// without a partner stay as written ("He dialed *69 and then *23" keeps both), and "\*" and "\_"
// are a literal marker.
std::string without_emphasis(std::string_view line) {
  if (kEmphasisMarks.find_in(line, 0) == line.size()) {
    return std::string(line);
  }
  struct OpenRun {
    std::size_t end, count;  // its markers not yet paired stand at [end - count, end)
  };
  std::array<std::vector<OpenRun>, 2> open_runs;  // of '*' and of '_'
  std::vector<bool> removed(line.size());
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '*' || line[i + 1] == '_')) {
      removed[i] = true;
      i += 2;
      continue;
    }
    if (c != '*' && c != '_') {
      ++i;
      continue;
    }
    const std::size_t end = line.find_first_not_of(c, i);
    const std::size_t run_end = end == npos ? line.size() : end;
    std::vector<OpenRun>& open = open_runs[c == '_'];
    std::size_t start = i;
    if (i > 0 && !is_ascii_blank(line[i - 1])) {
      while (start < run_end && !open.empty()) {
        OpenRun& opener = open.back();
        const std::size_t paired = std::min(opener.count, run_end - start);
        std::fill_n(removed.begin() + static_cast<std::ptrdiff_t>(opener.end - paired), paired,
                    true);
        std::fill_n(removed.begin() + static_cast<std::ptrdiff_t>(start), paired, true);
        opener.end -= paired;
        opener.count -= paired;
        start += paired;
        if (opener.count == 0) {
          open.pop_back();
        }
      }
    }
    if (start < run_end && run_end < line.size() && !is_ascii_blank(line[run_end])) {
      open.push_back({run_end, run_end - start});
    }
    i = run_end;
  }
  std::string kept;
  kept.reserve(line.size());
  for (std::size_t j = 0; j < line.size(); ++j) {
    if (!removed[j]) {
      kept += line[j];
    }
  }
  return kept;
}

// ---- Line shapes ---------------------------------------------------------------------------

// Fountain's line of two spaces, which keeps an element going across an otherwise empty line.
bool is_two_spaces(std::string_view line) {
  return line == "  ";
}

bool is_lower_case_letter(char32_t c) {
  return c < 0x80 ? c >= 'a' && c <= 'z' : u_isULowercase(static_cast<UChar32>(c));
}

bool is_upper_case_letter(char32_t c) {
  return c < 0x80 ? c >= 'A' && c <= 'Z' : u_isUUppercase(static_cast<UChar32>(c));
}

// At least one upper-case letter and no lower-case one.
bool is_upper_case(std::string_view text) {
  bool has_upper = false;
  for (std::size_t i = 0; i < text.size();) {
    const unicode::CodePoint c = unicode::decode(text, i);
    if (is_lower_case_letter(c.value)) {
      return false;
    }
    has_upper = has_upper || is_upper_case_letter(c.value);
    i += c.length;
  }
  return has_upper;
}

// INT./EXT. is reached through INT followed by its dot.
bool starts_with_type_word(std::string_view line) {
  constexpr std::array<std::string_view, 5> kTypeWords = {"INT", "EXT", "EST", "INT/EXT", "I/E"};
  return std::any_of(kTypeWords.begin(), kTypeWords.end(), [&](std::string_view word) {
    return starts_with_caseless(line, word) && line.size() > word.size() &&
           (line[word.size()] == '.' || is_ascii_blank(line[word.size()]));
  });
}

// The heading that a trimmed line after an empty line forms, without the dot that forces it,
// or nothing.
std::optional<std::string_view> heading_of(std::string_view line) {
  if (line.starts_with(".")) {
    if (line.starts_with("..") || is_blank(line.substr(1))) {
      return std::nullopt;
    }
    return line.substr(1);
  }
  if (starts_with_type_word(line)) {
    return line;
  }
  return std::nullopt;
}

// "INT. KITCHEN - DAY #12A#" as "12A INT. KITCHEN - DAY 12A", with its scene number. A scene
// number holds no white space, so "#" signs around one that does stay part of the heading.
ScriptParagraph heading_paragraph(std::string_view heading) {
  heading = unicode::trim(heading);
  if (heading.size() >= 2 && heading.back() == '#') {
    const std::size_t open = heading.rfind('#', heading.size() - 2);
    const std::string_view number =
        open == npos ? std::string_view() : heading.substr(open + 1, heading.size() - open - 2);
    if (!number.empty() && std::none_of(number.begin(), number.end(), is_ascii_blank)) {
      const std::string text = without_emphasis(unicode::trim(heading.substr(0, open)));
      return {ParagraphKind::scene_heading,
              std::string(number) + " " + text + " " + std::string(number), std::string(number)};
    }
  }
  return {ParagraphKind::scene_heading, without_emphasis(heading)};
}

bool is_page_break(std::string_view line) {
  return line.size() >= 3 && line.find_first_not_of('=') == npos;
}

// Sections (#), synopses (=) and page breaks (===) only structure the draft. A line of two
// equals signs is neither a synopsis nor a page break.
bool is_structure(std::string_view line) {
  return line.starts_with("#") || is_page_break(line) ||
         (line.starts_with("=") && !line.starts_with("=="));
}

bool is_centered(std::string_view line) {
  return line.size() >= 2 && line.front() == '>' && line.back() == '<';
}

// A cue's name, before any extension such as (V.O.), must be in upper case.
bool is_cue_name(std::string_view line) {
  return is_upper_case(line.substr(0, line.find('(')));
}

// The cue without the "@" that forces it and the "^" that marks the second of two speakers
// talking at once.
std::string cue_text(std::string_view line) {
  if (line.starts_with("@")) {
    line.remove_prefix(1);
  }
  if (line.ends_with("^")) {
    line.remove_suffix(1);
  }
  return without_emphasis(unicode::trim(line));
}

bool is_parenthetical(std::string_view line) {
  return line.starts_with("(") && line.ends_with(")");
}

// An action line keeps its indentation, each tab as four spaces.
std::string action_text(std::string_view line) {
  const std::string_view trimmed = unicode::trim(line);
  line = line.substr(0, static_cast<std::size_t>(trimmed.data() - line.data()) + trimmed.size());
  std::string text;
  for (const char c : line) {
    if (c == '\t') {
      text.append(4, ' ');
    } else {
      text += c;
    }
  }
  return without_emphasis(text);
}

// A key line of the title page: "Title: THE LONG HARBOUR", "Draft date:".
bool is_title_key_line(std::string_view line) {
  const std::size_t colon = line.find(':');
  return colon != npos && colon > 0 && unicode::is_word(unicode::decode(line, 0).value) &&
         !heading_of(line);
}

// ---- Paragraphs ----------------------------------------------------------------------------

// Reads the elements line by line. A line emptied of boneyard and notes stands for an empty line
// around it (so a transition before it and a heading after it are what they were), except under
// a cue and within a speech, which go on across it unless a heading follows it.
class FountainReader {
 public:
  explicit FountainReader(const KeptText& kept) {
    for (const std::string_view line : Lines(kept.text)) {
      lines_.push_back(line);
    }
    emptied_.resize(lines_.size());
    for (const std::size_t line : kept.emptied_lines) {
      emptied_[line] = true;
    }
  }

  std::vector<ScriptParagraph> paragraphs() && {
    read_title_page();
    for (; next_ < lines_.size(); ++next_) {
      read_line(lines_[next_]);
    }
    return std::move(paragraphs_);
  }

 private:
  // The key-value lines up to the first empty line, when the first line is a key line; values
  // that continue on indented lines are indented by four spaces.
  void read_title_page() {
    if (!is_title_key_line(lines_.front())) {
      return;
    }
    std::string text;
    for (; next_ < lines_.size() && (emptied_[next_] || !is_blank(lines_[next_])); ++next_) {
      const std::string_view line = lines_[next_];
      if (emptied_[next_]) {
        continue;
      }
      text += text.empty() ? "" : "\n";
      text += is_title_key_line(line) ? "" : "    ";
      text += without_emphasis(unicode::trim(line));
    }
    paragraphs_.push_back({ParagraphKind::action, std::move(text)});
  }

  void read_line(std::string_view line) {
    if (emptied_[next_] && in_speech_) {
      after_emptied_line_ = true;
      return;
    }
    if (is_two_spaces(line) && !after_empty_line_) {
      ++held_empty_lines_;
      return;
    }
    const std::string_view trimmed = unicode::trim(line);
    if (trimmed.empty() || (!in_speech_ && is_structure(trimmed))) {
      end_element();
      return;
    }
    if (in_speech_ && after_emptied_line_ && heading_of(trimmed)) {
      end_element();
    }
    if (in_speech_) {
      read_speech_line(trimmed);
    } else {
      read_element_line(line, trimmed);
    }
    after_empty_line_ = false;
    after_emptied_line_ = false;
  }

  void end_element() {
    after_empty_line_ = true;
    after_emptied_line_ = false;
    in_speech_ = false;
    held_empty_lines_ = 0;
  }

  void read_speech_line(std::string_view line) {
    if (is_parenthetical(line)) {
      add(ParagraphKind::parenthetical, without_emphasis(line));
    } else {
      add(ParagraphKind::dialogue, without_emphasis(without_forcing(line, '~')));
    }
  }

  void read_element_line(std::string_view line, std::string_view trimmed) {
    if (const auto heading = after_empty_line_ ? heading_of(trimmed) : std::nullopt) {
      add(heading_paragraph(*heading));
    } else if (is_centered(trimmed)) {
      add(ParagraphKind::centered,
          without_emphasis(unicode::trim(trimmed.substr(1, trimmed.size() - 2))));
    } else if (trimmed.starts_with(">")) {
      add(ParagraphKind::transition, without_emphasis(without_forcing(trimmed, '>')));
    } else if (trimmed.starts_with("!") || trimmed.starts_with("~")) {
      add(ParagraphKind::action, action_text(trimmed.substr(1)));
    } else if (after_empty_line_ && is_transition(trimmed)) {
      add(ParagraphKind::transition, without_emphasis(trimmed));
    } else if (after_empty_line_ && is_cue(trimmed)) {
      add(ParagraphKind::character, cue_text(trimmed));
      in_speech_ = true;
    } else {
      add(ParagraphKind::action, action_text(line));
    }
  }

  static std::string_view without_forcing(std::string_view line, char forcing) {
    return line.starts_with(forcing) ? unicode::trim(line.substr(1)) : line;
  }

  // Whether the next line ends the element: an empty line, an emptied one or, since the
  // element is no speech yet, a section, synopsis or page break.
  bool next_line_ends_element() const {
    const std::size_t next = next_ + 1;
    return next == lines_.size() || emptied_[next] || is_blank(lines_[next]) ||
           is_structure(unicode::trim(lines_[next]));
  }

  // Whether text follows on the next line but for emptied ones, which a speech goes on across.
  bool text_follows() const {
    std::size_t next = next_ + 1;
    while (next < lines_.size() && emptied_[next]) {
      ++next;
    }
    return next < lines_.size() && !is_blank(lines_[next]);
  }

  bool is_cue(std::string_view line) const {
    return line.starts_with("@") || (is_cue_name(line) && text_follows());
  }

  bool is_transition(std::string_view line) const {
    return !line.starts_with("@") && is_upper_case(line) && line.ends_with("TO:") &&
           next_line_ends_element();
  }

  // Action, dialogue and centred text go on across lines; a line of two spaces among them is an
  // empty line of the paragraph.
  void add(ParagraphKind kind, std::string text) { add({kind, std::move(text)}); }

  void add(ScriptParagraph paragraph) {
    const ParagraphKind kind = paragraph.kind;
    const bool continues = !paragraphs_.empty() && !after_empty_line_ &&
                           paragraphs_.back().kind == kind &&
                           (kind == ParagraphKind::action || kind == ParagraphKind::dialogue ||
                            kind == ParagraphKind::centered);
    if (continues) {
      paragraphs_.back().text.append(held_empty_lines_ + 1, '\n') += paragraph.text;
    } else {
      paragraphs_.push_back(std::move(paragraph));
    }
    held_empty_lines_ = 0;
  }

  std::vector<std::string_view> lines_;
  std::vector<bool> emptied_;  // per line
  std::size_t next_ = 0;
  std::vector<ScriptParagraph> paragraphs_;
  bool after_empty_line_ = true;  // the start of the script counts as one
  bool in_speech_ = false;
  bool after_emptied_line_ = false;  // within a speech
  std::size_t held_empty_lines_ = 0;
};

}  // namespace

ScriptText fountain_script_text(std::string_view text) {
  const KeptText kept = MarkupRemover(without_byte_order_mark(text)).text();
  return lay_out_screenplay(FountainReader(kept).paragraphs());
}

bool is_fountain(const std::filesystem::path& script) {
  return ends_with_caseless(script.filename().string(), ".fountain");
}

}  // namespace tavrin
