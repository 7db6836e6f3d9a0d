#include "editvalue/ValueFormater.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

#include "core/util/CLocaleScope.h"
#include "win/CodePage.h"

float CStyleValueFormater::TextToValue(const WideString& text) const {
  std::string narrow;
  win::WideToNarrow(text.c_str(), static_cast<int>(text.size()), narrow, win::CP_UTF8);
  std::istringstream in(narrow);
  in.imbue(std::locale::classic());
  float value = std::numeric_limits<float>::quiet_NaN();
  float read;
  if (in >> read) value = read;
  return value;
}

WideString CStyleValueFormater::ValueToText(double value) const {
  char buffer[1000] = {};
  {
    CLocaleScope c;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(buffer, sizeof buffer, fFormat.c_str(), value);
#pragma GCC diagnostic pop
  }
  WideString out;
  win::NarrowToWide(buffer, static_cast<int>(std::strlen(buffer)), out, win::CP_UTF8);
  return out;
}

bool RangedValueFormater::IsValidText(const WideString& text) const {
  const float x = TextToValue(text);
  return x >= fMin && x <= fMax;  // NaN never is
}

float CStyleValueFormater::Step(double value, bool up, int32_t) const {
  const double y = up ? value + fStep : value - fStep;
  if (y < fMin) return fMin;
  return static_cast<float>(std::min(y, static_cast<double>(fMax)));
}
