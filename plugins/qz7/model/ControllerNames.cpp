#include "ControllerNames.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {

constexpr std::array<int8_t, kAssignableControllerCount> MakeNumbers() {
  std::array<int8_t, kAssignableControllerCount> numbers{};
  int32_t index = 0;
  const auto run = [&](int32_t first, int32_t last) {
    for (int32_t c = first; c <= last; ++c) numbers[size_t(index++)] = int8_t(c);
  };
  run(1, 5);
  run(7, 31);
  run(64, 95);
  run(102, 119);
  return numbers;
}

constexpr std::array<int8_t, kAssignableControllerCount> kNumbers = MakeNumbers();

// Controller numbers 0..119 to list index; the numbers the list leaves out point at entry 1.
constexpr std::array<int8_t, 120> MakeIndexes() {
  std::array<int8_t, 120> indexes{};
  for (auto& i : indexes) i = 1;
  for (int32_t i = 0; i < kAssignableControllerCount; ++i)
    indexes[size_t(kNumbers[size_t(i)])] = int8_t(i);
  return indexes;
}

constexpr std::array<int8_t, 120> kIndexes = MakeIndexes();

static_assert(LocalizedStrings::kControllerAbbrev::kCount == kAssignableControllerCount);
static_assert(LocalizedStrings::kControllerNames::kCount == kAssignableControllerCount);

}  // namespace

int32_t ControllerNumberFromIndex(int32_t index) {
  if (index < 0 || index >= kAssignableControllerCount) return -1;
  return kNumbers[size_t(index)];
}

int32_t ControllerIndexFromNumber(int32_t controller) {
  if (controller < 0 || controller >= int32_t(kIndexes.size())) return -1;
  return kIndexes[size_t(controller)];
}

WideString GetControllerAbbreviation(int32_t index) {
  return LocalizedStrings::kControllerAbbrev::GetTableText(index);
}

WideString GetControllerName(int32_t index) {
  return LocalizedStrings::kControllerNames::GetTableText(index);
}

WideString GetControllerAbbreviationForNumber(int32_t controller) {
  const int32_t index = ControllerIndexFromNumber(controller);
  if (index >= 0) return GetControllerAbbreviation(index);
  const std::string number = std::to_string(controller);
  return WideString(number.begin(), number.end());
}
