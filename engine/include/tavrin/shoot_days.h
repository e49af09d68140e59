#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrin {

// A line of a file of shoot days: the day, its date and the scenes shot on it, as written (a
// list such as --scenes takes, ChosenScenes).
struct ShootDay {
  std::size_t line = 0;  // counted from 1, where the record begins
  std::string day, date, scenes;
};

// A line of it that gives no day.
struct ShootDayFault {
  std::size_t line = 0;
  std::string reason;
};

struct ShootDays {
  std::vector<ShootDay> days;  // in the file's order
  std::vector<ShootDayFault> faults;
};

// Reads a file of shoot days: comma-separated values (RFC 4180, a field that holds commas in
// double quotes) of three fields a record, day,date,scenes, as a spreadsheet saves a call sheet's
// schedule; a first record that reads day,date,scenes is its header and no day. Blanks around
// the fields and around the scenes' commas do not count. A record without three fields, a day or
// scenes is a fault of its own line. Throws EngineError naming the file when it cannot be read,
// is no regular file, holds more than 1 MiB, is not UTF-8, or is no such text (a quote left
// open), with the line where that stands.
ShootDays read_shoot_days(const std::filesystem::path& file);

// Reads a list of names, one a line, as a text editor saves it: each name without the blanks
// around it, empty lines skipped, a name given twice taken once. Throws EngineError as
// read_shoot_days does.
std::vector<std::string> read_name_list(const std::filesystem::path& file);

}  // namespace tavrin
