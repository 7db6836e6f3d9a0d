#include "core/text/UtfConvert.h"

size_t Utf16ToUtf8(const WideChar* units, size_t count, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < count) {
    const win::Utf16CodePoint c = win::DecodeUtf16(units, count, i);
    if (!c.wellFormed) break;
    win::AppendUtf8(c.value, out);
    i += c.units;
  }
  return i;
}

size_t Utf8ToUtf16(const char* bytes, size_t count, WideString& out) {
  out.clear();
  const auto* s = reinterpret_cast<const unsigned char*>(bytes);
  size_t i = 0;
  auto cont = [&](size_t k) { return k < count && (s[k] & 0xC0) == 0x80; };
  while (i < count) {
    unsigned b = s[i];
    uint32_t c;
    size_t n;
    if (b < 0x80) {
      c = b;
      n = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      if (!cont(i + 1)) break;
      c = ((b & 0x1F) << 6) | (s[i + 1] & 0x3F);
      n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      if (!cont(i + 1) || !cont(i + 2)) break;
      if (b == 0xE0 && s[i + 1] < 0xA0) break;  // overlong
      c = ((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      n = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) break;
      if (b == 0xF0 && s[i + 1] < 0x90) break;   // overlong
      if (b == 0xF4 && s[i + 1] >= 0x90) break;  // above U+10FFFF
      c = ((b & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) |
          (s[i + 3] & 0x3F);
      n = 4;
    } else {
      break;  // continuation byte, C0, C1 or above F4 as a lead byte
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<WideChar>(0xD800 + (c >> 10));
      out += static_cast<WideChar>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<WideChar>(c);
    }
    i += n;
  }
  return i;
}

WideString FromUtf8(std::string_view text) {
  WideString out;
  Utf8ToUtf16(text.data(), text.size(), out);
  return out;
}
