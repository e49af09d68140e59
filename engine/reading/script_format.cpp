/*
 * Decides which format a script file has and which function reads it. Two parallel tables drive
 * this: kFormatNames is the list given out for display, kReaders pairs each format with its
 * detection and its reader. script_format tries the detections in table order, and
 * script_format_reader looks up the entry for a format already known.
 */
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

// Gives read_pdf_script, which can take more arguments, the one signature that the table's
// function pointers share.
ScriptText read_pdf(std::string bytes, const std::filesystem::path& script) {
  return read_pdf_script(bytes, script);
}

ScriptText read_final_draft(std::string bytes, const std::filesystem::path& script) {
  return final_draft_script_text(std::move(bytes), script);
}

// Decoded first as plain text is, so a Fountain file may also be UTF-16 and fails with the same
// messages.
ScriptText read_fountain(std::string bytes, const std::filesystem::path& script) {
  return fountain_script_text(decoded_text(std::move(bytes), script));
}

constexpr std::array<ScriptFormatName, 4> kFormatNames{{
    {ScriptFormat::text, "Plain text", "Text files", "*.txt"},
    {ScriptFormat::pdf, "PDF", "PDF scripts", "*.pdf"},
    {ScriptFormat::final_draft, "Final Draft", "Final Draft scripts", "*.fdx"},
    {ScriptFormat::fountain, "Fountain", "Fountain scripts", "*.fountain"},
}};

// In the order of kFormatNames, which is the order of detection.
constexpr std::array<ScriptFormatReader, 4> kReaders{{
    {ScriptFormat::text, nullptr, plain_text_script},
    {ScriptFormat::pdf,
     [](const std::filesystem::path&, std::string_view bytes) { return is_pdf(bytes); }, read_pdf},
    {ScriptFormat::final_draft,
     [](const std::filesystem::path&, std::string_view bytes) { return is_final_draft(bytes); },
     read_final_draft},
    {ScriptFormat::fountain,
     [](const std::filesystem::path& script, std::string_view) { return is_fountain(script); },
     read_fountain},
}};

// Checked at compile time: an entry added to or moved in one table alone stops the build.
static_assert([] {
  for (std::size_t i = 0; i < kReaders.size(); ++i) {
    if (kReaders[i].format != kFormatNames[i].format) {
      return false;
    }
  }
  return kReaders.size() == kFormatNames.size();
}());

}  // namespace

std::span<const ScriptFormatName> script_formats() {
  return kFormatNames;
}

// The format must have an entry in kReaders, since the search result is dereferenced as it is.
const ScriptFormatReader& script_format_reader(ScriptFormat format) {
  return *std::find_if(
      kReaders.begin(), kReaders.end(),
      [format](const ScriptFormatReader& reader) { return reader.format == format; });
}

ScriptFormat script_format(const std::filesystem::path& script, std::string_view bytes) {
  for (const ScriptFormatReader& reader : kReaders) {
    // Plain text has no detection and is skipped though it stands first; it is the answer only
    // when the loop ends. A file named "a.fountain" that begins with "%PDF-" is a PDF, as that
    // entry comes earlier.
    if (reader.detects != nullptr && reader.detects(script, bytes)) {
      return reader.format;
    }
  }
  return ScriptFormat::text;
}

}  // namespace tavrin
