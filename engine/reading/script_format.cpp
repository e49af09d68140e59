#include "engine/reading/script_format.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/reading/final_draft_script.h"
#include "engine/reading/fountain_script.h"
#include "engine/reading/pdf/pdf_reading.h"
#include "engine/reading/plain_text.h"
#include "engine/text/ascii_text.h"
#include "engine/text/utf16_text.h"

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

// Other readers take a PDF whose marker follows a byte-order mark or blank lines.
bool is_pdf(const std::filesystem::path&, std::string_view bytes) {
  return skip_xml_blanks(without_byte_order_mark(bytes)).starts_with("%PDF-");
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

bool is_final_draft(const std::filesystem::path&, std::string_view bytes) {
  return has_final_draft_root(has_utf16_byte_order_mark(bytes) ? utf8_prefix(bytes) : bytes);
}

bool is_fountain(const std::filesystem::path& script, std::string_view) {
  return ends_with_caseless(script.filename().string(), ".fountain");
}

ScriptText read_pdf(std::string bytes, const std::filesystem::path& script) {
  return read_pdf_script(bytes, script);
}

ScriptText read_final_draft(std::string bytes, const std::filesystem::path& script) {
  return final_draft_script_text(std::move(bytes), script);
}

ScriptText read_fountain(std::string bytes, const std::filesystem::path& script) {
  return fountain_script_text(decoded_text(std::move(bytes), script));
}

constexpr std::array<ScriptFormatEntry, 4> kScriptFormats{{
    {ScriptFormat::text, "Plain text", "Text files", "*.txt", nullptr, plain_text_script},
    {ScriptFormat::pdf, "PDF", "PDF scripts", "*.pdf", is_pdf, read_pdf},
    {ScriptFormat::final_draft, "Final Draft", "Final Draft scripts", "*.fdx", is_final_draft,
     read_final_draft},
    {ScriptFormat::fountain, "Fountain", "Fountain scripts", "*.fountain", is_fountain,
     read_fountain},
}};

std::string filter(std::string_view name, std::string_view patterns) {
  return std::string(name) + " (" + std::string(patterns) + ")";
}

}  // namespace

std::span<const ScriptFormatEntry> script_formats() {
  return kScriptFormats;
}

const ScriptFormatEntry& script_format_entry(ScriptFormat format) {
  return *std::find_if(kScriptFormats.begin(), kScriptFormats.end(),
                       [format](const ScriptFormatEntry& entry) { return entry.format == format; });
}

ScriptFormat script_format(const std::filesystem::path& script, std::string_view bytes) {
  for (const ScriptFormatEntry& entry : kScriptFormats) {
    if (entry.detects != nullptr && entry.detects(script, bytes)) {
      return entry.format;
    }
  }
  return ScriptFormat::text;
}

std::string script_file_filter() {
  std::string patterns;
  for (const ScriptFormatEntry& entry : kScriptFormats) {
    if (!patterns.empty()) {
      patterns += ' ';
    }
    patterns += entry.filter_pattern;
  }
  std::string filters = filter("All scripts", patterns);
  for (const ScriptFormatEntry& entry : kScriptFormats) {
    filters += ";;" + filter(entry.filter_name, entry.filter_pattern);
  }
  return filters + ";;" + filter("All files", "*");
}

}  // namespace tavrin
