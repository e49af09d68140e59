#pragma once

// Measures the memory that work allocates through operator new. A program that links
// allocation_meter.cpp has the global operator new replaced by a counting one.

#include <cstddef>
#include <functional>

namespace tavrin::test {

// The most memory in use at once while the work ran, beyond what was in use before it.
std::size_t peak_allocation_of(const std::function<void()>& work);

// The memory in use now.
std::size_t allocation_in_use();

}  // namespace tavrin::test
