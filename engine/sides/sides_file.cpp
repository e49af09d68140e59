#include "engine/sides/sides_file.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/analysis/cast.h"
#include "engine/analysis/eighths.h"
#include "engine/analysis/scene_facts.h"
#include "engine/analysis/scene_parts.h"
#include "engine/files/atomic_file.h"
#include "engine/script/scene_file_name.h"
#include "engine/sides/pdf/pdf_sides.h"
#include "engine/sides/scene_pages.h"
#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

using Parts = std::vector<const ScenePart*>;

// The script cut at its headings, and what the sides need to know of its scenes.
struct CutScript {
  std::vector<ScenePart> parts;  // one per heading, in script order
  std::vector<SceneFacts> facts;
};

// The parts that the rows and the parts' numbers choose, in script order.
Parts chosen_by(const std::vector<ScenePart>& parts, const ChosenRows& chosen) {
  Parts taken;
  for (const ScenePart& part : parts) {
    if (chosen.take(part.scene_number)) {
      taken.push_back(&part);
    }
  }
  return taken;
}

// The parts in which the character speaks, in script order.
Parts parts_where_speaks(const CutScript& cut, const std::string& character) {
  Parts taken;
  for (std::size_t index = 0; index < cut.parts.size(); ++index) {
    const std::vector<std::string>& cast = cut.facts[index].cast;
    if (std::any_of(cast.begin(), cast.end(),
                    [&](const std::string& name) { return is_same_character(name, character); })) {
      taken.push_back(&cut.parts[index]);
    }
  }
  return taken;
}

// The groups of chosen parts, each in script order: all of them in one, or in the order given,
// those of each choice that no choice before it took.
std::vector<Parts> chosen_groups(const SidesScript& script, const CutScript& cut,
                                 const SidesOptions& options) {
  if (options.chosen_rows.empty() && !options.character.empty()) {
    Parts speaks = parts_where_speaks(cut, options.character);
    const ChosenRows chosen({}, script.has_explicit_numbers, options.chosen_parts);
    std::erase_if(speaks, [&](const ScenePart* part) { return !chosen.take(part->scene_number); });
    return {std::move(speaks)};
  }
  if (options.order == SidesOrder::script) {
    return {chosen_by(cut.parts, ChosenRows(options.chosen_rows, script.has_explicit_numbers,
                                            options.chosen_parts))};
  }
  std::vector<Parts> groups;
  std::set<const ScenePart*> taken;
  for (const std::string& choice : options.chosen_rows) {
    Parts group = chosen_by(
        cut.parts, ChosenRows({&choice, 1}, script.has_explicit_numbers, options.chosen_parts));
    std::erase_if(group, [&](const ScenePart* part) { return !taken.insert(part).second; });
    if (!group.empty()) {
      groups.push_back(std::move(group));
    }
  }
  return groups;
}

std::vector<Parts> chosen_runs(const SidesScript& script, const CutScript& cut,
                               const SidesOptions& options) {
  require_pdf(script);
  std::vector<Parts> groups = chosen_groups(script, cut, options);
  std::erase_if(groups, [](const Parts& group) { return group.empty(); });
  if (groups.empty()) {
    throw EngineError(script.path,
                      options.chosen_rows.empty() && !options.character.empty()
                          ? "has no scene in which \"" + options.character + "\" speaks"
                          : "holds none of the chosen scenes");
  }
  return page_runs(script.script.text, script.script.line_positions, groups);
}

// The path, or when a file stands there or another sides of the batch takes it, the first of
// "{stem} (2){extension}", ... that is free.
fs::path free_path(const fs::path& path, const std::set<fs::path>& claimed) {
  fs::path free = path;
  for (int copy = 2; claimed.contains(free) || fs::exists(fs::symlink_status(free)); ++copy) {
    free = path.parent_path() /
           (path.stem().string() + " (" + std::to_string(copy) + ")" + path.extension().string());
  }
  return free;
}

// A day or a recipient as it stands in a file's name: refused when no file could bear it.
void check_name_part(const SidesScript& script, const std::string& part, const char* what) {
  const auto refuse = [&](const std::string& why) {
    throw EngineError(script.path, "cannot name sides after the " + std::string(what) + " \"" +
                                       part + "\": " + why);
  };
  if (part.find('/') != std::string::npos) {
    refuse("a file name cannot hold a slash");
  }
  if (part.find('\0') != std::string::npos || part == "." || part == "..") {
    refuse("the system refuses such a file name");
  }
}

// "{script name} sides {what}", then " - {recipient}" for a recipient, and ".pdf".
std::string sides_name(const fs::path& script, const std::string& what,
                       const std::string& recipient = {}) {
  std::string name = base_name_of(script.filename().string()) + " sides " + what;
  if (!recipient.empty()) {
    name += " - " + recipient;
  }
  return name + ".pdf";
}

// "{first}-{last}", the scene numbers written as in scene file names.
std::string scene_span(std::string_view first, std::string_view last) {
  return clean_scene_number(std::string(first)) + "-" + clean_scene_number(std::string(last));
}

