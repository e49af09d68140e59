/*
 * Makes the parts of scene file names and checks that they fit the length limits before they are
 * used. Scene numbers are cleaned of characters unfit for a name, names are reduced to a key that
 * ignores case and normalisation form, and the checks throw an EngineError that quotes the scene
 * number and the limit it breaks.
 */
#include "engine/script/scene_file_name.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "engine/text/unicode_text.h"
#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

constexpr std::size_t kShownBytes = 40;
// Room kept after each stem for a copy number of up to two digits and the extension.
constexpr std::string_view kCopyAndExtension = " (99).txt";

// The scene number as failures show it: its start when it is long, never cut inside a character.
std::string shown(std::string_view scene_number) {
  if (scene_number.size() <= kShownBytes) {
    return std::string(scene_number);
  }
  std::size_t end = kShownBytes;
  // A byte of the form 10xxxxxx continues a UTF-8 character, so while the first byte left out is
  // one, the cut moves back to that character's start.
  while (end > 0 && (static_cast<unsigned char>(scene_number[end]) & 0xC0) == 0x80) {
    --end;
  }
  return std::string(scene_number.substr(0, end)) + "...";
}

// "The scene number ... is too long to name {what}; {limit}".
[[noreturn]] void throw_too_long(std::string_view scene_number, std::string_view what,
                                 const std::string& limit) {
  throw EngineError("The scene number \"" + shown(scene_number) + "\" (" +
                    std::to_string(unicode::code_point_count(scene_number)) +
                    " characters) is too long to name " + std::string(what) + "; " + limit);
}

[[noreturn]] void throw_too_long(std::string_view scene_number, std::size_t most) {
  throw_too_long(scene_number, "a scene file",
                 "it may take at most " + std::to_string(most) + " bytes");
}

}  // namespace

std::string caseless_name(std::string_view name) {
  if (std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; })) {
    std::string lowered(name);  // ASCII needs neither normalisation nor full case folding
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; });
    return lowered;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(name.data(), static_cast<int32_t>(name.size())));
  icu::UnicodeString key;
  if (U_SUCCESS(status)) {
    icu::UnicodeString folded = nfd->normalize(text, status);
    folded.foldCase();
    // Case folding can leave text that is no longer decomposed, so it is normalised a second time;
    // otherwise equal names could get different keys.
    key = nfd->normalize(folded, status);
  }
  if (U_FAILURE(status)) {
    throw EngineError("Could not compare the file name \"" + std::string(name) +
                      "\": " + u_errorName(status));
  }
  std::string bytes;
  return key.toUTF8String(bytes);
}

std::string base_name_of(const std::string& file_name) {
  const std::size_t dot = file_name.rfind('.');
  // A name with nothing but dots before its last dot is kept whole, as ".draft" is; "a.b.txt"
  // gives "a.b".
  if (dot == std::string::npos || file_name.find_first_not_of('.') >= dot) {
    return file_name;
  }
  return file_name.substr(0, dot);
}

// "12pt1/2" becomes "12pt1-2" and "12.A" becomes "12_A". One byte replaces one byte, so the length
// stays the same.
std::string clean_scene_number(std::string key) {
  std::replace(key.begin(), key.end(), '/', '-');
  std::replace(key.begin(), key.end(), '.', '_');
  return key;
}

void check_scene_number_length(std::string_view scene_number) {
  if (scene_number.size() > kMaxSceneNumberBytes) {
    throw_too_long(scene_number, kMaxSceneNumberBytes);
  }
}

void check_folder_name(std::string_view folder, std::string_view scene_number) {
  if (folder.size() > kMaxFileNameBytes) {
    // "{start}-{end}" holds the number's digits twice, and one more at a power of ten.
    throw_too_long(
        scene_number, "its ten-scene folder",
        "its number may have at most " + std::to_string((kMaxFileNameBytes - 2) / 2) + " digits");
  }
}

void check_scene_file_name(std::string_view stem, std::string_view scene_number) {
  if (stem.size() + kCopyAndExtension.size() > kMaxFileNameBytes) {
    // The bytes the name needs besides the scene number, which must be part of the stem or the
    // subtraction wraps. For the stem "Film SC12" and number "12" that is 9 - 2 + 9 = 16. Where
    // these alone fill the limit, the message gives 0.
    const std::size_t rest = stem.size() - scene_number.size() + kCopyAndExtension.size();
    throw_too_long(scene_number, rest < kMaxFileNameBytes ? kMaxFileNameBytes - rest : 0);
  }
}

}  // namespace tavrin
