#include "engine/reading/final_draft_script.h"

#include <unicode/ucnv.h>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reading/screenplay_layout.h"
#include "engine/script/revision_colours.h"
#include "engine/script/script_text.h"
#include "engine/text/ascii_text.h"
#include "engine/text/lines.h"
#include "engine/text/unicode_text.h"
#include "engine/text/utf16_text.h"
#include "tavrin/engine_error.h"
#include "tavrin/revisions.h"

namespace tavrin {
namespace {

// The text after the markup that ends with `end`, or an empty text when it never ends.
std::string_view after(std::string_view text, std::string_view end) {
  const std::size_t found = text.find(end);
  return found == std::string_view::npos ? std::string_view() : text.substr(found + end.size());
}

// Skips a document type declaration, whose internal subset in brackets may hold ">" itself, also
// inside quoted values and comments, which may hold brackets and quotes too.
std::string_view after_doctype(std::string_view text) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = text.find(c, i + 1);
    } else if (text.substr(i).starts_with("<!--")) {
      i = text.find("-->", i + 4);
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == '>' && depth <= 0) {
      return text.substr(i + 1);
    }
    if (i == std::string_view::npos) {
      break;
    }
  }
  return {};
}

// Whether the first element of the XML document is <FinalDraft>: only the prolog (declaration,
// comments, processing instructions, document type) may stand before it.
bool has_final_draft_root(std::string_view text) {
  text = without_byte_order_mark(text);
  for (text = skip_ascii_white_space(text); text.starts_with("<");
       text = skip_ascii_white_space(text)) {
    if (text.starts_with("<?")) {
      text = after(text, "?>");
    } else if (text.starts_with("<!--")) {
      text = after(text, "-->");
    } else if (text.starts_with("<!DOCTYPE")) {
      text = after_doctype(text);
    } else {
      constexpr std::string_view root = "<FinalDraft";
      return text.starts_with(root) &&
             (text.size() == root.size() ||
              std::string_view(" \t\r\n/>").find(text[root.size()]) != std::string_view::npos);
    }
  }
  return false;
}

// The start of the document as UTF-8, for one in UTF-16 with a byte-order mark; enough for its
// prolog.
std::string utf8_prefix(std::string_view bytes) {
  constexpr std::size_t kPrefix = std::size_t{64} << 10;
  std::size_t size = std::min(bytes.size(), kPrefix) & ~std::size_t{1};
  // Not half a surrogate pair: a unit D800 to DBFF comes first in a pair.
  const std::size_t high_byte = bytes.starts_with("\xFF\xFE") ? 1 : 0;
  if (size > 2 && (static_cast<unsigned char>(bytes[size - 2 + high_byte]) & 0xFC) == 0xD8) {
    size -= 2;
  }
  return utf16_to_utf8(bytes.substr(0, size)).value_or("");
}

}  // namespace

bool is_final_draft(std::string_view bytes) {
  return has_final_draft_root(has_utf16_byte_order_mark(bytes) ? utf8_prefix(bytes) : bytes);
}

namespace {

// pugixml reads past a document type declaration without acting on it, so the entities it
// declares are neither expanded nor fetched. It leaves the escapes and character references of
// the text and the attributes as they stand (no parse_escapes), to be decoded where the text is
// taken from them (decoded_into): pugixml would write a reference to a character that XML forbids
// as bytes that are no UTF-8, or as a NUL that ends the text.
// A run of blanks alone ("<Text> </Text>", often between two styled runs) is text like any other.
// The text that begins an element is kept as the element's value rather than as a node of its
// own: a script of a hundred megabytes has a million such runs.
constexpr unsigned kParseOptions = (pugi::parse_default & ~pugi::parse_escapes) |
                                   pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

// Whether XML allows the character in a document.
bool is_xml_character(unsigned long c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The character that a character reference's digits ("65", "x41") name, past U+10FFFF counting
// as 0x110000, or nothing when they are no number.
std::optional<unsigned long> referenced_character(std::string_view digits) {
  const bool hex = digits.starts_with('x');
  const unsigned long base = hex ? 16 : 10;
  digits.remove_prefix(hex ? 1 : 0);
  if (digits.empty()) {
    return std::nullopt;
  }
  unsigned long character = 0;
  for (const char c : digits) {
    unsigned long digit = base;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned long>(c - '0');
    } else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
      digit = static_cast<unsigned long>((c | 0x20) - 'a' + 10);
    }
    if (digit >= base) {
      return std::nullopt;
    }
    character = std::min(character * base + digit, 0x110000UL);
  }
  return character;
}

