#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/script/script_text.h"
#include "tavrin/script_formats.h"

namespace tavrin {

// How a file is told to be of a format, and how it is read as text.
struct ScriptFormatReader {
  ScriptFormat format;
  // Whether the file is of this format, by its content or name; none for plain text, the format
  // of every file that no other format takes.
  bool (*detects)(const std::filesystem::path& script, std::string_view bytes);
  // Throws EngineError when the bytes are not a script of this format.
  ScriptText (*read)(std::string bytes, const std::filesystem::path& script);
};

const ScriptFormatReader& script_format_reader(ScriptFormat format);

// The kind of script in the file, told from its content where the format allows: the first format
// whose detection takes it, in the order of script_formats(). A PDF by the "%PDF-" that it begins
// with, Final Draft by its XML root element FinalDraft, Fountain by a name ending in ".fountain"
// (any case).
ScriptFormat script_format(const std::filesystem::path& script, std::string_view bytes);

}  // namespace tavrin
