#include "prefs/preference_mapping.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/files/atomic_file.h"
#include "engine/text/lines.h"

namespace tavrin {
namespace {

bool value_counts_as_on(const PreferenceMapping& value) {
  if (value.is_null()) {
    return false;
  }
  if (value.is_boolean()) {
    return value.get<bool>();
  }
  if (value.is_number()) {
    return value != 0;
  }
  if (value.is_string()) {
    return !value.get_ref<const std::string&>().empty();
  }
  return !value.empty();
}

// Writing recurses once per level; far deeper than any real preference, and safe for the stack.
constexpr int kMaxNesting = 512;

// Numbers that are not finite and binary values would be written as something else or as no JSON.
bool has_json_form(const PreferenceMapping& value, int nesting = 0) {
  if (value.is_number_float()) {
    return std::isfinite(value.get<double>());
  }
  if (value.is_structured()) {
    return nesting < kMaxNesting &&
           std::all_of(value.begin(), value.end(), [nesting](const PreferenceMapping& member) {
             return has_json_form(member, nesting + 1);
           });
  }
  return !value.is_binary() && !value.is_discarded();
}

// The object indented by two blanks per level with LF line ends, ASCII only; nothing for a mapping
// with no JSON form.
std::optional<std::string> file_text(const PreferenceMapping& preferences) {
  if (!preferences.is_object() || !has_json_form(preferences)) {
    return std::nullopt;
  }
  try {
    return preferences.dump(2, ' ', /*ensure_ascii=*/true);
  } catch (const PreferenceMapping::type_error&) {  // a key or string that is not UTF-8
    return std::nullopt;
  }
}

// Far beyond any preferences file that the store writes or a person edits.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

// The whole regular file, when it holds at most kMaxFileBytes. Anything else at the place, such as
// a FIFO or a device, is not read: it might never end, or end only in gigabytes.
std::optional<std::string> read_whole_file(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  struct stat status {};
  std::optional<std::string> text;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::uintmax_t>(status.st_size) <= kMaxFileBytes) {
    text.emplace();
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0 && text->size() + static_cast<std::size_t>(got) <= kMaxFileBytes) {
        text->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0) {
        break;
      } else if (got > 0 || errno != EINTR) {  // grown past the bound, or a read error
        text.reset();
        break;
      }
    }
  }
  ::close(fd);
  return text;
}

// Plain JSON text only: the parser would skip a byte-order mark and end the text at a zero byte.
bool is_plain_json_text(std::string_view text) {
  return !text.starts_with(kByteOrderMark) && text.find('\0') == std::string_view::npos;
}

// The file's JSON object; nothing when the file cannot be read or holds anything else.
std::optional<PreferenceMapping> read_stored_object(const std::filesystem::path& file) {
  const std::optional<std::string> text = read_whole_file(file);
  if (!text || !is_plain_json_text(*text)) {
    return std::nullopt;
  }
  PreferenceMapping stored = PreferenceMapping::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!stored.is_object()) {
    return std::nullopt;
  }
  return stored;
}

}  // namespace

PreferenceMapping default_preferences() {
  PreferenceMapping defaults = PreferenceMapping::object();
  for (const ExportOptionEntry& entry : kExportOptions) {
    if (when_absent(entry)) {
      defaults[std::string(entry.key)] = true;
    }
  }
  return defaults;
}

bool counts_as_on(const PreferenceMapping& mapping, std::string_view key) {
  const auto entry = mapping.find(key);
  return entry == mapping.end() || value_counts_as_on(*entry);
}

PreferenceMapping load_preferences(const PreferencesManager& store) {
  std::error_code error;
  const bool file_present = std::filesystem::exists(store.prefs_file(), error);
  if (error) {
    return default_preferences();
  }
  if (!file_present) {
    save_preferences(store, default_preferences());
    return default_preferences();
  }
  std::optional<PreferenceMapping> stored = read_stored_object(store.prefs_file());
  if (!stored) {
    return default_preferences();
  }
  // Known keys keep their default places; a key given twice in the file was merged by the parser.
  PreferenceMapping preferences = default_preferences();
  for (auto& [key, value] : stored->get_ref<PreferenceMapping::object_t&>()) {
    preferences[key] = std::move(value);
  }
  return preferences;
}

bool save_preferences(const PreferencesManager& store, const PreferenceMapping& preferences) {
  const std::optional<std::string> text = file_text(preferences);
  if (!text) {
    return false;
  }
  try {
    // People keep their settings in a dotfiles folder with a link in place of the file.
    write_file_atomically(store.prefs_file(), *text, {.write_through_links = true});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

ExportOptions options_in(const PreferenceMapping& preferences) {
  ExportOptions options;
  for (const ExportOptionEntry& entry : kExportOptions) {
    const auto stored = preferences.find(entry.key);
    options.*entry.member =
        stored == preferences.end() ? when_absent(entry) : value_counts_as_on(*stored);
  }
  return options;
}

PreferenceMapping with_options(PreferenceMapping preferences, const ExportOptions& options) {
  for (const ExportOptionEntry& entry : kExportOptions) {
    const bool value = options.*entry.member;
    // An absent key already says its value when absent; leaving it out keeps older files' shape.
    if (preferences.contains(entry.key) || value != when_absent(entry)) {
      preferences[std::string(entry.key)] = value;
    }
  }
  return preferences;
}

}  // namespace tavrin
