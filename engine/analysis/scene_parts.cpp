/*
 * Cuts a script's text into scene parts by the addresses of the heading views, and joins parts
 * into one string.
 */
#include "engine/analysis/scene_parts.h"

namespace tavrin {

ScenePart SceneCut::part_of(const SceneHeading& heading) const {
  // The heading must view this same text, not a copy, for the pointer difference to be an offset.
  const auto begin = static_cast<std::size_t>(heading.text.data() - text_.data());
  // A part runs to the end of the line before the next heading.
  const SceneHeading* next = &heading + 1;
  // The heading must be an element of headings_ itself. A next heading at offset 40 gives end 39,
  // dropping the line end; the last part keeps any it has.
  const std::size_t end = next != headings_.data() + headings_.size()
                              ? static_cast<std::size_t>(next->text.data() - text_.data()) - 1
                              : text_.size();
  return {heading.scene_number, text_.substr(begin, end - begin), heading.type_word};
}

std::vector<ScenePart> cut_scene_parts(std::string_view text,
                                       std::span<const SceneHeading> headings) {
  const SceneCut cut(text, headings);
  std::vector<ScenePart> parts;
  parts.reserve(headings.size());
  for (const SceneHeading& heading : headings) {
    parts.push_back(cut.part_of(heading));
  }
  return parts;
}

std::string joined_parts(std::span<const ScenePart> parts) {
  std::string joined;
  for (const ScenePart& part : parts) {
    // Compares addresses, so only the first part goes without a separator, even among equal parts.
    if (&part != parts.data()) {
      joined += kPartSeparator;
    }
    joined += part.text;
  }
  return joined;
}

}  // namespace tavrin
