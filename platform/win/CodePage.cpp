#include "win/CodePage.h"

#include "win/Utf8.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace win {
namespace {

constexpr char16_t kReplacement = kReplacementCharacter;

bool IsUtf8(uint32_t codePage) { return codePage == CP_ACP || codePage == CP_UTF8; }

// UTF-8 to UTF-16; each maximal ill-formed part of the input (a stray or overlong byte, a
// cut sequence, an encoded surrogate, a value past U+10FFFF) becomes one U+FFFD.
void Utf8ToUtf16Replacing(const unsigned char* s, size_t n, WideString& out) {
  size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out += char16_t(b);
      ++i;
      continue;
    }
    int length = 0;
    uint32_t c = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      c = b & 0x0F;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      c = b & 0x07;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 1; k < length; ++k, ++j) {
      const unsigned char lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
      if (j >= n || s[j] < lo || s[j] > hi) {
        ok = false;
        break;
      }
      c = (c << 6) | (s[j] & 0x3F);
    }
    if (!ok) {
      out += kReplacement;
      i = j;
      continue;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out += char16_t(0xD800 + (c >> 10));
      out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out += char16_t(c);
    }
    i = j;
  }
}

// Mac Roman through iconv, one unit at a time past whatever it cannot convert: a character
// Mac Roman lacks becomes `wideToNarrow ? '?' : U+FFFD`.
void ConvertMacRoman(bool wideToNarrow, const char* in, size_t inBytes, std::string& out) {
  out.clear();
  if (inBytes == 0) return;
  iconv_t cd =
      wideToNarrow ? iconv_open("MACINTOSH", "UTF-16LE") : iconv_open("UTF-16LE", "MACINTOSH");
  if (cd == reinterpret_cast<iconv_t>(-1)) return;
  const size_t unit = wideToNarrow ? 2 : 1;
  std::vector<char> buf(inBytes * 4 + 16);
  char* inPtr = const_cast<char*>(in);
  size_t inLeft = inBytes;
  while (inLeft > 0) {
    char* outPtr = buf.data();
    size_t outLeft = buf.size();
    const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buf.data(), buf.size() - outLeft);
    if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
    if (wideToNarrow) {
      out += '?';
    } else {
      out += char(kReplacement & 0xFF);
      out += char(kReplacement >> 8);
    }
    const size_t skip = inLeft < unit ? inLeft : unit;
    inPtr += skip;
    inLeft -= skip;
  }
  iconv_close(cd);
}

}  // namespace

int WideToNarrow(const WideChar* text, int length, std::string& out, uint32_t codePage) {
  out.clear();
  if (!text || (!IsUtf8(codePage) && codePage != CP_MACROMAN)) return 0;
  const size_t n =
      length < 0 ? std::char_traits<char16_t>::length(text) : static_cast<size_t>(length);
  if (IsUtf8(codePage))
    out = ToUtf8(WideStringView(text, n));
  else
    ConvertMacRoman(true, reinterpret_cast<const char*>(text), n * 2, out);
  return static_cast<int>(out.size());
}

int NarrowToWide(const char* text, int length, WideString& out, uint32_t codePage) {
  out.clear();
  if (!text || (!IsUtf8(codePage) && codePage != CP_MACROMAN)) return 0;
  const size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  if (IsUtf8(codePage)) {
    Utf8ToUtf16Replacing(reinterpret_cast<const unsigned char*>(text), n, out);
  } else {
    std::string bytes;
    ConvertMacRoman(false, text, n, bytes);
    out.resize(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
  }
  return static_cast<int>(out.size());
}

}  // namespace win
