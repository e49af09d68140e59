#pragma once

#include <filesystem>
#include <string>

#include "engine/reading/script_format.h"
#include "engine/script/script_text.h"
#include "tavrin/stop_request.h"

namespace tavrin {

// A script as read from its file: its format, its text, and for a PDF script also the file's own
// bytes, from which its pages are copied; other formats leave them empty.
struct ScriptFile {
  ScriptFormat format = ScriptFormat::text;
  ScriptText script;
  std::string pdf;
};

// Reads a script as plain text with LF line ends, whatever its format (script_format.h): a PDF,
// Final Draft or Fountain script is converted; any other file is read as strict UTF-8, CR LF and
// lone CR turned into LF, a byte-order mark kept. Throws EngineError naming the path, and Stopped
// when `stop` asked the reading of a PDF script, the one that can take long, to stop.
ScriptFile read_script(const std::filesystem::path& script, const StopRequest& stop = {});

}  // namespace tavrin
