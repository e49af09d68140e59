#pragma once

#include <cstddef>
#include <string_view>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace tavrin::bench {

// Matches one pattern against every line of a text through PCRE2's JIT, with UTF, Unicode
// properties, caseless matching and LF as the only newline: the regular-expression work of a
// heading scan and nothing else.
class Pcre2LineScanner {
 public:
  explicit Pcre2LineScanner(const char* pattern);
  ~Pcre2LineScanner();
  Pcre2LineScanner(const Pcre2LineScanner&) = delete;
  Pcre2LineScanner& operator=(const Pcre2LineScanner&) = delete;

  // Throws std::runtime_error when PCRE2 reports an error other than no match.
  std::size_t count_matching_lines(std::string_view text) const;

 private:
  pcre2_code* code_ = nullptr;
  pcre2_match_data* match_data_ = nullptr;
};

}  // namespace tavrin::bench
