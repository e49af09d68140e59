#include "engine/export/scene_files.h"

#include <utility>

#include "engine/script/scene_file_name.h"
#include "engine/script/scene_number.h"
#include "engine/text/ascii_text.h"

namespace tavrin {
namespace {

// The scene number without what follows its letters: its capitals before the digits, the digits,
// and a capital letter A to Z or a hyphen and one right after them (A12, 12A, 12-A).
std::string_view lettered_number(std::string_view scene_number) {
  const std::size_t prefix = scene_number_prefix_length(scene_number);
  const std::string_view base = base_number(scene_number);
  if (base == scene_number) {
    return base;
  }
  std::size_t end = prefix + base.size();
  const auto is_capital = [&](std::size_t i) {
    return i < scene_number.size() && scene_number[i] >= 'A' && scene_number[i] <= 'Z';
  };
  if (is_capital(end)) {
    ++end;
  } else if (end < scene_number.size() && scene_number[end] == '-' && is_capital(end + 1)) {
    end += 2;
  }
  return scene_number.substr(0, end);
}

// Decimal arithmetic on ASCII digits without leading zeros, of any length.
std::string incremented(std::string number) {
  for (auto digit = number.rbegin(); digit != number.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return number;
    }
    *digit = '0';
  }
  return '1' + number;
}

std::string decremented(std::string number) {  // number >= 1
  auto digit = number.rbegin();
  for (; *digit == '0'; ++digit) {
    *digit = '9';
  }
  --*digit;
  if (number.size() > 1 && number.front() == '0') {
    number.erase(0, 1);
  }
  return number;
}

}  // namespace

std::string_view FileKey::operator()(const SceneHeading& heading) const {
  const std::string_view scene_number = heading.scene_number;
  if (!has_explicit_numbers || (!multipart && !lettered)) {
    return scene_number;
  }
  if (multipart && lettered) {
    return base_number(scene_number);
  }
  if (multipart) {
    return lettered_number(scene_number);
  }
  return scene_number.find("pt") != std::string_view::npos ? scene_number
                                                           : base_number(scene_number);
}

// "{start}-{end}" with start = floor((n - 1) / 10) * 10 + 1 and end = start + 9.
std::string ten_scene_folder_name(const std::string& n) {
  if (n == "0") {
    return "-9-0";
  }
  const std::string below = decremented(n);
  const std::string tens = below.substr(0, below.size() - 1);  // (n - 1) / 10; "" stands for 0
  return tens + "1-" + incremented(tens.empty() ? "0" : tens) + "0";
}

WrittenNames::WrittenNames(std::string name_start)
    : name_start_(std::move(name_start)), start_is_ascii_(is_ascii(name_start_)) {}

std::string WrittenNames::claim(const std::string& folder, const std::string& stem) {
  std::string name = stem + ".txt";
  for (int copy = 2; !taken_.insert(folder + "/" + key_of(name)); ++copy) {
    name = stem + " (" + std::to_string(copy) + ").txt";
  }
  return name_start_ + name;
}

// An ASCII name start is the same to the disk whatever follows it, as ASCII characters neither
// combine with the characters after them nor fold with them: names are then told apart by what
// follows the start alone, which a million names keep in far less room.
std::string WrittenNames::key_of(const std::string& name_after_start) const {
  return caseless_name(start_is_ascii_ ? name_after_start : name_start_ + name_after_start);
}

FilePlace FilePlaces::of(const KeyedGroup<SceneHeading>& group) {
  FilePlace place;
  if (group_folders_) {
    place.folder = ten_scene_folder_name(base_number_value(group.key));
  }
  place.name = names_.claim(place.folder, clean_scene_number(std::string(group.key)));
  return place;
}

}  // namespace tavrin
