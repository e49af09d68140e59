#include "engine/readers/final_draft_script.h"

#include <unicode/ucnv.h>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine_error.h"
#include "engine/readers/screenplay_layout.h"
#include "engine/script_text.h"
#include "engine/unicode_text.h"

namespace tavrin {
namespace {

// pugixml reads past a document type declaration without acting on it, so the entities it
// declares are neither expanded nor fetched: only XML's own escapes and character references are
// decoded.
// A run of blanks alone ("<Text> </Text>", often between two styled runs) is text like any other.
// The text that begins an element is kept as the element's value rather than as a node of its
// own: a script of a hundred megabytes has a million such runs.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;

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
  const std::string_view alignment = paragraph.attribute("Alignment").value();
  if (alignment == "Center") {
    return ParagraphKind::centered;
  }
  return alignment == "Right" ? ParagraphKind::transition : ParagraphKind::action;
}

// The paragraph's Text runs joined as written, each line break in them as one LF: the text that
// begins a run, then its other text and CDATA. The paragraph's other children (scene properties,
// script notes, dynamic labels) are no part of the printed text.
std::string paragraph_text(pugi::xml_node paragraph) {
  std::string text;
  for (const pugi::xml_node run : paragraph.children("Text")) {
    text += run.value();
    for (const pugi::xml_node part : run.children()) {
      if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
        text += part.value();
      }
    }
  }
  // pugixml turns the line ends written in the file into LF, but not a CR written as &#13;.
  return with_lf_line_ends(std::move(text));
}

// A scene number written with line breaks in it ("12&#10;") stands on one line all the same.
std::string one_line_number(std::string_view number) {
  std::string line(unicode::trim(number));
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return line;
}

// A heading stays on one line, with its scene number on both sides when it has one.
ScriptParagraph heading(pugi::xml_node paragraph, std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::string number = one_line_number(paragraph.attribute("Number").value());
  if (!number.empty()) {
    text = number + " " + text + " " + number;
  }
  return {ParagraphKind::scene_heading, std::move(text), std::move(number)};
}

void append_paragraph(pugi::xml_node paragraph, std::vector<ScriptParagraph>& paragraphs) {
  const std::optional<ParagraphKind> kind = kind_of(paragraph.attribute("Type").value());
  if (!kind) {
    return;
  }
  std::string text = paragraph_text(paragraph);
  if (*kind == ParagraphKind::scene_heading) {
    paragraphs.push_back(heading(paragraph, std::move(text)));
  } else {
    paragraphs.push_back({*kind, std::move(text)});
  }
}

// A dual dialogue stands as one paragraph that holds the speeches of both speakers, the left one
// first; they are laid out one after the other.
void append_script(pugi::xml_node content, std::vector<ScriptParagraph>& paragraphs) {
  for (const pugi::xml_node paragraph : content.children("Paragraph")) {
    if (const pugi::xml_node dual = paragraph.child("DualDialogue")) {
      for (const pugi::xml_node speech : dual.children("Paragraph")) {
        append_paragraph(speech, paragraphs);
      }
    } else {
      append_paragraph(paragraph, paragraphs);
    }
  }
}

void append_title_page(pugi::xml_node content, std::vector<ScriptParagraph>& paragraphs) {
  for (const pugi::xml_node paragraph : content.children("Paragraph")) {
    paragraphs.push_back({title_page_kind(paragraph), paragraph_text(paragraph)});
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

// Whether XML allows the character in a document.
bool is_xml_character(unsigned long c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The length of the character reference ("&#65;", "&#x41;") at the start of the text and the
// character that it names, past U+10FFFF counting as 0x110000; nothing when no complete
// reference starts there.
struct Reference {
  std::size_t length;
  unsigned long character;
};
std::optional<Reference> reference_at(std::string_view text) {
  const bool hex = text.size() > 2 && text[2] == 'x';
  const unsigned long base = hex ? 16 : 10;
  unsigned long character = 0;
  std::size_t end = hex ? 3 : 2;
  const std::size_t first_digit = end;
  for (; end < text.size() && text[end] != ';'; ++end) {
    const char c = text[end];
    unsigned long digit = base;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned long>(c - '0');
    } else if (hex && ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')) {
      digit = static_cast<unsigned long>((c | 0x20) - 'a' + 10);
    }
    if (digit >= base) {
      return std::nullopt;
    }
    character = std::min(character * base + digit, 0x110000UL);
  }
  if (end == text.size() || end == first_digit) {
    return std::nullopt;
  }
  return Reference{end + 1, character};
}

// The document with every character reference to a character that XML does not allow (NUL, a
// surrogate, a value past U+10FFFF ...) turned into one to U+FFFD: decoded, such a reference
// would put bytes that are no UTF-8, or a NUL that ends the text, into the script. Comments and
// CDATA sections hold no references.
std::string with_unrepresentable_references_replaced(std::string document) {
  const std::string_view text = document;
  std::string replaced;
  std::size_t copied = 0;
  for (std::size_t at = text.find_first_of("&<"); at != std::string_view::npos;
       at = text.find_first_of("&<", at + 1)) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--") || rest.starts_with("<![CDATA[")) {
      const std::size_t end = text.find(rest[2] == '-' ? "-->" : "]]>", at);
      if (end == std::string_view::npos) {
        break;
      }
      at = end;
    } else if (rest.starts_with("&#")) {
      const std::optional<Reference> reference = reference_at(rest);
      if (reference && !is_xml_character(reference->character)) {
        replaced.append(text.substr(copied, at - copied));
        replaced += "&#xFFFD;";
        copied = at + reference->length;
      }
    }
  }
  if (copied == 0) {
    return document;  // as nearly every document: nothing to replace, nothing copied
  }
  replaced.append(text.substr(copied));
  return replaced;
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

// The document as parsed: its UTF-8 text, checked and with its unrepresentable references
// replaced, which the parser reads and writes in place.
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
  return with_unrepresentable_references_replaced(std::move(text));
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

// The paragraphs of the title page and of the script, in order.
std::vector<ScriptParagraph> paragraphs_of(std::string bytes, const std::filesystem::path& script) {
  std::string text;
  pugi::xml_document document;
  parse(document, text, std::move(bytes), script);
  const pugi::xml_node root = document.document_element();
  std::vector<ScriptParagraph> paragraphs;
  append_title_page(root.child("TitlePage").child("Content"), paragraphs);
  append_script(root.child("Content"), paragraphs);
  return paragraphs;
}

}  // namespace

// The document and its text go before the layout, which needs only the paragraphs.
ScriptText final_draft_script_text(std::string bytes, const std::filesystem::path& script) {
  return lay_out_screenplay(paragraphs_of(std::move(bytes), script));
}

}  // namespace tavrin
