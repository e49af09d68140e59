#include "engine/export/scene_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/analysis/heading_match.h"
#include "engine/analysis/natural_groups.h"
#include "engine/analysis/scene_parts.h"
#include "engine/export/output_folder.h"
#include "engine/export/scene_files.h"
#include "engine/files/atomic_file.h"
#include "engine/files/open_folders.h"
#include "engine/script/scene_file_name.h"
#include "engine/script/scene_number.h"
#include "engine/script/script_text.h"
#include "engine/sides/pdf/pdf_sides.h"
#include "engine/sides/scene_pages.h"
#include "tavrin/earlier_exports.h"
#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// The parts that the export writes, by their headings, and what the chosen rows and the options
// leave out.
struct ExportedParts {
  std::vector<const SceneHeading*> headings;
  std::size_t omitted = 0;
  std::vector<std::string> missing_rows;
};

// The chosen parts, and with whole_files every part that shares a file with one of them.
std::vector<std::string> parts_taken(std::span<const SceneHeading> headings,
                                     bool has_explicit_numbers, const ExportOptions& options,
                                     const ExportRequest& request) {
  if (!request.whole_files || request.chosen_parts.empty()) {
    return request.chosen_parts;
  }
  const FileKey key(has_explicit_numbers, options);
  const std::unordered_set<std::string_view> chosen(request.chosen_parts.begin(),
                                                    request.chosen_parts.end());
  std::unordered_set<std::string_view> files;
  for (const SceneHeading& heading : headings) {
    if (chosen.contains(heading.scene_number)) {
      files.insert(key(heading));
    }
  }
  std::vector<std::string> parts;
  for (const SceneHeading& heading : headings) {
    if (files.contains(key(heading))) {
      parts.emplace_back(heading.scene_number);
    }
  }
  return parts;
}

// With chosen rows and parts, only those parts stay; with ignore_omitted, parts whose type word is
// OMITTED in any case are dropped, as the scene list greys their rows.
ExportedParts exported_parts(std::span<const SceneHeading> headings, bool has_explicit_numbers,
                             const ExportOptions& options, const ExportRequest& request) {
  const std::vector<std::string>& chosen_rows = request.chosen_rows;
  const ChosenRows chosen(chosen_rows, has_explicit_numbers,
                          parts_taken(headings, has_explicit_numbers, options, request));
  std::unordered_set<std::string> found;
  ExportedParts exported;
  for (const SceneHeading& heading : headings) {
    if (!chosen_rows.empty() && chosen.take_row(heading.scene_number)) {
      found.emplace(row_key(heading.scene_number, has_explicit_numbers));
      found.emplace(heading.scene_number);
    }
    if (!chosen.take(heading.scene_number)) {
      continue;
    }
    if (options.ignore_omitted && is_omitted_type_word(heading.type_word)) {
      ++exported.omitted;
    } else {
      exported.headings.push_back(&heading);
    }
  }
  for (const std::string& row : chosen_rows) {
    if (!found.contains(row)) {
      exported.missing_rows.push_back(row);
    }
  }
  return exported;
}

using Group = KeyedGroup<SceneHeading>;
using Groups = NaturalGroups<SceneHeading, FileKey>;

std::string pdf_name_of(const std::string& name) {
  return fs::path(name).replace_extension(".pdf").string();
}

std::vector<ScenePart> parts_of(const Group& group, const SceneCut& cut) {
  std::vector<ScenePart> parts;
  parts.reserve(group.items.size());
  for (const SceneHeading* heading : group.items) {
    parts.push_back(cut.part_of(*heading));
  }
  return parts;
}

// A scene file: four empty lines, then the group's parts as the preview shows them.
std::string file_content(const Group& group, const SceneCut& cut) {
  return "\n\n\n\n" + joined_parts(parts_of(group, cut));
}

// The PDF of each group's pages, in the order of the groups, for a PDF script.
std::vector<std::string> group_pdfs(const Groups& groups, const SceneCut& cut,
                                    const ExportedScript& exported) {
  std::vector<SidesPages> sides;
  for (const Group& group : groups) {
    const std::vector<ScenePart> parts = parts_of(group, cut);
    std::vector<const ScenePart*> chosen;
    for (const ScenePart& part : parts) {
      chosen.push_back(&part);
    }
    sides.push_back(
        {chosen_pages(exported.script.text, exported.script.line_positions, chosen), false});
  }
  return copy_sides(exported.pdf, exported.script.pdf_pages, sides, exported.path);
}

// The files of a batch are committed together, and each folder of theirs is held open until
// then: a batch holds files of at most this many folders, well within the descriptors that a
// process may open.
constexpr std::size_t kFoldersPerCommit = 256;

