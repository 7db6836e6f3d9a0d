#pragma once
// The one UTF-16 to UTF-8 encoder. A surrogate that is not half of a pair (a high surrogate not
// followed by a low one, a low surrogate not preceded by a high one) reads as U+FFFD, as the
// platform's own conversions write it; every code point goes out in its shortest UTF-8 form.
#include <cstddef>
#include <string>

#include "win/WideString.h"

namespace win {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct Utf16CodePoint {
  char32_t value;   // U+FFFD for a lone surrogate
  size_t units;     // 1 or 2
  bool wellFormed;  // false for a lone surrogate
};

// The code point that starts at units[at] (at < count).
inline Utf16CodePoint DecodeUtf16(const WideChar* units, size_t count, size_t at) {
  const char32_t c = units[at];
  if (c < 0xD800 || c > 0xDFFF) return {c, 1, true};
  if (c <= 0xDBFF && at + 1 < count && units[at + 1] >= 0xDC00 && units[at + 1] <= 0xDFFF)
    return {0x10000 + ((c - 0xD800) << 10) + (units[at + 1] - 0xDC00u), 2, true};
  return {kReplacementCharacter, 1, false};
}

// Appends c, a code point that is not a surrogate.
inline void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The whole text, lone surrogates as U+FFFD.
std::string ToUtf8(WideStringView text);

}  // namespace win
