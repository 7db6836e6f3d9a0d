#include "core/params/IndexedLocalStrValueDesc.h"

#include <cmath>
#include <string>

IndexedLocalStrValueDesc::IndexedLocalStrValueDesc(
    std::vector<const LocalizedStrings::LocalStr*> names, int32_t firstValue)
    : fNames(std::move(names)), fFirstValue(firstValue) {}

size_t IndexedLocalStrValueDesc::IndexOf(float value) const {
  if (fNames.empty() || std::isnan(value)) return 0;
  double index = std::trunc(double(value)) - fFirstValue;
  if (index <= 0) return 0;
  if (index >= double(fNames.size() - 1)) return fNames.size() - 1;
  return size_t(index);
}

WideString IndexedLocalStrValueDesc::MakeDisplayText(float value) const {
  if (fNames.empty()) return WideString();
  const LocalizedStrings::LocalStr* name = fNames[IndexOf(value)];
  return name ? name->GetText() : WideString();
}

void IndexedLocalStrValueDesc::GetTextAndUnit(float value, WideString& text,
                                              WideString& unit) const {
  text = MakeDisplayText(value);
  unit.clear();
}

void IndexedLocalStrValueDesc::GetSingleText(float value, WideString& text,
                                             WideString& unit) const {
  int64_t shown = fNames.empty() ? int64_t(fFirstValue) : int64_t(IndexOf(value)) + fFirstValue;
  std::string digits = std::to_string(shown);
  text.assign(digits.begin(), digits.end());
  unit.clear();
}
