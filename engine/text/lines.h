#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace tavrin {

// The UTF-8 encoding of U+FEFF, which some editors write at the start of a text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

inline std::string_view without_byte_order_mark(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

// The text with each CR LF and each lone CR turned into one LF.
std::string with_lf_line_ends(std::string bytes);

// The lines of a text cut at every LF and nowhere else, as views into the text. A text ending
// with LF gives an empty last line, and an empty text gives one empty line.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;

    iterator() = default;
    iterator(std::string_view text, std::size_t begin) : text_(text), begin_(begin) { find_end(); }

    std::string_view operator*() const { return text_.substr(begin_, end_ - begin_); }
    iterator& operator++() {
      begin_ = end_ == text_.size() ? std::string_view::npos : end_ + 1;
      find_end();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return begin_ == other.begin_; }

   private:
    void find_end() {
      if (begin_ != std::string_view::npos) {
        end_ = std::min(text_.find('\n', begin_), text_.size());
      }
    }

    std::string_view text_;
    std::size_t begin_ = std::string_view::npos;
    std::size_t end_ = std::string_view::npos;
  };

  iterator begin() const { return {text_, 0}; }
  iterator end() const { return {}; }

 private:
  std::string_view text_;
};

}  // namespace tavrin
