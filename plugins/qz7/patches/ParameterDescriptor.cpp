#include "qz7/patches/ParameterDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/util/CLocaleScope.h"
#include "qz7/model/NumberText.h"

namespace VEXA_QXR_Lumora::XMLSettingsIO {

std::string FormatNumber(double value) { return PrintNumber("%g", value, 64); }

double ParseNumber(const std::string& text) {
  CLocaleScope c;
  return std::strtod(text.c_str(), nullptr);
}

bool ParseInteger(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || parsed < std::numeric_limits<int32_t>::min() ||
      parsed > std::numeric_limits<int32_t>::max())
    return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

// Truncation toward zero, as a C cast does, for the values a cast can hold.
bool WholeValue(float value, int32_t& whole) {
  if (!(value > -2147483648.0f && value < 2147483648.0f)) return false;
  whole = static_cast<int32_t>(value);
  return true;
}

void DfltParamDesc::Format(const SoundSettings&, float value, std::string& text) const {
  text += FormatNumber(value);
}

float DfltParamDesc::Parse(const SoundSettings&, const std::string& text) const {
  return static_cast<float>(ParseNumber(text));
}

void EnumParamDesc::Format(const SoundSettings&, float value, std::string& text) const {
  int32_t whole = 0;
  if (!WholeValue(value, whole)) {
    text += FormatNumber(value);
    return;
  }
  const int64_t position = int64_t{whole} - fBase;
  if (position >= 0 && position < static_cast<int64_t>(fNames.size()))
    text += fNames[static_cast<size_t>(position)];
  else
    text += std::to_string(whole);
}

float EnumParamDesc::Parse(const SoundSettings&, const std::string& text) const {
  const auto it = std::find(fNames.begin(), fNames.end(), text);
  if (it != fNames.end()) return static_cast<float>(fBase + (it - fNames.begin()));
  int32_t number = 0;
  if (ParseInteger(text, number)) return static_cast<float>(std::max(number, fBase));
  return static_cast<float>(fBase);
}

// An int holds 32 bits; a longer pattern could not be read back.
BinaryParamDesc::BinaryParamDesc(std::string name, int32_t bitCount)
    : ParameterDescriptor(std::move(name)), fBits(std::clamp(bitCount, 0, 32)) {}

void BinaryParamDesc::Format(const SoundSettings&, float value, std::string& text) const {
  int32_t whole = 0;
  if (!WholeValue(value, whole)) {
    text += FormatNumber(value);
    return;
  }
  const auto bits = static_cast<uint32_t>(whole);
  for (int32_t i = 0; i < fBits; ++i) text += ((bits >> i) & 1u) ? '1' : '0';
}

float BinaryParamDesc::Parse(const SoundSettings&, const std::string& text) const {
  if (text.size() == static_cast<size_t>(fBits) &&
      text.find_first_not_of("01") == std::string::npos) {
    uint32_t bits = 0;
    for (int32_t i = 0; i < fBits; ++i)
      if (text[static_cast<size_t>(i)] == '1') bits |= 1u << i;
    return static_cast<float>(static_cast<int32_t>(bits));
  }
  // Like strtol: the leading number of the text, 0 without one.
  const long long number = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<float>(std::clamp<long long>(number, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

SpecialValuesParamDesc::SpecialValuesParamDesc(std::vector<Special> specials, std::string name)
    : ParameterDescriptor(std::move(name)), fSpecials(std::move(specials)) {
  std::stable_sort(fSpecials.begin(), fSpecials.end(),
                   [](const Special& a, const Special& b) { return a.first < b.first; });
}

void SpecialValuesParamDesc::Format(const SoundSettings&, float value, std::string& text) const {
  const auto it = std::lower_bound(fSpecials.begin(), fSpecials.end(), value,
                                   [](const Special& s, float v) { return s.first < v; });
  if (it != fSpecials.end() && it->first == value)
    text += it->second;
  else
    text += FormatNumber(value);
}

float SpecialValuesParamDesc::Parse(const SoundSettings&, const std::string& text) const {
  for (const Special& s : fSpecials)
    if (s.second == text) return s.first;
  return static_cast<float>(ParseNumber(text));
}

}  // namespace VEXA_QXR_Lumora::XMLSettingsIO
