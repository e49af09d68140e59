#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/script/script_text.h"

namespace tavrin {

enum class ScriptFormat { text, pdf, final_draft, fountain };

// A script format that Tavrin reads: how the file dialog offers it, how a file is told to be of
// it, and how it is read as text.
struct ScriptFormatEntry {
  ScriptFormat format;
  std::string_view name;            // as the README lists it
  std::string_view filter_name;     // of the file dialog's filter, such as "PDF scripts"
  std::string_view filter_pattern;  // such as "*.pdf"
  // Whether the file is of this format, by its content or name; none for plain text, the format
  // of every file that no other format takes.
  bool (*detects)(const std::filesystem::path& script, std::string_view bytes);
  // Throws EngineError when the bytes are not a script of this format.
  ScriptText (*read)(std::string bytes, const std::filesystem::path& script);
};

// Every format, plain text first. A file is of the first format whose detection takes it: a PDF
// by the "%PDF-" that it begins with, Final Draft by its XML root element FinalDraft, Fountain by
// a name ending in ".fountain" (any case).
std::span<const ScriptFormatEntry> script_formats();

const ScriptFormatEntry& script_format_entry(ScriptFormat format);

// The kind of script in the file, told from its content where the format allows.
ScriptFormat script_format(const std::filesystem::path& script, std::string_view bytes);

// The file dialog's filters, separated by ";;": first all scripts, then one per format, plain
// text first, then all files.
std::string script_file_filter();

}  // namespace tavrin
