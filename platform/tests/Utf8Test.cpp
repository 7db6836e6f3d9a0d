// The UTF-16 to UTF-8 encoder against iconv: every code point, and every lone surrogate in
// every position that matters.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "win/CodePage.h"
#include "win/Utf8.h"

namespace {

// iconv from UTF-16LE to UTF-8. Where iconv refuses a unit (a lone surrogate, or a high
// surrogate cut by the end), the oracle writes EF BF BD and goes on after that one unit.
class IconvOracle {
 public:
  IconvOracle() : fCd(iconv_open("UTF-8", "UTF-16LE")) {}
  ~IconvOracle() { iconv_close(fCd); }
  bool Usable() const { return fCd != reinterpret_cast<iconv_t>(-1); }

  std::string Replacing(const std::u16string& text) {
    std::string out;
    const char* in = reinterpret_cast<const char*>(text.data());
    size_t left = text.size() * 2;
    iconv(fCd, nullptr, nullptr, nullptr, nullptr);
    while (left > 0) {
      char buffer[4096];
      char* to = buffer;
      size_t room = sizeof buffer;
      const size_t r = iconv(fCd, const_cast<char**>(&in), &left, &to, &room);
      out.append(buffer, static_cast<size_t>(to - buffer));
      if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
      out += "\xEF\xBF\xBD";
      in += 2;
      left -= 2;
      iconv(fCd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t fCd;
};

std::string Convert(const char* to, const char* from, const void* data, size_t bytes) {
  iconv_t cd = iconv_open(to, from);
  std::string out(bytes * 2 + 16, '\0');
  char* in = static_cast<char*>(const_cast<void*>(data));
  char* at = out.data();
  size_t left = bytes, room = out.size();
  const size_t r = iconv(cd, &in, &left, &at, &room);
  iconv_close(cd);
  EXPECT_NE(r, static_cast<size_t>(-1)) << from << " to " << to << ": " << std::strerror(errno);
  out.resize(out.size() - room);
  return out;
}

TEST(Utf8, EveryCodePointAsIconvEncodesIt) {
  std::vector<char32_t> all;
  for (char32_t c = 0; c <= 0x10FFFF; ++c)
    if (c < 0xD800 || c > 0xDFFF) all.push_back(c);
  const std::string units = Convert("UTF-16LE", "UTF-32LE", all.data(), all.size() * 4);
  std::u16string text(units.size() / 2, u'\0');
  std::memcpy(text.data(), units.data(), units.size());
  const std::string expected = Convert("UTF-8", "UTF-32LE", all.data(), all.size() * 4);

  EXPECT_TRUE(win::ToUtf8(text) == expected) << "the whole range differs from iconv";
  // Code point by code point, so that a failure names the first one that differs.
  size_t at = 0, k = 0;
  for (; at < text.size() && k < all.size(); ++k) {
    const win::Utf16CodePoint c = win::DecodeUtf16(text.data(), text.size(), at);
    ASSERT_TRUE(c.wellFormed && c.value == all[k]) << "U+" << std::hex << uint32_t(all[k]);
    at += c.units;
  }
  EXPECT_EQ(k, all.size());
  EXPECT_EQ(at, text.size());
}

TEST(Utf8, LoneSurrogatesBecomeTheReplacementCharacterWhereverTheyStand) {
  IconvOracle oracle;
  ASSERT_TRUE(oracle.Usable());
  const std::u16string pair = u"\U0001F3B5";
  for (char16_t s = 0xD800; s <= 0xDFFF; ++s) {
    const bool high = s <= 0xDBFF;
    const std::u16string lone(1, s);
    std::vector<std::u16string> texts = {
        lone,                // alone
        lone + u"A",         // first
        u"A" + lone,         // last
        u"A" + lone + u"B",  // between characters
        u"\u00E9" + lone,    // after a two-byte character
        pair + lone,         // after a whole pair
        lone + pair,         // before a whole pair
        lone + lone,         // two of a kind: never a pair
        lone + u"\u20AC" + lone,
    };
    // A high surrogate before a character that is not a low one; a low one after a character
    // that is not a high one, and after a whole pair's low half.
    if (high) texts.push_back(lone + char16_t(0xE000));
    if (!high) texts.push_back(std::u16string(1, char16_t(0xDBFF)) + char16_t(0xDC00) + lone);
    for (const std::u16string& text : texts) {
      const std::string expected = oracle.Replacing(text);
      ASSERT_EQ(expected, win::ToUtf8(text)) << "surrogate " << std::hex << uint32_t(s);
    }
  }
}

TEST(Utf8, SystemCodePageNarrowingUsesTheSameRule) {
  const std::u16string text = {u'a', char16_t(0xDC00), u'b', char16_t(0xD800)};
  std::string narrow;
  EXPECT_EQ(8, win::WideToNarrow(text.data(), static_cast<int>(text.size()), narrow, win::CP_UTF8));
  EXPECT_EQ(
      "a\xEF\xBF\xBD"
      "b\xEF\xBF\xBD",
      narrow);
  EXPECT_EQ(8, win::WideToNarrow(text.data(), static_cast<int>(text.size()), narrow, win::CP_ACP));
}

}  // namespace
