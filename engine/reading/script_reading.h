#pragma once

#include <filesystem>
#include <string>

#include "engine/reading/script_format.h"
#include "engine/script/script_text.h"
#include "tavrin/stop_request.h"

namespace tavrin {

// Reads a script as plain text with LF line ends, whatever its format (script_format.h): a PDF,
// Final Draft or Fountain script is converted; any other file is read as strict UTF-8, CR LF and
// lone CR turned into LF, a byte-order mark kept. Throws EngineError naming the path.
ScriptText read_script(const std::filesystem::path& script);

// A script read as read_script reads it, and for a PDF script also its bytes, from which its
// pages are copied; other formats leave them empty. The reading of a PDF script stops when `stop`
// asks it to (Stopped).
struct PrintedScript {
  ScriptText script;
  std::string pdf;
  ScriptFormat format = ScriptFormat::text;
};
PrintedScript read_printed_script(const std::filesystem::path& script,
                                  const StopRequest& stop = {});

}  // namespace tavrin
