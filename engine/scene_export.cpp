#include "engine/scene_export.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/analysis.h"
#include "engine/atomic_file.h"
#include "engine/engine_error.h"
#include "engine/heading_match.h"
#include "engine/natural_groups.h"
#include "engine/pdf_sides.h"
#include "engine/scene_number.h"
#include "engine/scene_pages.h"
#include "engine/script_text.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

using Group = KeyedGroup<ScenePart>;

fs::path output_folder_of(const fs::path& input_file, const std::string& base_name) {
  const fs::path script_folder = input_file.has_parent_path() ? input_file.parent_path() : ".";
  return script_folder / (base_name + " (Tavrin)");
}

// The parts that the options keep: with ignore_omitted, parts whose type word is exactly
// "OMITTED" are dropped; with chosen rows, only their parts stay.
std::vector<ScenePart> kept_parts(std::vector<ScenePart> parts, bool has_explicit_numbers,
                                  const ExportOptions& options) {
  const std::unordered_set<std::string> chosen(options.chosen_rows.begin(),
                                               options.chosen_rows.end());
  std::erase_if(parts, [&](const ScenePart& part) {
    return (options.ignore_omitted && part.type_word == "OMITTED") ||
           (!chosen.empty() && !chosen.contains(row_key_of(part, has_explicit_numbers)));
  });
  return parts;
}

std::string group_key(const std::string& scene_number, bool has_explicit_numbers,
                      const ExportOptions& options) {
  const bool multipart = options.bundle_multipart, lettered = options.bundle_lettered;
  if (!has_explicit_numbers || (!multipart && !lettered)) {
    return scene_number;
  }
  std::string base = base_number(scene_number);
  if (multipart && lettered) {
    return base;
  }
  if (multipart) {  // the base number and the capital letter A to Z right after it, if any
    if (base.size() < scene_number.size()) {
      const char next = scene_number[base.size()];
      if (next >= 'A' && next <= 'Z') {
        base += next;
      }
    }
    return base;
  }
  return scene_number.find("pt") != std::string::npos ? scene_number : base;
}

// Decimal arithmetic on ASCII digits without leading zeros, of any length.
std::string incremented(std::string number) {
  for (auto digit = number.rbegin(); digit != number.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return number;
    }
    *digit = '0';
  }
  return '1' + number;
}

std::string decremented(std::string number) {  // number >= 1
  auto digit = number.rbegin();
  for (; *digit == '0'; ++digit) {
    *digit = '9';
  }
  --*digit;
  if (number.size() > 1 && number.front() == '0') {
    number.erase(0, 1);
  }
  return number;
}

// "{start}-{end}" with start = floor((n - 1) / 10) * 10 + 1 and end = start + 9.
std::string ten_scene_folder_name(const std::string& n) {
  if (n == "0") {
    return "-9-0";
  }
  const std::string below = decremented(n);
  const std::string tens = below.substr(0, below.size() - 1);  // (n - 1) / 10; "" stands for 0
  return tens + "1-" + incremented(tens.empty() ? "0" : tens) + "0";
}

// The name as a disk that ignores case and normalisation form sees it: NFD(casefold(NFD(name))).
std::string caseless_name(std::string_view name) {
  if (std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; })) {
    std::string lowered(name);  // ASCII needs neither normalisation nor full case folding
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; });
    return lowered;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
  icu::UnicodeString key;
  if (U_SUCCESS(status)) {
    icu::UnicodeString folded = nfd->normalize(text, status);
    folded.foldCase();
    key = nfd->normalize(folded, status);
  }
  if (U_FAILURE(status)) {
    throw EngineError("Could not compare the file name \"" + std::string(name) +
                      "\": " + u_errorName(status));
  }
  std::string bytes;
  return key.toUTF8String(bytes);
}

// The file names written by one export, per folder. A name that a case- and normalisation-
// insensitive disk would take for one already written gets " (2)", " (3)", ... instead, so that
// no group of this export overwrites another.
class WrittenNames {
 public:
  fs::path claim(const fs::path& folder, const std::string& stem) {
    std::unordered_set<std::string>& taken = taken_[folder.native()];
    std::string name = stem + ".txt";
    for (int copy = 2; !taken.insert(caseless_name(name)).second; ++copy) {
      name = stem + " (" + std::to_string(copy) + ").txt";
    }
    return folder / name;
  }

 private:
  std::unordered_map<std::string, std::unordered_set<std::string>> taken_;
};

// Creates the folder, or clears an existing one of what a killed export left in it.
void prepare_folder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    throw EngineError("Could not create folder \"" + folder.string() + "\": " + error.message());
  }
  remove_stale_temporary_files(folder);
}

std::string file_content(const Group& group) {
  std::string content = "\n\n\n\n";
  for (const ScenePart* part : group.items) {
    if (part != group.items.front()) {
      content += "\n\n";
    }
    content += part->text;
  }
  return content;
}

// The PDF of each group's pages, for a PDF script.
class GroupPdfs {
 public:
  GroupPdfs(std::string_view text, const ScriptPages& pages, const fs::path& script)
      : text_(text), positions_(pages.line_positions), sides_(pages.pdf, script) {}

  std::string of(const Group& group) {
    return sides_.sides(chosen_pages(text_, positions_, group.items), false);
  }