// The text of an element's content or an attribute's value, which pugixml left undecoded,
// appended to `text`: XML's five escapes and its character references decoded, a reference to a
// character that XML forbids (NUL, a surrogate, one past U+10FFFF ...) as U+FFFD. Anything else
// that begins with '&' stays as it stands.
void decoded_into(std::string& text, std::string_view value) {
  static constexpr std::array<std::pair<std::string_view, char>, 5> kEscapes = {
      {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}}};
  for (std::size_t at = value.find('&'); at != std::string_view::npos; at = value.find('&')) {
    text.append(value.substr(0, at));
    value.remove_prefix(at);
    const std::size_t end = value.find(';');
    const std::string_view name =
        end == std::string_view::npos ? std::string_view() : value.substr(1, end - 1);
    const auto escape = std::find_if(kEscapes.begin(), kEscapes.end(),
                                     [name](const auto& escape) { return escape.first == name; });
    const std::optional<unsigned long> character =
        name.starts_with('#') ? referenced_character(name.substr(1)) : std::nullopt;
    if (escape != kEscapes.end()) {
      text += escape->second;
    } else if (character) {
      unicode::append_utf8(
          text, is_xml_character(*character) ? static_cast<char32_t>(*character) : U'\uFFFD');
    } else {
      text += '&';
      value.remove_prefix(1);
      continue;
    }
    value.remove_prefix(end + 1);
  }
  text.append(value);
}

std::string decoded(std::string_view value) {
  std::string text;
  decoded_into(text, value);
  return text;
}

// The printed kinds of the paragraph types that are not laid out as action. Action, General,
// Shot, Cast List and the types that a template adds all stand at the left margin.
constexpr std::array<std::pair<std::string_view, ParagraphKind>, 7> kKinds = {{
    {"Scene Heading", ParagraphKind::scene_heading},
    {"Character", ParagraphKind::character},
    {"Parenthetical", ParagraphKind::parenthetical},
    {"Dialogue", ParagraphKind::dialogue},
    {"Transition", ParagraphKind::transition},
    {"New Act", ParagraphKind::centered},
    {"End of Act", ParagraphKind::centered},
}};

// Nothing for the outline elements ("Outline", "Outline Body"), the writer's plan of the story,
// which Final Draft leaves out of the printed script.
std::optional<ParagraphKind> kind_of(std::string_view type) {
  if (type.starts_with("Outline")) {
    return std::nullopt;
  }
  const auto found = std::find_if(kKinds.begin(), kKinds.end(),
                                  [type](const auto& kind) { return kind.first == type; });
  return found == kKinds.end() ? ParagraphKind::action : found->second;
}

// Title page paragraphs are placed by their alignment alone.
ParagraphKind title_page_kind(pugi::xml_node paragraph) {
  const std::string alignment = decoded(paragraph.attribute("Alignment").value());
  if (alignment == "Center") {
    return ParagraphKind::centered;
  }
  return alignment == "Right" ? ParagraphKind::transition : ParagraphKind::action;
}

// An attribute written with line breaks in it (a scene number "12&#10;") stands on one line all
// the same.
std::string one_line_value(std::string_view value) {
  std::string line(unicode::trim(value));
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return line;
}

// The colour of each revision of the document's revision set by its ID, as its name gives it
// ("Blue Rev.", "2nd Pink Revision"); the first, ID 0, is the unrevised script.
class RevisionSet {
 public:
  explicit RevisionSet(pugi::xml_node root) {
    for (const pugi::xml_node revision : root.child("Revisions").children("Revision")) {
      const std::string name = decoded(revision.attribute("Name").value());
      colours_.emplace_back(one_line_value(decoded(revision.attribute("ID").value())),
                            revision_colour_in(unicode::words_of(name)));
    }
  }