// The sides' file when no output is given, before it is made free.
fs::path named_path(const SidesScript& script, const SidesOptions& options, const Parts& first,
                    const Parts& last) {
  check_name_part(script, options.day, "day");
  check_name_part(script, options.recipient, "recipient");
  const fs::path folder = options.folder.empty() ? script.path.parent_path() : options.folder;
  const std::string name = sides_name(
      script.path,
      options.day.empty() ? scene_span(first.front()->scene_number, last.back()->scene_number)
                          : "day " + options.day,
      options.recipient);
  if (name.size() > kMaxFileNameBytes) {
    throw EngineError(script.path, "cannot name the sides \"" + name + "\": a file name holds " +
                                       std::to_string(kMaxFileNameBytes) + " bytes at most");
  }
  return folder / name;
}

std::string stamp_of(const SidesOptions& options) {
  if (options.recipient.empty() || options.stamp.empty()) {
    return options.stamp + options.recipient;
  }
  return options.stamp + " - " + options.recipient;
}

// One sides of the batch, laid out.
struct Laid {
  SidesSummary summary;
  SidesPages pages;
  fs::path named;  // without an output: its name before it is made free
};

Laid lay_out(const SidesScript& script, const CutScript& cut, const SidesOptions& options) {
  const std::vector<Parts> runs = chosen_runs(script, cut, options);
  const ScriptText& text = script.script;
  std::vector<LineColumns> picked_out;
  if (!options.character.empty()) {
    picked_out = character_lines(text.text, script.headings, cue_lines_of(text, script.headings),
                                 options.character);
  }
  Laid laid;
  laid.pages = {sides_pages({text.text, text.line_positions, text.page_ink, text.grid}, runs,
                            picked_out, options.header),
                options.two_up, stamp_of(options)};
  laid.named =
      options.output.empty() ? named_path(script, options, runs.front(), runs.back()) : fs::path();
  for (const Parts& run : runs) {
    for (const ScenePart* part : run) {
      laid.summary.scene_numbers.emplace_back(part->scene_number);
      laid.summary.eighths += cut.facts[static_cast<std::size_t>(part - cut.parts.data())].eighths;
    }
  }
  laid.summary.length = written_eighths(laid.summary.eighths);
  laid.summary.page_count = laid.pages.pages.size();
  return laid;
}

void create_folder(const fs::path& folder) {
  std::error_code failure;
  fs::create_directories(folder, failure);
  if (failure) {
    throw EngineError(folder, "could not be created as a folder: " + failure.message());
  }
}

CutScript cut_script(const SidesScript& script) {
  return {cut_scene_parts(script.script.text, script.headings),
          scene_facts(script.script, script.headings)};
}

}  // namespace

void require_pdf(const SidesScript& script) {
  if (script.pdf.empty()) {
    throw EngineError(script.path, "is not a PDF: sides are copied from the pages of a PDF script");
  }
}

fs::path sides_path(const fs::path& script, std::string_view first, std::string_view last) {
  return script.parent_path() / sides_name(script, scene_span(first, last));
}

fs::path default_sides_path(const SidesScript& script, std::span<const std::string> chosen_rows) {
  require_pdf(script);
  const std::vector<ScenePart> parts = cut_scene_parts(script.script.text, script.headings);
  const Parts chosen = chosen_by(parts, ChosenRows(chosen_rows, script.has_explicit_numbers));
  if (chosen.empty()) {
    throw EngineError(script.path, "holds none of the chosen scenes");
  }
  return sides_path(script.path, chosen.front()->scene_number, chosen.back()->scene_number);
}

std::vector<SidesSummary> write_sides(const SidesScript& script,
                                      std::span<const SidesOptions> batch) {
  require_pdf(script);
  if (batch.empty()) {
    return {};
  }
  const CutScript cut = cut_script(script);
  std::vector<Laid> laid;
  std::vector<SidesPages> pages;
  for (const SidesOptions& options : batch) {
    laid.push_back(lay_out(script, cut, options));
    pages.push_back(laid.back().pages);
  }
  std::vector<std::string> copies =
      copy_sides(script.pdf, script.script.pdf_pages, pages, script.path);

  const std::optional<ProtectedFile> protect = protected_file(script.path);
  std::set<fs::path> claimed;
  std::vector<StagedFile> staged;
  std::vector<SidesSummary> summaries;
  try {
    for (std::size_t index = 0; index < batch.size(); ++index) {
      SidesSummary& summary = laid[index].summary;
      const bool named = !laid[index].named.empty();
      summary.path = named ? free_path(laid[index].named, claimed) : batch[index].output;
      claimed.insert(summary.path);
      if (named && !batch[index].folder.empty()) {
        create_folder(batch[index].folder);
      }
      // A file named with -o may be a link to the file meant; what is no regular file is refused.
      staged.push_back(stage_file(summary.path, copies[index],
                                  {.write_through_links = !named, .protect = protect}));
      summaries.push_back(std::move(summary));
    }
  } catch (...) {
    discard_staged_files(staged);
    throw;
  }
  commit_staged_files(staged);
  return summaries;
}

}  // namespace tavrin
