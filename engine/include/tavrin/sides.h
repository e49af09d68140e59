#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrin {

// The order of the scenes in sides: the script's, each page once, or the order in which they were
// chosen, each scene's pages with it.
enum class SidesOrder { script, given };

struct SidesOptions {
  // The keys of the scene list's rows (AnalysisRow::scene_number) whose scene parts are
  // chosen, and the scene numbers of single parts chosen (SceneChoice), in the order given;
  // empty chooses every part, or with a character the parts where the character speaks.
  std::vector<std::string> chosen_rows;
  SidesOrder order = SidesOrder::script;
  bool two_up = false;  // two pages to a landscape sheet
  // The text that heads every page, before the scenes on the page and its place in the sides.
  std::string header;
  // Stamped across every page, followed by the recipient's name, if any; none when both are
  // empty.
  std::string stamp;
  // Whose cues and speeches are highlighted, as the cues name the character (any case); empty
  // for none.
  std::string character;
  // The shoot day and the recipient that the sides are for, which name their file when no
  // output is given: "{script name} sides day {day}" or "{script name} sides {first}-{last}",
  // then " - {recipient}", and ".pdf".
  std::string day;
  std::string recipient;
  // Where the sides go; empty for that name, or the first free name after it, in `folder`, or
  // beside the script when no folder is given.
  std::filesystem::path output;
  std::filesystem::path folder;
  // The scene numbers, as written, of the parts among those of the chosen rows that are taken
  // (ExportRequest::chosen_parts); empty takes every part of the chosen rows.
  std::vector<std::string> chosen_parts{};
};

struct SidesSummary {
  std::filesystem::path path;
  std::vector<std::string> scene_numbers;  // of the parts chosen, in the order of the pages
  std::size_t page_count = 0;              // of the script's pages copied
  // The chosen parts' length in eighths of a page, and the same as productions write it.
  int eighths = 0;
  std::string length{};
};

}  // namespace tavrin