  // The colour of the revision that a text run carries (its Revision or RevisionID), empty when
  // it names none; nothing when the run is not revised.
  std::optional<std::string> of(pugi::xml_node run) const {
    pugi::xml_attribute attribute = run.attribute("Revision");
    if (!attribute) {
      attribute = run.attribute("RevisionID");
    }
    const std::string id = one_line_value(decoded(attribute.value()));
    if (id.empty() || id == "0") {
      return std::nullopt;
    }
    const auto found = std::find_if(colours_.begin(), colours_.end(),
                                    [&](const auto& revision) { return revision.first == id; });
    return found == colours_.end() ? std::string() : found->second;
  }

 private:
  std::vector<std::pair<std::string, std::string>> colours_;
};

// Whether the later of two colours is the first, an unknown colour counting as the earliest.
bool is_later(const std::string& colour, const std::string& than) {
  return is_earlier_revision(than, colour);
}

// The stretch of a paragraph's text that a revised run holds, but for its white space.
struct RevisedStretch {
  std::size_t first = 0, last = 0;  // byte offsets of its first and last characters
  std::string colour;
};

// The marks of the lines that the stretches touch, the lines counted as with_lf_line_ends cuts
// them: at each LF, and at each CR that no LF follows.
std::vector<RevisionMark> marks_of(std::string_view text,
                                   const std::vector<RevisedStretch>& stretches) {
  std::vector<RevisionMark> marks;
  const auto mark = [&](std::size_t line, const std::string& colour) {
    if (!marks.empty() && marks.back().line == line) {
      if (is_later(colour, marks.back().colour)) {
        marks.back().colour = colour;
      }
    } else {
      marks.push_back({line, 1, colour});
    }
  };
  std::size_t line = 0, offset = 0;
  const auto line_at = [&](std::size_t target) {
    for (; offset < target; ++offset) {
      const char c = text[offset];
      line += c == '\n' || (c == '\r' && (offset + 1 == text.size() || text[offset + 1] != '\n'));
    }
    return line;
  };
  for (const RevisedStretch& stretch : stretches) {
    const std::size_t first = line_at(stretch.first);
    for (std::size_t at = first, last = line_at(stretch.last); at <= last; ++at) {
      mark(at, stretch.colour);
    }
  }
  return marks;
}

// A paragraph's text and the marks of its revised lines.
struct ParagraphText {
  std::string text;
  std::vector<RevisionMark> revision_marks;
};

// The paragraph's Text runs joined as written, each line break in them as one LF: the text that
// begins a run, then its other text and CDATA. The paragraph's other children (scene properties,
// script notes, dynamic labels) are no part of the printed text. A run that carries a revision
// marks the lines that its text stands on.
ParagraphText paragraph_text(pugi::xml_node paragraph, const RevisionSet& revisions) {
  std::string text;
  std::vector<RevisedStretch> stretches;
  for (const pugi::xml_node run : paragraph.children("Text")) {
    const std::size_t start = text.size();
    decoded_into(text, run.value());
    for (const pugi::xml_node part : run.children()) {
      if (part.type() == pugi::node_pcdata) {
        decoded_into(text, part.value());
      } else if (part.type() == pugi::node_cdata) {
        text += part.value();
      }
    }
    const std::string_view added = std::string_view(text).substr(start);
    const std::size_t first = added.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
      continue;
    }
    if (std::optional<std::string> colour = revisions.of(run)) {
      stretches.push_back(
          {start + first, start + added.find_last_not_of(" \t\r\n"), std::move(*colour)});
    }
  }
  std::vector<RevisionMark> marks = marks_of(text, stretches);
  // pugixml turns the line ends written in the file into LF, but not a CR written as &#13;.
  return {with_lf_line_ends(std::move(text)), std::move(marks)};
}

