#include "engine/script_format.h"

#include <algorithm>
#include <cctype>

namespace tavrin {
namespace {

bool starts_with_caseless(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

bool ends_with_caseless(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         starts_with_caseless(text.substr(text.size() - suffix.size()), suffix);
}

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
  constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
  if (text.starts_with(byte_order_mark)) {
    text.remove_prefix(byte_order_mark.size());
  }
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
