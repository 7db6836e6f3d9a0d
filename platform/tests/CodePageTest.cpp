#include <gtest/gtest.h>

#include "win/CodePage.h"

using namespace win;

TEST(CodePage, MacRomanAndSystemRoundTrip) {
  struct Case {
    std::u16string wide;
    std::string macRoman;
  } cases[] = {
      {u"abc", "abc"},
      {u"\u00E9\u00FC\u00C5", "\x8E\x9F\x81"},
      {u"\u2122", "\xAA"},  // trade mark sign
      {u"", ""},
  };
  for (const Case& c : cases) {
    std::string narrow;
    EXPECT_EQ(static_cast<int>(c.macRoman.size()),
              WideToNarrow(c.wide.data(), static_cast<int>(c.wide.size()), narrow, CP_MACROMAN));
    EXPECT_EQ(c.macRoman, narrow);
    std::u16string wide;
    NarrowToWide(c.macRoman.data(), static_cast<int>(c.macRoman.size()), wide, CP_MACROMAN);
    EXPECT_EQ(c.wide, wide);

    std::string utf8;
    WideToNarrow(c.wide.data(), -1, utf8, CP_ACP);
    NarrowToWide(utf8.c_str(), -1, wide, CP_ACP);
    EXPECT_EQ(c.wide, wide);
  }
}

// As the system converts with no flags: one odd character costs that character, never the
// whole text. Replacements follow the maximal-subpart rule (Python's "replace" agrees).
TEST(CodePage, BadCharactersAreReplacedAndTheRestKept) {
  struct FromUtf8 {
    std::string utf8;
    std::u16string wide;
  } fromUtf8[] = {
      {"ab\xFF"
       "cd",
       u"ab\uFFFDcd"},
      {"\xC3(", u"\uFFFD("},
      {"\xE2\x82", u"\uFFFD"},
      {"\xE2\x82x", u"\uFFFDx"},
      {"\xED\xA0\x80z", u"\uFFFD\uFFFD\uFFFDz"},          // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong
      {"\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
      {"Preset \xE9 name", u"Preset \uFFFD name"},  // a Latin-1 byte in a preset's name
  };
  for (const FromUtf8& c : fromUtf8) {
    std::u16string wide = u"junk";
    EXPECT_EQ(static_cast<int>(c.wide.size()),
              NarrowToWide(c.utf8.data(), static_cast<int>(c.utf8.size()), wide, CP_UTF8))
        << c.utf8;
    EXPECT_EQ(c.wide, wide) << c.utf8;
  }

  struct FromWide {
    std::u16string wide;
    uint32_t codePage;
    std::string narrow;
  } fromWide[] = {
      {u"x\xDC00y", CP_ACP, "x\xEF\xBF\xBDy"},  // lone low surrogate
      {u"x\xD800", CP_UTF8, "x\xEF\xBF\xBD"},   // lone high surrogate at the end
      {u"\U0001F3B5", CP_UTF8, "\xF0\x9F\x8E\xB5"},
      {u"A\u4E2DB", CP_MACROMAN, "A?B"},
      {u"\u00E9\u4E2D\u00FC", CP_MACROMAN, "\x8E?\x9F"},
  };
  for (const FromWide& c : fromWide) {
    std::string narrow = "junk";
    EXPECT_EQ(static_cast<int>(c.narrow.size()),
              WideToNarrow(c.wide.data(), static_cast<int>(c.wide.size()), narrow, c.codePage));
    EXPECT_EQ(c.narrow, narrow);
  }

  std::u16string wide = u"junk";
  EXPECT_EQ(0, NarrowToWide("abc", 3, wide, 1252));  // a code page we do not have
  EXPECT_EQ(u"", wide);
}
