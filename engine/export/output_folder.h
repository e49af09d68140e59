#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/files/atomic_file.h"

namespace tavrin {

// The folder that holds the script: its parent, or "." for a bare file name.
std::filesystem::path script_folder(const std::filesystem::path& script);

// "{script name} (Tavrin)", the script's file name without its last extension (base_name_of):
// the name of the folder beside the script that its export writes into unless told otherwise.
std::string own_output_folder_name(const std::filesystem::path& script);

// That folder, beside the script.
std::filesystem::path own_output_folder(const std::filesystem::path& script);

// An output folder keeps the identity of the script whose export last wrote into it
// (script_identity) as an extended attribute: its mark. Versions before marked it with the
// script's file name alone.
struct FolderMark {
  bool kept = false;                  // the file system keeps marks
  std::optional<std::string> script;  // none before any export marked the folder
};

FolderMark read_mark(const StagingFolder& folder);

// Marks the folder as written by the script. A mark that the system cannot keep, such as a path
// too long for it, goes: no mark tells of another script then.
void write_mark(const StagingFolder& folder, const std::string& script);

// Whether the mark names the script; a mark without a folder, of an earlier version, names any
// script of its file name.
bool marks_script(const std::string& mark, const std::string& identity);

}  // namespace tavrin
