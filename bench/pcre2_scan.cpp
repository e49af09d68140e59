/*
 * Counts matches of one compiled pattern in a text by calling PCRE2's JIT matcher directly. The
 * constructor builds the code and match data that both search paths reuse, and the mode given
 * there fixes both the compile options and the path taken. Counting writes to the shared match
 * data although the methods are const, so one scanner must not be used by two threads at once.
 */
#include "bench/pcre2_scan.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tavrin::bench {
namespace {

std::string error_text(int code) {
  PCRE2_UCHAR buffer[256];
  pcre2_get_error_message(code, buffer, sizeof buffer);
  return reinterpret_cast<const char*>(buffer);
}

}  // namespace

Pcre2LineScanner::Pcre2LineScanner(const char* pattern, Mode mode) : mode_(mode) {
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(context, PCRE2_NEWLINE_LF);
  int error = 0;
  PCRE2_SIZE offset = 0;
  code_ = pcre2_compile(
      reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
      PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS | (mode == Mode::one_pass ? PCRE2_MULTILINE : 0),
      &error, &offset, context);
  pcre2_compile_context_free(context);
  if (code_ == nullptr) {
    throw std::runtime_error("pattern does not compile: " + error_text(error));
  }
  if (const int jit = pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE); jit != 0) {
    // The destructor does not run when a constructor throws, so the code is freed by hand here.
    pcre2_code_free(code_);
    throw std::runtime_error("JIT compilation failed: " + error_text(jit));
  }
  match_data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
}

Pcre2LineScanner::~Pcre2LineScanner() {
  pcre2_match_data_free(match_data_);
  pcre2_code_free(code_);
}

// Counts matches, which equals the number of matching lines only for a pattern that matches at
// most once in a line.
std::size_t Pcre2LineScanner::count_in_one_pass(std::string_view text) const {
  const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  std::size_t matches = 0;
  for (PCRE2_SIZE start = 0; start <= text.size();) {
    // The whole text goes in with a start offset, so that ^ and lookbehinds still see what comes
    // before it.
    const int result = pcre2_jit_match(code_, subject, text.size(), start, 0, match_data_, nullptr);
    if (result == PCRE2_ERROR_NOMATCH) {
      break;
    }
    if (result < 0) {
      throw std::runtime_error("PCRE2 match failed: " + error_text(result));
    }
    ++matches;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_data_);
    // On from the end of the match, at least one character on.
    const PCRE2_SIZE end = std::max(ovector[1], ovector[0] + 1);
    start = end;
    // Steps over UTF-8 continuation bytes, as a search must start on a character: an empty match
    // at 4 before a two-byte character gives 5, moved on to 6.
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
      ++start;
    }
  }
  return matches;
}

std::size_t Pcre2LineScanner::count_matching_lines(std::string_view text) const {
  if (mode_ == Mode::one_pass) {
    return count_in_one_pass(text);
  }
  std::size_t matches = 0;
  for (std::size_t begin = 0; begin <= text.size();) {
    const void* lf = std::memchr(text.data() + begin, '\n', text.size() - begin);
    const std::size_t end = lf ? static_cast<const char*>(lf) - text.data() : text.size();
    const int result = pcre2_jit_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data() + begin),
                                       end - begin, 0, 0, match_data_, nullptr);
    if (result > 0) {
      ++matches;
    } else if (result != PCRE2_ERROR_NOMATCH) {
      throw std::runtime_error("PCRE2 match failed: " + error_text(result));
    }
    // For "a\nb" the lines begin at 0 and 2, and then 4 passes the size of 3 and ends the loop. A
    // text ending in LF has an empty last line, which is tried too.
    begin = end + 1;
  }
  return matches;
}

}  // namespace tavrin::bench
