#include "engine/analysis/scene_parts.h"

namespace tavrin {

std::vector<ScenePart> cut_scene_parts(std::string_view text,
                                       std::span<const SceneHeading> headings) {
  std::vector<ScenePart> parts;
  parts.reserve(headings.size());
  for (std::size_t i = 0; i < headings.size(); ++i) {
    const std::size_t begin = static_cast<std::size_t>(headings[i].text.data() - text.data());
    // A part runs to the end of the line before the next heading.
    const std::size_t end =
        i + 1 < headings.size()
            ? static_cast<std::size_t>(headings[i + 1].text.data() - text.data()) - 1
            : text.size();
    parts.push_back(
        {headings[i].scene_number, text.substr(begin, end - begin), headings[i].type_word});
  }
  return parts;
}

}  // namespace tavrin
