#pragma once

#include <cstddef>
#include <string_view>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace tavrin::bench {

// Matches one pattern against every line of a text through PCRE2's JIT, with UTF, Unicode
// properties, caseless matching and LF as the only newline: the regular-expression work of a
// heading scan and nothing else. In one pass, the pattern is compiled multiline and searched for
// through the whole text, one call per match instead of one per line.
class Pcre2LineScanner {
 public:
  enum class Mode { per_line, one_pass };
  explicit Pcre2LineScanner(const char* pattern, Mode mode = Mode::per_line);
  ~Pcre2LineScanner();
  Pcre2LineScanner(const Pcre2LineScanner&) = delete;
  Pcre2LineScanner& operator=(const Pcre2LineScanner&) = delete;

  // Throws std::runtime_error when PCRE2 reports an error other than no match.
  std::size_t count_matching_lines(std::string_view text) const;

 private:
  std::size_t count_in_one_pass(std::string_view text) const;

  Mode mode_;
  pcre2_code* code_ = nullptr;
  pcre2_match_data* match_data_ = nullptr;
};

}  // namespace tavrin::bench
