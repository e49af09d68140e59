#pragma once

// A numbered screenplay whose words tell which scene they belong to, so that a reader of its
// printed pages can say of each word whose it is.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/screenplay.h"

namespace tavrin::samples {

// Scenes 1, 2, 3, ... of about the given numbers of lines each, in paragraphs of action and
// speech. Every word of scene n but its heading's type word, dash and time carries n: "ROOM7",
// "act7", "MARA7", "say7". The title page carries no such word.
Screenplay tagged_screenplay(const std::vector<std::size_t>& scene_lines);

// The scene that a word of a tagged screenplay names, or "" for any other word.
std::string tagged_scene(std::string_view word);

}  // namespace tavrin::samples
