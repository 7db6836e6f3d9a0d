#pragma once
// The framework reports an allocation it cannot meet with this text.
#include <new>

class BadAllocation : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "bad allocation"; }
};
