// Exports the input as a script into a scratch folder, emptied after each run, through its
// session as the program does. The first byte chooses whether the export is given chosen rows,
// every other row of the list (bit 0), the four options (bits 1 to 4) and a symbolic link planted
// where the export creates a folder (bits 5 and 6: none, the output folder, the ten-scene folder
// 1-10, a dangling link at the output folder); the rest is the script. With bit 7 the script's
// lines are two scripts of one name in two folders, its first half and its second, exported by
// one command into one folder that holds a file of the user's, "script SC1.txt".

#include <sys/xattr.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/analysis/scene_parts.h"
#include "tavrin/earlier_exports.h"
#include "tavrin/script_session.h"
#include "tests/fuzz/fuzz_target.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// The output folder holds the files that the summary names and nothing else: no file written
// over another of the same export, no temporary file left behind.
void check_written_files(const ExportSummary& summary) {
  std::set<fs::path> files_found;
  for (const auto& entry : fs::recursive_directory_iterator(summary.output_folder)) {
    if (!entry.is_directory()) {
      files_found.insert(entry.path());
    }
  }
  std::set<fs::path> files_named;
  std::size_t parts_written = 0;
  for (const CreatedFile& file : summary.created_files) {
    files_named.insert(file.path);
    parts_written += file.part_count;
  }
  fuzz::require(files_found == files_named, "the output folder holds the files reported");
  fuzz::require(summary.created_files.size() == summary.group_count, "one file per group");
  fuzz::require(parts_written == summary.part_count, "every part kept is written once");
}

// Every other row of the list, by its key.
std::vector<std::string> every_other_row(const ScriptSession& session) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < session.rows().size(); i += 2) {
    rows.emplace_back(session.rows()[i].scene_number);
  }
  return rows;
}

// With the omitted filter off, every listed row, or every chosen one, yields at least one
// exported part, and every exported part belongs to such a row.
void check_rows_exported(const ExportSummary& summary, const ScriptSession& session,
                         const std::vector<std::string>& chosen_rows) {
  std::set<std::string> listed(chosen_rows.begin(), chosen_rows.end()), exported;
  if (chosen_rows.empty()) {
    for (const AnalysisRow& row : session.rows()) {
      listed.emplace(row.scene_number);
    }
  }
  for (const CreatedFile& file : summary.created_files) {
    for (const std::string& scene_number : file.scene_numbers) {
      exported.emplace(row_key(scene_number, session.has_explicit_numbers()));
    }
  }
  fuzz::require(exported == listed, "the export writes the parts of exactly the listed rows");
}

// Plants the chosen link, which leads to the folder "outside".
void plant_link(unsigned choice, const fs::path& output_folder) {
  const fs::path outside = fuzz::scratch_folder() / "outside";
  fs::create_directory(outside);
  switch (choice) {
    case 1:
      fs::create_directory_symlink(outside, output_folder);
      break;
    case 2:
      fs::create_directory(output_folder);
      fs::create_directory_symlink(outside, output_folder / "1-10");
      break;
    case 3:
      fs::create_directory_symlink(fuzz::scratch_folder() / "nowhere", output_folder);
      break;
    default:
      break;
  }
}

// Whether the file system of the folder keeps extended attributes, and so the folder's mark.
bool keeps_marks(const fs::path& folder) {
#if defined(__APPLE__)
  return ::setxattr(folder.c_str(), "user.tavrin.probe", "x", 1, 0, 0) == 0;
#else
  return ::setxattr(folder.c_str(), "user.tavrin.probe", "x", 1, 0) == 0;
#endif
}

// The second script's export, after the first one's into the same folder, fails or replaces none
// of the first one's files; the first tells of the user's file that it replaced.
void export_two_scripts(std::string_view text, const ExportOptions& options) {
  const std::size_t middle = text.find('\n', text.size() / 2);
  const std::string_view halves[] = {text.substr(0, middle),
                                     middle == std::string_view::npos ? "" : text.substr(middle)};
  const fs::path out = fuzz::scratch_folder() / "out";
  const fs::path scripts[] = {fuzz::scratch_folder() / "ep1" / "script.txt",
                              fuzz::scratch_folder() / "ep2" / "script.txt"};
  for (int i = 0; i < 2; ++i) {
    fs::create_directories(scripts[i].parent_path());
    test::write_file(scripts[i], halves[i]);
  }
  fs::create_directories(out);
  test::write_file(out / "script SC1.txt", "the user's");
  ExportRequest request;
  request.output_folder = out;
  auto earlier = std::make_shared<EarlierExports>();
  const ExportSummary first = ScriptSession(scripts[0]).export_scenes(options, request);
  const bool replaced_the_users = test::read_file(out / "script SC1.txt") != "the user's";
  fuzz::require(!replaced_the_users || !keeps_marks(out) || first.replaced_unmarked_count > 0,
                "the first export into a folder tells of the user's file that it replaced");
  earlier->add(scripts[0], first);
  request.earlier_exports = earlier;
  std::map<fs::path, std::string> written;
  for (const CreatedFile& file : first.created_files) {
    written[file.path] = test::read_file(file.path);
  }
  fuzz::run_allowing_reported_failures(
      [&] { ScriptSession(scripts[1]).export_scenes(options, request); });
  for (const auto& [path, content] : written) {
    fuzz::require(test::read_file(path) == content,
                  "no script's export replaces the files of another exported before it");
  }
}

void empty_scratch_folder() {
  for (const auto& entry : fs::directory_iterator(fuzz::scratch_folder())) {
    fs::remove_all(entry.path());
  }
}

}  // namespace
}  // namespace tavrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrin;
  const fuzz::Input input = fuzz::split_input(data, size);
  const auto bit = [&input](int index) { return ((input.choice >> index) & 1U) != 0; };
  ExportOptions options;
  options.ignore_omitted = bit(1);
  options.bundle_multipart = bit(2);
  options.bundle_lettered = bit(3);
  options.group_folders = bit(4);
  if (bit(7)) {
    fuzz::run_allowing_reported_failures([&] { export_two_scripts(input.rest, options); });
    empty_scratch_folder();
    return 0;
  }
  const auto script = fuzz::scratch_folder() / "script.txt";
  test::write_file(script, input.rest);
  plant_link((input.choice >> 5) & 3U, fuzz::scratch_folder() / "script (Tavrin)");
  fuzz::run_allowing_reported_failures([&] {
    const ScriptSession session(script);
    ExportRequest chosen;
    if (bit(0)) {
      chosen.chosen_rows = every_other_row(session);
    }
    const ExportSummary summary = session.export_scenes(options, chosen);
    check_written_files(summary);
    if (!options.ignore_omitted) {
      check_rows_exported(summary, session, chosen.chosen_rows);
    }
  });
  fuzz::require(fs::is_empty(fuzz::scratch_folder() / "outside"),
                "nothing is written through a link in the output folder");
  empty_scratch_folder();
  return 0;
}
