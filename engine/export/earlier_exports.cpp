/*
 * Remembers which script wrote each file during the exports of one command, so that a later export
 * can tell when it would replace another script's file. add() records the files of a finished
 * export, and other_writer() looks one up before the next export writes. Both build their keys
 * with key_of, from the folder's device and inode and a hash of the name, so a folder reached by
 * two paths is still one folder.
 */
#include "tavrin/earlier_exports.h"

#include <algorithm>
#include <functional>
#include <system_error>
#include <unordered_map>

#include "engine/export/scene_export.h"
#include "engine/script/scene_file_name.h"

namespace tavrin {

namespace fs = std::filesystem;

// From /films, cuts/../pilot.txt gives /films/pilot.txt. Only the text of the path is normalized:
// links are not resolved. When no absolute path can be had, the path as given serves.
std::string script_identity(const fs::path& script) {
  std::error_code no_folder;
  const fs::path whole = fs::absolute(script, no_folder);
  return (no_folder ? script : whole).lexically_normal().string();
}

// Each part is mixed into the hash so far, so the order of the parts matters.
std::size_t EarlierExports::KeyHash::operator()(const Key& key) const {
  std::size_t hash = std::hash<dev_t>{}(key.folder.device);
  for (const std::size_t part : {std::hash<ino_t>{}(key.folder.inode), key.name_hash}) {
    hash ^= part + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  }
  return hash;
}

EarlierExports::Key EarlierExports::key_of(const FileIdentity& folder, std::string_view name) {
  return {folder, std::hash<std::string>{}(caseless_name(name))};
}

void EarlierExports::add(const fs::path& script, const ExportSummary& summary) {
  const std::string identity = script_identity(script);
  auto known = std::find(scripts_.begin(), scripts_.end(), identity);
  if (known == scripts_.end()) {
    known = scripts_.insert(known, identity);
  }
  // Files refer to their script by its place in scripts_, which stays right because new scripts go
  // only at the end.
  const auto writer = static_cast<std::size_t>(known - scripts_.begin());
  std::unordered_map<std::string, FileIdentity> folders;
  for (const WrittenFolder& folder : summary.written_folders) {
    folders.emplace(folder.name, folder.identity);
  }
  for (const CreatedFile& file : summary.created_files) {
    for (const fs::path* path : {&file.path, &file.pdf_path}) {
      const fs::path parent = path->parent_path();
      // The output folder itself is listed under the empty name, a folder inside it under its own
      // last name.
      const auto folder = folders.find(
          parent == summary.output_folder ? std::string() : parent.filename().string());
      if (!path->empty() && folder != folders.end()) {
        // A file written again belongs to its latest writer.
        files_[key_of(folder->second, path->filename().native())] = writer;
      }
    }
  }
}

const std::string* EarlierExports::other_writer(const FileIdentity& folder, std::string_view name,
                                                const std::string& script) const {
  const auto file = files_.find(key_of(folder, name));
  if (file == files_.end() || scripts_[file->second] == script) {
    return nullptr;
  }
  return &scripts_[file->second];
}

}  // namespace tavrin
