/*
 * Reads two kinds of short list files: a table of shoot days as comma-separated values, and a list
 * of names, one to a line. Both go through read_list_file, which settles file type, size and
 * encoding before the contents are looked at. The table is then fed to libcsv, whose callbacks
 * gather the records in a Records object, and read_shoot_days sorts these into days and faults. A
 * file that cannot be read or parsed throws EngineError, while a row with the wrong contents is
 * noted as a fault and reading goes on.
 */
#include "tavrin/shoot_days.h"

#include <csv.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

#include "engine/text/ascii_text.h"
#include "engine/text/lines.h"
#include "engine/text/unicode_text.h"
#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostBytes = std::size_t{1} << 20;

[[noreturn]] void unreadable(const fs::path& file, int error) {
  throw EngineError(file, std::string("could not be read: ") + std::strerror(error));
}

// A short text file written by hand or by a spreadsheet: a regular file, opened without waiting
// for the writer of a FIFO, at most kMostBytes, in UTF-8 (a byte-order mark left out).
std::string read_list_file(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    unreadable(file, errno);
  }
  // Closes the descriptor on each way out from here, the throws included.
  const std::unique_ptr<int, void (*)(int*)> closer(new int(fd), [](int* open) {
    ::close(*open);
    delete open;
  });
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    unreadable(file, errno);
  }
  // Opening a directory for reading succeeds, so it is turned away here with the system's own
  // words for it.
  if (S_ISDIR(status.st_mode)) {
    unreadable(file, EISDIR);
  }
  if (!S_ISREG(status.st_mode)) {
    throw EngineError(file, "is not a regular file");
  }
  // One byte more than the limit: if the loop fills it, the file is too large, whatever size it
  // had when it was opened. A file of exactly 1048576 bytes still passes.
  std::string bytes(kMostBytes + 1, '\0');
  std::size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t read = ::read(fd, bytes.data() + size, bytes.size() - size);
    // A signal may interrupt the read before any byte arrives; it is then tried again.
    if (read < 0 && errno == EINTR) {
      continue;
    }
    if (read < 0) {
      unreadable(file, errno);
    }
    if (read == 0) {
      break;
    }
    size += static_cast<std::size_t>(read);
  }
  if (size > kMostBytes) {
    throw EngineError(file, "is larger than 1 MiB, too large for a list");
  }
  bytes.resize(size);
  if (unicode::find_invalid_utf8(bytes)) {
    throw EngineError(file, "is not UTF-8 text; save it as UTF-8 text");
  }
  return std::string(without_byte_order_mark(bytes));
}

// What the parser hands over: the fields of the record being read, and the records so far, each
// with the line where it begins.
struct Records {
  struct Record {
    std::size_t line = 0;
    std::vector<std::string> fields;
  };
  std::vector<Record> records;
  std::vector<std::string> fields;
  std::size_t line = 1;         // the line being fed
  std::size_t record_line = 1;  // where the record being read begins
  bool in_record = false;

  static void field(void* text, std::size_t length, void* records) {
    auto& self = *static_cast<Records*>(records);
    if (!self.in_record) {
      self.in_record = true;
      self.record_line = self.line;
    }
    self.fields.emplace_back(static_cast<const char*>(text), length);
  }
  static void end(int, void* records) {
    auto& self = *static_cast<Records*>(records);
    self.records.push_back({self.in_record ? self.record_line : self.line, std::move(self.fields)});
    self.fields.clear();
    self.in_record = false;
  }
};

// The records of the text, fed to the parser line by line so that each is known by its line.
std::vector<Records::Record> csv_records(const fs::path& file, const std::string& text) {
  csv_parser parser{};
  // CSV_STRICT refuses a stray quote within a field, and CSV_STRICT_FINI makes csv_fini fail when
  // the text ends inside a quoted field.
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    throw std::bad_alloc();
  }
  // csv_free releases the parser's buffer; the parser itself lives on the stack.
  const std::unique_ptr<csv_parser, void (*)(csv_parser*)> freed(&parser, csv_free);
  Records records;
  const auto refuse = [&](std::size_t line) {
    throw EngineError(file,
                      "line " + std::to_string(line) +
                          " is no comma-separated values: " + csv_strerror(csv_error(&parser)) +
                          " (a field with a quote in it is quoted whole, its quotes doubled)");
  };
  std::size_t begin = 0;
  while (begin < text.size()) {
    // Without a further line break, find gives npos and the minimum falls back to the last byte:
    // "a\nb" is fed as bytes 0 to 2, then 2 to 3.
    const std::size_t end = std::min(text.find('\n', begin), text.size() - 1) + 1;
    // csv_parse returns how many bytes it took; fewer than it was given means that it stopped at
    // an error.
    if (csv_parse(&parser, text.data() + begin, end - begin, Records::field, Records::end,
                  &records) != end - begin) {
      refuse(records.line);
    }
    ++records.line;
    begin = end;
  }
  // Hands over the last record when the text does not end with a line break.
  if (csv_fini(&parser, Records::field, Records::end, &records) != 0) {
    refuse(records.record_line);
  }
  return std::move(records.records);
}

// The scenes as a list that ChosenScenes takes: without the blanks around its commas.
std::string scene_list(std::string_view scenes) {
  std::string list;
  // Running up to and including the size keeps an empty entry after a last comma: "1, 2 ," becomes
  // "1,2,".
  for (std::size_t begin = 0; begin <= scenes.size();) {
    const std::size_t end = std::min(scenes.find(',', begin), scenes.size());
    if (begin > 0) {
      list.push_back(',');
    }
    list.append(unicode::trim(scenes.substr(begin, end - begin)));
    begin = end + 1;
  }
  return list;
}

bool is_header(const std::vector<std::string>& fields) {
  return fields.size() == 3 && equals_caseless(unicode::trim(fields[0]), "day") &&
         equals_caseless(unicode::trim(fields[1]), "date") &&
         equals_caseless(unicode::trim(fields[2]), "scenes");
}

}  // namespace

ShootDays read_shoot_days(const fs::path& file) {
  const std::vector<Records::Record> records = csv_records(file, read_list_file(file));
  ShootDays days;
  for (const Records::Record& record : records) {
    const std::vector<std::string>& fields = record.fields;
    // Only the first record may be the header; the same words further down are read as a day.
    if (&record == &records.front() && is_header(fields)) {
      continue;
    }
    if (fields.size() != 3) {
      days.faults.push_back({record.line, "gives " + std::to_string(fields.size()) +
                                              " fields where a day gives three: day,date,scenes"});
    } else if (unicode::trim(fields[0]).empty()) {
      days.faults.push_back({record.line, "names no day"});
    } else if (unicode::trim(fields[2]).empty()) {
      days.faults.push_back({record.line, "names no scenes"});
    } else {
      // The date may be blank, unlike the day and the scenes.
      days.days.push_back({record.line, std::string(unicode::trim(fields[0])),
                           std::string(unicode::trim(fields[1])), scene_list(fields[2])});
    }
  }
  return days;
}

std::vector<std::string> read_name_list(const fs::path& file) {
  const std::string text = read_list_file(file);
  std::vector<std::string> names;
  std::set<std::string> seen;
  // Kept in a variable because the loop's views look into it.
  const std::string lines = with_lf_line_ends(text);
  for (const std::string_view line : Lines(lines)) {
    const std::string name(unicode::trim(line));
    // Blank lines are dropped and a repeated name keeps its first place. Names are compared
    // exactly, so that two spellings that differ in case both stay.
    if (!name.empty() && seen.insert(name).second) {
      names.push_back(name);
    }
  }
  return names;
}

}  // namespace tavrin
