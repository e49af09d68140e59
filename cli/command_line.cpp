// The command line's definition: its two commands and their options, and the dispatch to them.
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include "cli/export_command.h"
#include "cli/list_command.h"
#include "cli/sides_command.h"

namespace tavrin::cli {
namespace {

const std::string program_footer =
    "Exit status: 0 when every script succeeded, 1 when any failed, 2 for a usage error. Each\n"
    "failure is told on standard error as \"tavrin-cli: SCRIPT: DESCRIPTION\".";

const std::string export_footer =
    "The four options are on unless their second name turns them off. With --pdf, a PDF\n"
    "script's scene files each get \"{file name}.pdf\" beside them.\n\n"
    "For each script that succeeds, the report that the window shows after \"Export Files\";\n"
    "the reports of several scripts are separated by an empty line. With --json, one JSON\n"
    "object per line and script instead:\n"
    "  {\"script\": ..., \"output_folder\": ..., \"group_count\": n, \"part_count\": n,\n"
    "   \"created_files\": [{\"path\": ..., \"part_count\": n, \"scene_numbers\": [...]}, ...]}\n"
    "with \"pdf_path\" in each file's object when --pdf wrote one.\n"
    "A script without scenes, or without any scene that --scenes names, fails and nothing of\n"
    "it is written; the other scripts still run.\n\n" +
    program_footer;

std::string usage_failure(const CLI::App*, const CLI::Error& error) {
  return "tavrin-cli: " + std::string(error.what()) + "\nRun with --help for more information.\n";
}

// --scenes LIST, into `scenes`.
void add_scene_choice(CLI::App& command, std::optional<ChosenScenes>& scenes) {
  command
      .add_option_function<std::string>(
          "--scenes",
          [&scenes](const std::string& list) {
            try {
              scenes.emplace(list);
            } catch (const std::invalid_argument& bad) {
              throw CLI::ValidationError("--scenes", bad.what());
            }
          },
          "Only these scenes, such as 12,14-20 (12 names 012 and 12A too)")
      ->type_name("LIST");
}

void define_export(CLI::App& command, ExportCommand& request) {
  // One option per pair of names, so that the last of the two on the command line wins.
  for (const ExportOptionEntry& option : kExportOptions) {
    command.add_flag(std::string(option.flags), request.options.*option.member,
                     std::string(option.help));
  }
  add_scene_choice(command, request.scenes);
  command
      .add_option_function<std::string>(
          "-o,--output", [&request](const std::string& folder) { request.output_folder = folder; },
          "The folder that receives the files, instead of \"{script name} (Tavrin)\" beside the "
          "script")
      ->type_name("DIR");
  command.add_flag("--json", request.json, "One JSON object per script instead of the report");
  command.add_option("SCRIPT", request.scripts, "Scripts in any format that Tavrin reads")
      ->required();
  command.footer(export_footer);
}

const std::string sides_footer =
    "The pages that hold the chosen scenes, in script order and each once, copied from the PDF\n"
    "as printed, with the text of other scenes on them struck out. Without -o the sides are\n"
    "\"{script name} sides {first}-{last}.pdf\" beside the script, or when a file has that name\n"
    "\"... (2).pdf\" and so on: only -o replaces a file. Prints the path of the sides, then the\n"
    "number of pages and the scenes taken.\n\n" +
    program_footer;

void define_sides(CLI::App& command, SidesRequest& request) {
  add_scene_choice(command, request.scenes);
  command.add_flag("--two-up", request.two_up, "Two pages side by side on a landscape sheet");
  command.add_option("-o,--output", request.output, "The sides' file")->type_name("FILE");
  command.add_option("SCRIPT", request.script, "A PDF script")->required();
  command.footer(sides_footer);
}

}  // namespace

int run_command_line(const std::vector<std::string>& arguments, const Console& console) {
  CLI::App app("Lists the scenes of shooting scripts and cuts them into one text file per scene.",
               "tavrin-cli");
  app.failure_message(usage_failure);
  app.set_version_flag("--version", std::string("tavrin-cli ") + TAVRIN_VERSION);
  app.require_subcommand(1);
  app.footer(program_footer);
  app.get_formatter()->column_width(42);

  std::string list_script;
  bool list_json = false;
  CLI::App* list = app.add_subcommand("list", "Show the scene list of a script");
  list->add_flag("--json", list_json, "The list as one JSON object instead of a table");
  list->add_option("SCRIPT", list_script, "A script in any format that Tavrin reads")->required();
  list->footer(
      "The table has the columns Scene#, I/E, Location, Parts and Omitted (\"yes\" in an omitted\n"
      "row), then the info line. With --json:\n"
      "  {\"has_explicit_numbers\": true, \"rows\": [{\"scene\": \"12\", \"int_ext\": \"INT.\",\n"
      "   \"location\": \"KITCHEN - DAY\", \"parts\": \"12, 12A\", \"omitted\": false}, ...]}\n\n" +
      program_footer);

  ExportCommand request;
  define_export(*app.add_subcommand("export", "Cut scripts into one text file per scene"), request);

  SidesRequest sides_request;
  CLI::App* sides =
      app.add_subcommand("sides", "Copy the pages of chosen scenes from a PDF script");
  define_sides(*sides, sides_request);

  try {
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    return app.exit(error, console.out, console.err) == 0 ? exit_success : exit_usage;
  }
  if (list->parsed()) {
    return list_scenes(list_script, list_json, console);
  }
  if (sides->parsed()) {
    return cut_sides(sides_request, console);
  }
  return export_scripts(request, console);
}

}  // namespace tavrin::cli
