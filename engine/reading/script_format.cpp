#include "engine/reading/script_format.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/reading/final_draft_script.h"
#include "engine/reading/fountain_script.h"
#include "engine/reading/pdf/pdf_reading.h"
#include "engine/reading/plain_text.h"

namespace tavrin {
namespace {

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
    {ScriptFormat::pdf, "PDF", "PDF scripts", "*.pdf",
     [](const std::filesystem::path&, std::string_view bytes) { return is_pdf(bytes); }, read_pdf},
    {ScriptFormat::final_draft, "Final Draft", "Final Draft scripts", "*.fdx",
     [](const std::filesystem::path&, std::string_view bytes) { return is_final_draft(bytes); },
     read_final_draft},
    {ScriptFormat::fountain, "Fountain", "Fountain scripts", "*.fountain",
     [](const std::filesystem::path& script, std::string_view) { return is_fountain(script); },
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