// What stage_group_files writes into, and what it tells of it.
struct GroupWriting {
  const SceneCut& cut;
  StagingFolder& output_folder;
  ExportSummary& summary;
  std::vector<StagedFile>& staged;
  // The PDFs of the groups' pages, one for each group in order, for a PDF script with pdf_files.
  std::vector<std::string>* pdfs;
  bool tell_replaced;  // the output folder bears no export's mark
};

void stage(GroupWriting& writing, StagingFolder& folder, const std::string& name,
           std::string_view bytes) {
  writing.staged.push_back(folder.stage(name, bytes));
  ExportSummary& summary = writing.summary;
  if (writing.tell_replaced && writing.staged.back().replaces_file &&
      summary.replaced_unmarked_count++ == 0) {
    summary.first_replaced_unmarked = folder.path() / name;
  }
}

// How many of the groups from `first` on have their scene file in the output folder already, as
// an earlier export left it: the files that a cancelled export did not get to replace.
std::size_t files_left_from_before(Groups::iterator first, Groups::iterator last,
                                   FilePlaces& places, const StagingFolder& output_folder) {
  std::size_t count = 0;
  for (; first != last; ++first) {
    const FilePlace place = places.of(*first);
    const std::string relative =
        place.folder.empty() ? place.name : place.folder + "/" + place.name;
    struct stat status {};
    if (::fstatat(output_folder.fd(), relative.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode)) {
      ++count;
    }
  }
  return count;
}

// Writes one file per group, in the ten-scene folder of its key with group_folders, and the PDF
// of its pages beside it when there are PDFs to write, and lists them in the summary. Files are
// staged and committed a batch at a time; the caller commits the last batch. Stops at the first
// failure.
void stage_group_files(const Groups& groups, FilePlaces places, GroupWriting& writing,
                       const ExportProgress& progress) {
  ExportSummary& summary = writing.summary;
  // Groups stand in order of value, so each ten-scene folder comes once.
  std::optional<StagingFolder> ten_scene_folder;
  std::string ten_scene_name;  // of the ten-scene folder held open
  std::size_t folders_in_batch = 0;
  std::vector<std::string_view> scene_numbers;
  for (auto next = groups.begin(); next != groups.end(); ++next) {
    if (stop_requested(progress.cancelled)) {
      summary.cancelled = true;
      summary.previous_file_count =
          files_left_from_before(next, groups.end(), places, writing.output_folder);
      return;
    }
    const Group& group = *next;
    const FilePlace place = places.of(group);
    StagingFolder* folder = &writing.output_folder;
    if (!place.folder.empty()) {
      if (!ten_scene_folder || ten_scene_name != place.folder) {
        ten_scene_folder.reset();
        ten_scene_folder.emplace(enter_folder(writing.output_folder, place.folder));
        ten_scene_name = place.folder;
        summary.written_folders.push_back({place.folder, ten_scene_folder->identity()});
        ++folders_in_batch;
      }
      folder = &*ten_scene_folder;
    }
    if (writing.staged.size() >= progress.files_per_commit ||
        folders_in_batch > kFoldersPerCommit) {
      // Nothing is left to commit should this fail.
      commit_staged_files(std::exchange(writing.staged, {}));
      folders_in_batch = 1;
    }
    stage(writing, *folder, place.name, file_content(group, writing.cut));
    std::string pdf_name;
    if (writing.pdfs != nullptr) {
      pdf_name = pdf_name_of(place.name);
      stage(writing, *folder, pdf_name, std::exchange((*writing.pdfs)[next.index()], {}));
    }

    scene_numbers.clear();
    for (const SceneHeading* heading : group.items) {
      scene_numbers.push_back(heading->scene_number);
    }
    summary.created_files.push_back(folder->path(), place.name, pdf_name, scene_numbers);
    if (progress.report) {
      progress.report(summary.created_files.size(), groups.size());
    }
  }
}

