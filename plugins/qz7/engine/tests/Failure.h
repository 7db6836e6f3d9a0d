#pragma once
// The text of the std::runtime_error that an action throws, or "" when it throws none.
#include <functional>
#include <stdexcept>
#include <string>

namespace qz7test {

inline std::string Failure(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace qz7test
