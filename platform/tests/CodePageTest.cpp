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

TEST(CodePage, UnrepresentableOrInvalidInputGivesNothing) {
  std::string narrow = "junk";
  EXPECT_EQ(0, WideToNarrow(u"\u4E2D", 1, narrow, CP_MACROMAN));
  EXPECT_EQ("", narrow);
  std::u16string wide = u"junk";
  EXPECT_EQ(0, NarrowToWide("\xC3\x28", 2, wide, CP_ACP));
  EXPECT_EQ(u"", wide);
  EXPECT_EQ(0, NarrowToWide("abc", 3, wide, 1252));  // a code page we do not have
}
