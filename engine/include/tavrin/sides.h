#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrin {

struct SidesOptions {
  // The keys of the scene list's rows (AnalysisRow::scene_number) whose scene parts are
  // chosen, and the scene numbers of single parts chosen (SceneChoice), in the order given;
  // empty chooses every part.
  std::vector<std::string> chosen_rows;
  bool two_up = false;  // two pages to a landscape sheet
  // Where the sides go; empty for ScriptSession::sides_path, or the first free name after it.
  std::filesystem::path output;
};

struct SidesSummary {
  std::filesystem::path path;
  std::vector<std::string> scene_numbers;  // of the parts chosen, in script order
  std::size_t page_count = 0;              // of the script's pages copied
};

}  // namespace tavrin
