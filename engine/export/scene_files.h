#pragma once

#include <string>
#include <string_view>

#include "engine/analysis/natural_groups.h"
#include "engine/analysis/scene_headings.h"
#include "engine/text/text_set.h"
#include "tavrin/export_options.h"

namespace tavrin {

// The scene files of an export: which group of parts each holds, which ten-scene folder it goes
// into, and its name, told apart from the others of the export as a disk that ignores case and
// normalisation tells names apart.

// The key of the file that a part goes into, by the bundling options: a view of its scene number.
struct FileKey {
  bool has_explicit_numbers, multipart, lettered;

  FileKey(bool has_explicit_numbers, const ExportOptions& options)
      : has_explicit_numbers(has_explicit_numbers),
        multipart(options.bundle_multipart),
        lettered(options.bundle_lettered) {}

  std::string_view operator()(const SceneHeading& heading) const;
};

// "{start}-{end}" with start = floor((n - 1) / 10) * 10 + 1 and end = start + 9.
std::string ten_scene_folder_name(const std::string& n);

// The file names written by one export, per folder (by its name in the output folder), each the
// name start and a stem. A name that a case- and normalisation-insensitive disk would take for
// one already written gets " (2)", " (3)", ... instead, so that no group of this export
// overwrites another.
class WrittenNames {
 public:
  explicit WrittenNames(std::string name_start);

  std::string claim(const std::string& folder, const std::string& stem);

 private:
  std::string key_of(const std::string& name_after_start) const;

  std::string name_start_;
  bool start_is_ascii_;
  TextSet taken_;  // "{folder}/{key}": no name holds a slash
};

// Where a group's file goes: with group_folders its ten-scene folder, by its name in the output
// folder ("" for the output folder itself), and its file name.
struct FilePlace {
  std::string folder;
  std::string name;
};

// The places of the groups' files, given in the order of writing: each name is claimed, so that
// no two files of the export share one.
class FilePlaces {
 public:
  FilePlaces(const std::string& output_prefix, bool group_folders)
      : names_(output_prefix), group_folders_(group_folders) {}

  FilePlace of(const KeyedGroup<SceneHeading>& group);

 private:
  WrittenNames names_;
  bool group_folders_;
};

}  // namespace tavrin
