/*
 * Names the folder an export writes into and keeps, as an extended attribute on it, the mark of
 * the script that last wrote there. An export reads the mark before it stages files, compares it
 * through marks_script, and writes its own only after the last files are committed.
 */
#include "engine/export/output_folder.h"

#include <sys/xattr.h>

#include <cerrno>
#include <utility>

#include "engine/script/scene_file_name.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScriptAttribute = "user.tavrin.script";

#if defined(ENOATTR)
constexpr int kNoAttribute = ENOATTR;
#else
constexpr int kNoAttribute = ENODATA;
#endif

// The macOS call takes two more arguments, a position and options.
ssize_t read_attribute(int fd, void* value, std::size_t size) {
#if defined(__APPLE__)
  return ::fgetxattr(fd, kScriptAttribute, value, size, 0, 0);
#else
  return ::fgetxattr(fd, kScriptAttribute, value, size);
#endif
}

}  // namespace

fs::path script_folder(const fs::path& script) {
  return script.has_parent_path() ? script.parent_path() : ".";
}

std::string own_output_folder_name(const fs::path& script) {
  return base_name_of(script.filename().string()) + " (Tavrin)";
}

fs::path own_output_folder(const fs::path& script) {
  return script_folder(script) / own_output_folder_name(script);
}

// The first call, with size 0, only asks for the length; the second fetches the text.
FolderMark read_mark(const StagingFolder& folder) {
  const ssize_t size = read_attribute(folder.fd(), nullptr, 0);
  if (size < 0) {
    // A missing attribute shows that marks can be kept here; another error counts as a file system
    // without them.
    return {errno == kNoAttribute, std::nullopt};
  }
  std::string script(static_cast<std::size_t>(size), '\0');
  const ssize_t read = read_attribute(folder.fd(), script.data(), script.size());
  script.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
  return {true, std::move(script)};
}

void write_mark(const StagingFolder& folder, const std::string& script) {
#if defined(__APPLE__)
  // A failed write can leave the former mark in place, so that one is removed.
  if (::fsetxattr(folder.fd(), kScriptAttribute, script.data(), script.size(), 0, 0) != 0) {
    ::fremovexattr(folder.fd(), kScriptAttribute, 0);
  }
#else
  if (::fsetxattr(folder.fd(), kScriptAttribute, script.data(), script.size(), 0) != 0) {
    ::fremovexattr(folder.fd(), kScriptAttribute);
  }
#endif
}

// The mark pilot.txt fits both /a/pilot.txt and /b/pilot.txt; the mark /a/pilot.txt fits only the
// first.
bool marks_script(const std::string& mark, const std::string& identity) {
  if (mark.find('/') == std::string::npos) {
    return mark == fs::path(identity).filename().native();
  }
  return mark == identity;
}

}  // namespace tavrin
