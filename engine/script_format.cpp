#include "engine/script_format.h"

#include "engine/ascii_text.h"
#include "engine/script_text.h"

namespace tavrin {
namespace {

std::string_view skip_xml_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// The text after the markup that ends with `end`, or an empty text when it never ends.
std::string_view after(std::string_view text, std::string_view end) {
  const std::size_t found = text.find(end);
  return found == std::string_view::npos ? std::string_view() : text.substr(found + end.size());
}

// Skips a document type declaration, whose internal subset in brackets may hold ">" itself.
std::string_view after_doctype(std::string_view text) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[') {
      ++depth;
    } else if (text[i] == ']') {
      --depth;
    } else if (text[i] == '>' && depth <= 0) {
      return text.substr(i + 1);
    }
  }
  return {};
}

// Whether the first element of the XML document is <FinalDraft>: only the prolog (declaration,
// comments, processing instructions, document type) may stand before it.
bool has_final_draft_root(std::string_view text) {
  text = without_byte_order_mark(text);
  for (text = skip_xml_blanks(text); text.starts_with("<"); text = skip_xml_blanks(text)) {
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

}  // namespace

ScriptFormat script_format(const std::filesystem::path& script, std::string_view bytes) {
  if (bytes.starts_with("%PDF-")) {
    return ScriptFormat::pdf;
  }
  if (has_final_draft_root(bytes)) {
    return ScriptFormat::final_draft;
  }
  if (ends_with_caseless(script.filename().string(), ".fountain")) {
    return ScriptFormat::fountain;
  }
  return ScriptFormat::text;
}

}  // namespace tavrin
