#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavrin::bench {

// A shooting script of about scene_count headings with a title page, numbered headings (lettered,
// part-numbered and omitted scenes among them), action and dialogue, the same on every run.
std::string feature_script(std::size_t scene_count);

// Scenes of the same kind as feature_script, as many as it takes to reach min_bytes.
std::string stress_script(std::size_t min_bytes);

// Short scenes as a shooting script late in production has them, about one heading per 500 bytes:
// a third of the scene numbers lettered or in parts, action and indented dialogue. As many scenes
// as it takes to reach min_bytes.
std::string shooting_script(std::size_t min_bytes);

// Nothing but numbered headings, one per line, numbered as in feature_script; with a line of
// action after each when asked.
std::string heading_list(std::size_t heading_count, bool with_a_line = false);

// One line of about the given size on which backtracking would take time quadratic in its length.
struct AdversarialLine {
  std::string name;
  std::string text;
  bool has_explicit_numbers;  // the numbering mode the export runs in
};
std::vector<AdversarialLine> adversarial_lines(std::size_t bytes);

}  // namespace tavrin::bench