// A heading stays on one line, with its scene number on both sides when it has one. Its scene
// properties state the scene's printed length and page, as Final Draft paginated it.
ScriptParagraph heading(pugi::xml_node paragraph, ParagraphText read) {
  std::string text = std::move(read.text);
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::string number = one_line_value(decoded(paragraph.attribute("Number").value()));
  if (!number.empty()) {
    text = number + " " + text + " " + number;
  }
  const pugi::xml_node properties = paragraph.child("SceneProperties");
  std::vector<RevisionMark> marks;
  for (RevisionMark& mark : read.revision_marks) {
    if (marks.empty()) {
      marks.push_back({0, 1, std::move(mark.colour)});
    } else if (is_later(mark.colour, marks.back().colour)) {
      marks.back().colour = std::move(mark.colour);
    }
  }
  return {ParagraphKind::scene_heading,
          std::move(text),
          std::move(number),
          one_line_value(decoded(properties.attribute("Length").value())),
          one_line_value(decoded(properties.attribute("Page").value())),
          std::move(marks)};
}

void append_paragraph(pugi::xml_node paragraph, const RevisionSet& revisions,
                      std::vector<ScriptParagraph>& paragraphs) {
  const std::optional<ParagraphKind> kind = kind_of(decoded(paragraph.attribute("Type").value()));
  if (!kind) {
    return;
  }
  ParagraphText read = paragraph_text(paragraph, revisions);
  if (*kind == ParagraphKind::scene_heading) {
    paragraphs.push_back(heading(paragraph, std::move(read)));
  } else {
    paragraphs.push_back({*kind, std::move(read.text), {}, {}, {}, std::move(read.revision_marks)});
  }
}

// A dual dialogue stands as one paragraph that holds the speeches of both speakers, the left one
// first; they are laid out one after the other.
void append_script(pugi::xml_node content, const RevisionSet& revisions,
                   std::vector<ScriptParagraph>& paragraphs) {
  for (const pugi::xml_node paragraph : content.children("Paragraph")) {
    if (const pugi::xml_node dual = paragraph.child("DualDialogue")) {
      for (const pugi::xml_node speech : dual.children("Paragraph")) {
        append_paragraph(speech, revisions, paragraphs);
      }
    } else {
      append_paragraph(paragraph, revisions, paragraphs);
    }
  }
}

// The title page belongs to no scene: its revisions mark nothing.
void append_title_page(pugi::xml_node content, std::vector<ScriptParagraph>& paragraphs) {
  const RevisionSet none{pugi::xml_node()};
  for (const pugi::xml_node paragraph : content.children("Paragraph")) {
    paragraphs.push_back({title_page_kind(paragraph), paragraph_text(paragraph, none).text});
  }
}

const char* converter_name(pugi::xml_encoding encoding) {
  switch (encoding) {
    case pugi::encoding_utf16_le:
      return "UTF-16LE";
    case pugi::encoding_utf16_be:
      return "UTF-16BE";
    case pugi::encoding_utf32_le:
      return "UTF-32LE";
    case pugi::encoding_utf32_be:
      return "UTF-32BE";
    case pugi::encoding_latin1:
      return "ISO-8859-1";
    default:
      return nullptr;
  }
}