// The ten-scene folder of that name in the output folder ("" for the output folder itself), when
// it stands there already.
std::optional<FileIdentity> folder_identity(const StagingFolder& output_folder,
                                            const std::string& name) {
  if (name.empty()) {
    return output_folder.identity();
  }
  struct stat status {};
  if (::fstatat(output_folder.fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISDIR(status.st_mode)) {
    return std::nullopt;
  }
  return FileIdentity{status.st_dev, status.st_ino};
}

// Fails, before anything is written, when a file of this export would replace one that an
// earlier export of the command wrote for another script.
void check_earlier_exports(const Groups& groups, FilePlaces places,
                           const StagingFolder& output_folder, bool pdf_files,
                           const EarlierExports& earlier, const fs::path& script) {
  const std::string identity = script_identity(script);
  std::unordered_map<std::string, std::optional<FileIdentity>> folders;
  for (const Group& group : groups) {
    const FilePlace place = places.of(group);
    const auto [folder, added] = folders.try_emplace(place.folder);
    if (added) {
      folder->second = folder_identity(output_folder, place.folder);
    }
    if (!folder->second) {
      continue;
    }
    for (const std::string& name : {place.name, pdf_files ? pdf_name_of(place.name) : ""}) {
      const std::string* other =
          name.empty() ? nullptr : earlier.other_writer(*folder->second, name, identity);
      if (other != nullptr) {
        throw EngineError(script, "could not be exported: its file " +
                                      quoted(output_folder.path() / place.folder / name) +
                                      " would replace the file of that name exported from " +
                                      tavrin::quoted(*other) + "; export it into another folder");
      }
    }
  }
}

// Every file name and ten-scene folder name can be made, before the first file is written.
void check_file_names(const Groups& groups, const std::string& output_prefix, bool group_folders) {
  for (const Group& group : groups) {
    check_scene_file_name(output_prefix + clean_scene_number(std::string(group.key)), group.key);
    if (group_folders) {
      check_folder_name(ten_scene_folder_name(base_number_value(group.key)), group.key);
    }
  }
}

}  // namespace

std::size_t written_part_count(const ExportSummary& summary) {
  std::size_t parts = 0;
  for (std::size_t file = 0; file < summary.created_files.size(); ++file) {
    parts += summary.created_files.part_count(file);
  }
  return parts;
}

ExportSummary export_scenes(const ExportedScript& exported, const SceneCut& cut,
                            bool has_explicit_numbers, const ExportOptions& options,
                            const ExportRequest& request, const ExportProgress& progress) {
  const fs::path& input_file = exported.path;
  const std::string base_name = base_name_of(input_file.filename().string());
  const std::string output_prefix = base_name + " SC";

  ExportedParts written = exported_parts(cut.headings(), has_explicit_numbers, options, request);
  const std::size_t part_count = written.headings.size();
  // The groups hold the headings in a list of their own, so this one goes before the files come.
  const Groups groups(std::exchange(written.headings, {}), FileKey(has_explicit_numbers, options));
  check_file_names(groups, output_prefix, options.group_folders);
  std::optional<std::vector<std::string>> pdfs;  // copied before anything is written
  if (options.pdf_files && !exported.pdf.empty()) {
    pdfs = group_pdfs(groups, cut, exported);
  }

  // A folder the user chose is taken as it is, links and all.
  using Contents = StagingFolder::Contents;
  const std::optional<ProtectedFile> script = protected_file(input_file);
  StagingFolder output_folder =
      request.output_folder.empty()
          ? enter_folder(open_chosen_folder(script_folder(input_file), Contents::unread, script),
                         own_output_folder_name(input_file))
          : open_chosen_folder(request.output_folder, Contents::existing, script);
  if (request.earlier_exports && !request.earlier_exports->empty()) {
    check_earlier_exports(groups, FilePlaces(output_prefix, options.group_folders), output_folder,
                          pdfs.has_value(), *request.earlier_exports, input_file);
  }
  const std::string identity = script_identity(input_file);
  const FolderMark mark = read_mark(output_folder);
  ExportSummary summary;
  summary.created_files = CreatedFiles(output_prefix);
  summary.output_folder = output_folder.path();
  summary.written_folders.push_back({"", output_folder.identity()});
  if (mark.script && !marks_script(*mark.script, identity)) {
    summary.shared_with = *mark.script;
  }
  summary.group_count = groups.size();
  summary.part_count = part_count;
  summary.omitted_part_count = written.omitted;
  summary.missing_rows = std::move(written.missing_rows);

  std::vector<StagedFile> staged;
  GroupWriting writing{cut,    output_folder,           summary,
                       staged, pdfs ? &*pdfs : nullptr, mark.kept && !mark.script};
  try {
    stage_group_files(groups, FilePlaces(output_prefix, options.group_folders), writing, progress);
  } catch (const ReplacesProtectedFile&) {
    discard_staged_files(staged);  // the script at risk stops the export with what it staged
    throw;
  } catch (...) {
    commit_staged_files(staged);  // the files of the groups before the failure stay
    throw;
  }
  commit_staged_files(staged);
  write_mark(output_folder, identity);
  return summary;
}

}  // namespace tavrin
