/*
 * Converts scene lengths between a count of eighths of a page and their written form, such as 11
 * and "1 3/8", and puts the estimated mark before lengths that are not exact. Reading accepts more
 * than writing produces, since the eighths may exceed a page.
 */
#include "engine/analysis/eighths.h"

#include <charconv>

#include "engine/text/ascii_text.h"
#include "engine/text/unicode_text.h"

namespace tavrin {
namespace {

// A whole number of at most a few digits, as lengths are written.
std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  // Six digits at most keep the value, and its product with the eighths of a page, within int, so
  // from_chars needs no error check.
  if (!is_ascii_digits(text) || text.size() > 6) {
    return std::nullopt;
  }
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string marked(std::string_view length, bool estimated) {
  std::string text;
  if (estimated) {
    text += kEstimatedMark;
  }
  text += length;
  return text;
}

}  // namespace

std::string written_eighths(int eighths) {
  const int pages = eighths / kEighthsPerPage, rest = eighths % kEighthsPerPage;
  // Whole pages go without a fraction: 16 gives "2", and 0 gives "0" rather than an empty text.
  if (rest == 0) {
    return std::to_string(pages);
  }
  const std::string fraction = std::to_string(rest) + "/8";
  return pages == 0 ? fraction : std::to_string(pages) + " " + fraction;
}

bool has_estimated_length(const SceneFacts& scene) {
  // A length of zero is never marked, even when the scene's facts are estimated.
  return scene.estimated && scene.eighths > 0;
}

std::string marked_pages(const SceneFacts& scene) {
  return marked(scene.pages, has_estimated_length(scene));
}

std::string marked_total(int eighths, bool estimated) {
  return marked(written_eighths(eighths), estimated && eighths > 0);
}

std::optional<int> eighths_of(std::string_view written) {
  const std::size_t slash = written.find('/');
  const std::string_view whole = unicode::trim(written.substr(0, slash));
  if (slash == std::string_view::npos) {
    const std::optional<int> pages = whole_number(whole);
    // Without a slash the number counts pages, so "3" gives 24.
    return pages ? std::optional(*pages * kEighthsPerPage) : std::nullopt;
  }
  if (unicode::trim(written.substr(slash + 1)) != std::to_string(kEighthsPerPage)) {
    return std::nullopt;
  }
  // "1 3/8": the pages, then the eighths.
  const std::size_t blank = whole.find(' ');
  // With no blank before the slash there are no pages, and the whole part is the eighths: "10/8"
  // gives 10, while "1 3/8" gives 8 + 3 = 11.
  const std::optional<int> pages =
      blank == std::string_view::npos ? 0 : whole_number(whole.substr(0, blank));
  const std::optional<int> eighths =
      whole_number(blank == std::string_view::npos ? whole : unicode::trim(whole.substr(blank)));
  if (!pages || !eighths) {
    return std::nullopt;
  }
  return *pages * kEighthsPerPage + *eighths;
}

}  // namespace tavrin