// The document in UTF-8, as pugixml parses it and counts its offsets: a document in another
// encoding is converted first.
std::string parsed_text(std::string_view bytes, pugi::xml_encoding encoding) {
  const char* name = converter_name(encoding);
  if (name == nullptr) {
    return std::string(bytes);
  }
  // Each character of these encodings takes at most twice as many bytes in UTF-8.
  std::string text(bytes.size() * 2, '\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_convert("UTF-8", name, text.data(), static_cast<int32_t>(text.size()),
                                      bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  text.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return text;
}

// "line {line}, column {column}" of a byte offset in UTF-8 text, both counted from 1, columns in
// characters; LF, CR LF and a lone CR each end a line, and a byte-order mark takes no column.
std::string position_of(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t line_start =
      text.starts_with(kByteOrderMark) ? std::min(offset, kByteOrderMark.size()) : 0;
  for (std::size_t i = line_start; i < offset; ++i) {
    const char c = text[i];
    if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++line;
      line_start = i + 1;
    }
  }
  const std::size_t column =
      1 + unicode::code_point_count(text.substr(line_start, offset - line_start));
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

[[noreturn]] void fail_malformed(const std::filesystem::path& script, std::string_view text,
                                 std::size_t offset, std::string_view description) {
  throw EngineError(script, "is not well-formed XML: " + position_of(text, offset) + ": " +
                                std::string(description));
}

// The encoding of the document, as pugixml tells it from its first bytes and declaration, which
// stand well within the first 64 KiB: the rest need not be parsed for it.
pugi::xml_encoding encoding_of(std::string_view bytes) {
  pugi::xml_document document;
  const std::string_view start = bytes.substr(0, std::size_t{64} << 10);
  return document.load_buffer(start.data(), start.size(), pugi::parse_minimal).encoding;
}

// The document as parsed: its UTF-8 text, checked, which the parser reads and writes in place.
std::string checked_text(std::string_view bytes, pugi::xml_encoding encoding,
                         const std::filesystem::path& script) {
  std::string text = parsed_text(bytes, encoding);
  if (encoding == pugi::encoding_utf8) {
    if (const auto invalid = unicode::find_invalid_utf8(text)) {
      throw EngineError(script, "is not valid UTF-8: " + position_of(text, *invalid));
    }
  }
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
    fail_malformed(script, text, nul, "NUL character");
  }
  return text;
}

// Parses the document, which must be well-formed and, when it is UTF-8, valid UTF-8: pugixml
// decodes other encodings itself but passes the bytes of a UTF-8 document through unchecked. A
// document in another encoding is parsed as its UTF-8 form. The document points into the text,
// which it parses in place rather than copy a script of 100 MB once more. The bytes, kept to tell
// where a fault stands, go when the parse is done.
void parse(pugi::xml_document& document, std::string& text, std::string bytes,
           const std::filesystem::path& script) {
  if (bytes.size() > kMaxFinalDraftBytes) {
    throw EngineError(script, "is larger than 100 MB");
  }
  const pugi::xml_encoding encoding = encoding_of(bytes);
  text = checked_text(bytes, encoding, script);
  const pugi::xml_parse_result parsed =
      document.load_buffer_inplace(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  if (!parsed) {
    // The parser has written over the text; its position is told in the text as it was.
    fail_malformed(script, checked_text(bytes, encoding, script),
                   static_cast<std::size_t>(parsed.offset), parsed.description());
  }
}

// The paragraphs that the content holds, each speech of a dual dialogue counted, so that their
// list is made at its size.
std::size_t paragraph_count(pugi::xml_node content) {
  std::size_t count = 0;
  for (const pugi::xml_node paragraph : content.children("Paragraph")) {
    const pugi::xml_node dual = paragraph.child("DualDialogue");
    const auto speeches = dual.children("Paragraph");
    count += dual ? static_cast<std::size_t>(std::distance(speeches.begin(), speeches.end())) : 1;
  }
  return count;
}

// The paragraphs of the title page and of the script, in order.
std::vector<ScriptParagraph> paragraphs_of(std::string bytes, const std::filesystem::path& script) {
  std::string text;
  pugi::xml_document document;
  parse(document, text, std::move(bytes), script);
  const pugi::xml_node root = document.document_element();
  std::vector<ScriptParagraph> paragraphs;
  paragraphs.reserve(paragraph_count(root.child("TitlePage").child("Content")) +
                     paragraph_count(root.child("Content")));
  append_title_page(root.child("TitlePage").child("Content"), paragraphs);
  append_script(root.child("Content"), RevisionSet(root), paragraphs);
  return paragraphs;
}

}  // namespace

// The document and its text go before the layout, which needs only the paragraphs.
ScriptText final_draft_script_text(std::string bytes, const std::filesystem::path& script) {
  return lay_out_screenplay(paragraphs_of(std::move(bytes), script));
}

}  // namespace tavrin
