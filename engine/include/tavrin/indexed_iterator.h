#pragma once

#include <cstddef>
#include <iterator>

namespace tavrin {

// An iterator over a container whose elements are made when they are asked for, by index: its
// operator[] gives each by value.
template <typename Container, typename Value>
class IndexedIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Value;
  using difference_type = std::ptrdiff_t;

  IndexedIterator() = default;
  IndexedIterator(const Container* container, std::size_t index)
      : container_(container), index_(index) {}

  Value operator*() const { return (*container_)[index_]; }
  IndexedIterator& operator++() {
    ++index_;
    return *this;
  }
  IndexedIterator operator++(int) {
    const IndexedIterator before = *this;
    ++index_;
    return before;
  }
  bool operator==(const IndexedIterator& other) const { return index_ == other.index_; }
  // The element's place in the container.
  std::size_t index() const { return index_; }

 private:
  const Container* container_ = nullptr;
  std::size_t index_ = 0;
};

}  // namespace tavrin
