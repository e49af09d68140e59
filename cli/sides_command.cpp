#include "cli/sides_command.h"

#include <exception>
#include <stdexcept>

#include "tavrin/script_session.h"

namespace tavrin::cli {
namespace {

// Throws when the script cannot be read, is not a PDF, has no scenes, has none of the chosen ones
// or its pages cannot be copied; nothing is written then.
SidesSummary sides_of(const SidesRequest& request) {
  const ScriptSession session(request.script);
  session.require_pdf();  // before the rows, which a text file may have
  if (session.rows().empty()) {
    throw std::runtime_error(no_scenes_detected());
  }
  SidesOptions options;
  options.two_up = request.two_up;
  options.output = request.output;
  if (request.scenes) {
    options.chosen_rows = request.scenes->chosen_rows(session.analysis());
    if (options.chosen_rows.empty()) {
      throw std::runtime_error("no scenes selected by --scenes");
    }
  }
  return session.write_sides(options);
}

}  // namespace

std::string sides_contents(const SidesSummary& summary) {
  std::string contents = std::to_string(summary.page_count) +
                         (summary.page_count == 1 ? " page, scenes " : " pages, scenes ");
  for (const std::string& scene : summary.scene_numbers) {
    contents += (&scene == &summary.scene_numbers.front() ? "" : ", ") + scene;
  }
  return contents;
}

int cut_sides(const SidesRequest& request, const Console& console) {
  try {
    const SidesSummary summary = sides_of(request);
    console.out << summary.path.string() << "\n" << sides_contents(summary) << "\n" << std::flush;
    return exit_success;
  } catch (const std::exception& failure) {
    report_failure(console, request.script, failure);
    return exit_failure;
  }
}

}  // namespace tavrin::cli
