#pragma once
// Locale-aware comparison and case mapping of names (menus, patch lists, wavetable lists).
#include <cstdint>

#include "win/WideString.h"

namespace qz7 {

enum CompareFlags : uint32_t {
  kCompareIgnoreCase = 0x1,
  kCompareIgnoreDiacritics = 0x2,
  kComparePrecomposed = 0x4,
  kCompareIgnoreWidth = 0x8,
  kCompareDigitsAsNumbers = 0x20,
  kCompareDigitsAsNumbersPrecomposed = 0x40,
};

// -1, 0 or 1 in the user's locale; -2 when the comparison cannot be made.
int CompareStrings(const WideString& a, const WideString& b, uint32_t flags);
// A strict weak order: when the collator fails, the strings compare by code unit.
bool CompareStringsLess(const WideString& a, const WideString& b, uint32_t flags);
// Upper (upper true) or lower case in the user's locale; the text unchanged on failure.
WideString MapStringCase(const WideString& text, bool upper);
inline WideString ToUpperString(const WideString& text) { return MapStringCase(text, true); }

}  // namespace qz7
