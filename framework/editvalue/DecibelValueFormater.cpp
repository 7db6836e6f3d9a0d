#include "editvalue/DecibelValueFormater.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>

#include "win/CodePage.h"

namespace {

// log2(10) / 20: 10^(dB / 20) as a power of two.
constexpr float kDecibelsToLog2 = 0.1660964f;

float Decibels(double gain) { return 20.0f * std::log10(static_cast<float>(gain)); }
float Gain(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

}  // namespace

DecibelValueFormater::DecibelValueFormater(bool showPlus, float floorDecibels, int32_t stepCount)
    : RangedValueFormater(0.0f, 1.0f),
      fFloor(floorDecibels),
      // No steps at all would divide by zero: one step spans the whole range then.
      fStep(-floorDecibels / static_cast<float>(stepCount > 0 ? stepCount : 1)),
      fShowPlus(showPlus) {}

float DecibelValueFormater::TextToValue(const WideString& text) const {
  std::string narrow;
  win::WideToNarrow(text.c_str(), static_cast<int>(text.size()), narrow, win::CP_UTF8);
  std::istringstream in(narrow);
  in.imbue(std::locale::classic());
  float decibels;
  if (!(in >> decibels)) return std::numeric_limits<float>::quiet_NaN();
  return std::exp2(decibels * kDecibelsToLog2);
}

WideString DecibelValueFormater::ValueToText(double value) const {
  const float d = Decibels(value);
  if (fFloor > d) return u"-\u221E";  // also a gain of 0, whose level is minus infinity
  // Signs follow the rounded number: a level just under 0 dB reads "0", never "-0", and
  // one just over it "0", never "+0" (adding 0 turns -0 into 0).
  const double whole = std::round(static_cast<double>(d)) + 0.0;
  WideString out;
  if (fShowPlus && whole > 0.0) out += u'+';
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  for (const char* c = buffer; *c; ++c) out += static_cast<char16_t>(*c);
  return out;
}

float DecibelValueFormater::Step(double value, bool up, int32_t) const {
  const float d = Decibels(value);
  float result;
  if (up)
    result = fFloor > d ? Gain(fFloor) : Gain(d + fStep);
  else
    result = fFloor >= d ? 0.0f : Gain(d - fStep);
  if (result < fMin) return fMin;
  if (result > fMax) return fMax;
  return result;
}