 private:
  std::string_view text_;
  std::span<const LinePosition> positions_;
  PdfSides sides_;
};

// Files are committed in batches: one flush to disk for a batch costs far less than one per file,
// and a batch bounds the memory that staged files hold in an export of a million scenes.
constexpr std::size_t kCommitBatch = 4096;

// Writes one file per group, in the ten-scene folder of its key with group_folders, and the PDF
// of its pages beside it when `pdfs` is given, and lists them in the summary. Files are staged and
// committed a batch at a time; the caller commits the last batch. Stops at the first failure.
void stage_group_files(const std::vector<Group>& groups, const std::string& output_prefix,
                       bool group_folders, ExportSummary& summary, std::vector<StagedFile>& staged,
                       GroupPdfs* pdfs) {
  WrittenNames written_names;
  // Groups stand in order of value, so each ten-scene folder comes once.
  fs::path folder_in_use = summary.output_folder;
  for (const Group& group : groups) {
    const fs::path folder =
        group_folders
            ? summary.output_folder / ten_scene_folder_name(leading_number_value(group.key))
            : summary.output_folder;
    if (folder != folder_in_use) {
      prepare_folder(folder);
      folder_in_use = folder;
    }
    const fs::path path =
        written_names.claim(folder, output_prefix + clean_scene_number(group.key));
    if (staged.size() == kCommitBatch) {
      commit_staged_files(std::exchange(staged, {}));  // nothing left to commit should this fail
    }
    staged.push_back(stage_file(path, file_content(group)));
    fs::path pdf_path;
    if (pdfs != nullptr) {
      pdf_path = fs::path(path).replace_extension(".pdf");
      staged.push_back(stage_file(pdf_path, pdfs->of(group)));
    }

    CreatedFile& created = summary.created_files.emplace_back();
    created.path = path;
    created.pdf_path = std::move(pdf_path);
    created.part_count = group.items.size();
    for (const ScenePart* part : group.items) {
      created.scene_numbers.push_back(part->scene_number);
    }
  }
}

}  // namespace

std::string base_name_of(const std::string& file_name) {
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string::npos || file_name.find_first_not_of('.') >= dot) {
    return file_name;
  }
  return file_name.substr(0, dot);
}

std::string clean_scene_number(std::string key) {
  std::replace(key.begin(), key.end(), '/', '-');
  std::replace(key.begin(), key.end(), '.', '_');
  return key;
}

std::vector<ScenePart> cut_scene_parts(std::string_view text, bool has_explicit_numbers) {
  std::vector<ScenePart> parts;
  std::size_t running_number = 1;
  for (const std::string_view line : Lines(text)) {
    const auto heading = has_explicit_numbers ? match_export_numbered_heading(line)
                                              : match_export_unnumbered_heading(line);
    if (heading) {
      std::string scene_number = has_explicit_numbers ? std::string(heading->scene_number)
                                                      : std::to_string(running_number++);
      parts.push_back({std::move(scene_number), line, heading->type_word});
    } else if (!parts.empty()) {  // the open part now runs to the end of this line
      std::string_view& open = parts.back().text;
      open = std::string_view(open.data(),
                              static_cast<std::size_t>(line.data() + line.size() - open.data()));
    }
  }
  return parts;
}

std::string row_key_of(const ScenePart& part, bool has_explicit_numbers) {
  return has_explicit_numbers ? base_number(part.scene_number) : part.scene_number;
}

ExportSummary split_script_by_scene(const fs::path& input_file, bool has_explicit_numbers,
                                    const ExportOptions& options) {
  if (options.pdf_files) {
    const PrintedScript printed = read_printed_script(input_file);
    return split_script_text(input_file, printed.script.text, has_explicit_numbers, options,
                             {printed.pdf, printed.script.line_positions});
  }
  return split_script_text(input_file, read_script(input_file).text, has_explicit_numbers, options);
}

ExportSummary split_script_text(const fs::path& input_file, std::string_view text,
                                bool has_explicit_numbers, const ExportOptions& options,
                                const ScriptPages& pages) {
  const std::string base_name = base_name_of(input_file.filename().string());
  const std::string output_prefix = base_name + " SC";

  const std::vector<ScenePart> parts =
      kept_parts(cut_scene_parts(text, has_explicit_numbers), has_explicit_numbers, options);
  const std::vector<Group> groups = group_in_natural_order(parts, [&](const ScenePart& part) {
    return group_key(part.scene_number, has_explicit_numbers, options);
  });

  ExportSummary summary;
  summary.output_folder = output_folder_of(input_file, base_name);
  summary.group_count = groups.size();
  summary.part_count = parts.size();
  std::optional<GroupPdfs> pdfs;  // read before anything is written
  if (options.pdf_files && !pages.pdf.empty()) {
    pdfs.emplace(text, pages, input_file);
  }
  prepare_folder(summary.output_folder);

  std::vector<StagedFile> staged;
  try {
    stage_group_files(groups, output_prefix, options.group_folders, summary, staged,
                      pdfs ? &*pdfs : nullptr);
  } catch (...) {
    commit_staged_files(staged);  // the files of the groups before the failure stay
    throw;
  }
  commit_staged_files(staged);
  return summary;
}

}  // namespace tavrin
