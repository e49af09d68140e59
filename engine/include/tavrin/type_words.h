#pragma once

#include <array>
#include <string_view>

namespace tavrin {

// The words that open a scene heading and say where it plays, as headings write them: each read
// in any case, with or without a dot after it. The recogniser, its reference patterns, the PDF
// reader's repair of a scene number printed against its heading and the messages that name the
// headings looked for all take them from here, so a new type word is one more entry.
inline constexpr std::array<std::string_view, 10> kTypeWords = {
    "INT", "EXT", "EST", "INT./EXT", "EXT./INT", "INT/EXT", "EXT/INT", "I/E", "I./E", "INT.-EXT"};

// What a numbered heading reads in place of a type word when its scene is omitted.
inline constexpr std::string_view kOmittedWord = "OMITTED";

}  // namespace tavrin
