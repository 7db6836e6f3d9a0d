#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "core/com/HostText.h"
#include "core/strings/HelpTag.h"
#include "core/text/UtfConvert.h"
#include "core/util/ErrorHelpers.h"
#include "core/util/StringUtils.h"

TEST(CopyCString, BoundsAndResult) {
  char buf[8];
  std::memset(buf, 'z', sizeof buf);
  EXPECT_EQ(5u, CopyCString(buf, "hello", 1));
  EXPECT_EQ('\0', buf[0]);
  EXPECT_EQ('z', buf[1]);

  EXPECT_EQ(7u, CopyCString(buf, "1234567", 8));
  EXPECT_STREQ("1234567", buf);
  EXPECT_EQ(9u, CopyCString(buf, "123456789", 8));
  EXPECT_STREQ("1234567", buf);

  std::memset(buf, 'z', sizeof buf);
  EXPECT_EQ(3u, CopyCString(buf, "abc", 0));
  EXPECT_EQ('z', buf[0]);
}

TEST(Encodings, ByCode) {
  const char e9[] = "\xE9";
  EXPECT_EQ(u"\u00E9", MakeWStringN(e9, 1, kEncodingLatin1));
  EXPECT_EQ(" ", MakeStringFromWString(u"\u00E9", kEncodingLatin1, ' '));
  EXPECT_EQ("a?b", MakeStringFromWString(u"a\u00E9b", kEncodingLatin1, '?'));
  EXPECT_EQ(u"\u00E9t\u00E9", MakeWString("\xC3\xA9t\xC3\xA9", kEncodingUtf8));
  EXPECT_EQ(u"\u00E9t\u00E9", MakeWString("\xC3\xA9t\xC3\xA9", kEncodingSystem));
  // Mac Roman 0x8E is e-acute.
  EXPECT_EQ(u"\u00E9", MakeWString("\x8E", kEncodingMacRoman));
  EXPECT_EQ("\x8E", MakeStringFromWString(u"\u00E9", kEncodingMacRoman));
  EXPECT_EQ(u"", MakeWString("abc", 3));
  EXPECT_EQ("", MakeStringFromWString(u"abc", 7));
}

TEST(Encodings, OStringStreamHolderFlushesIntoTarget) {
  WideString target;
  auto holder = MakeOStringStreamHolder(target);
  *holder.stream << "gain " << 3 << " dB \xC3\xA9";
  holder.Flush();
  EXPECT_EQ(u"gain 3 dB \u00E9", target);
}

TEST(Utf16ToUtf8, StopRules) {
  struct Case {
    std::u16string in;
    size_t consumed;
    std::string out;
  } cases[] = {
      {u"A", 1, "A"},
      {std::u16string{u'A', static_cast<char16_t>(0xDC00), u'B'}, 1, "A"},
      {std::u16string{static_cast<char16_t>(0xD83D), static_cast<char16_t>(0xDE00), u'B'}, 3,
       "\xF0\x9F\x98\x80"
       "B"},
      {std::u16string{u'x', static_cast<char16_t>(0xD83D)}, 1, "x"},
      {std::u16string{static_cast<char16_t>(0xD83D), u'y'}, 0, ""},
      {u"\u00E9\u20AC", 2, "\xC3\xA9\xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    std::string out = "junk";
    EXPECT_EQ(c.consumed, Utf16ToUtf8(c.in.data(), c.in.size(), out));
    EXPECT_EQ(c.out, out);
  }
}

TEST(Utf16ToUtf8, StopsAtEveryLoneSurrogateAndKeepsWhatCameBefore) {
  const WideString before = u"a\u00E9\U0001F3B5";  // one, two and four bytes
  for (char16_t s = 0xD800; s <= 0xDFFF; ++s) {
    const bool high = s <= 0xDBFF;
    // After the lone unit: the end, a letter, a high surrogate (never a low one after a high).
    for (const WideString& after : {WideString(), WideString(u"B"), WideString(1, u'\xD800')}) {
      if (high && after.empty()) continue;  // covered below: a high one cut by the end
      const WideString text = before + s + after;
      std::string out;
      EXPECT_EQ(before.size(), Utf16ToUtf8(text.data(), text.size(), out)) << std::hex << int(s);
      EXPECT_EQ("a\xC3\xA9\xF0\x9F\x8E\xB5", out);
    }
  }
  const WideString cut = before + u'\xDBFF';
  std::string out;
  EXPECT_EQ(before.size(), Utf16ToUtf8(cut.data(), cut.size(), out));
}

TEST(Utf8ToUtf16, StopRules) {
  struct Case {
    std::string in;
    size_t consumed;
    std::u16string out;
  } cases[] = {
      {"abc", 3, u"abc"},
      {"\xE0\x80\x80", 0, u""},        // overlong three-byte form
      {"a\xF0\x80\x80\x80", 1, u"a"},  // overlong four-byte form
      {"\xF4\x90\x80\x80", 0, u""},    // above U+10FFFF
      {"\xC0\xAF", 0, u""},            // C0 lead
      {"\xC1\xBF", 0, u""},            // C1 lead
      {"\xF5\x80\x80\x80", 0, u""},    // above F4
      {"x\x80", 1, u"x"},              // lone continuation
      {"\xE2\x82", 0, u""},            // cut by the end
      {"\xC3\x28", 0, u""},            // wrong continuation
      {"\xED\xA0\x80", 3,
       std::u16string(1, static_cast<char16_t>(0xD800))},  // encoded surrogate passes
      {"\xF0\x9F\x98\x80", 4,
       std::u16string{static_cast<char16_t>(0xD83D), static_cast<char16_t>(0xDE00)}},
  };
  for (const Case& c : cases) {
    WideString out = u"junk";
    EXPECT_EQ(c.consumed, Utf8ToUtf16(c.in.data(), c.in.size(), out)) << c.in;
    EXPECT_EQ(c.out, out);
  }
}

TEST(Utf8CutPosition, NeverSplitsOrReadsBeforeStart) {
  const char s[] =
      "abcd\xE2\x82\xAC"
      "e";  // bytes 4..6: one three-byte character
  struct Case {
    int32_t length, position, expected;
  } cases[] = {
      {8, 0, 0}, {8, -3, 0}, {8, 4, 4}, {8, 5, 4}, {8, 6, 4}, {8, 7, 7}, {8, 8, 8}, {3, 5, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, Utf8CutPosition(s, c.length, c.position)) << c.position;

  // A continuation byte at the very start: no byte before it may be read.
  const char lone[] = "\x82\x82";
  EXPECT_EQ(0, Utf8CutPosition(lone + 0, 2, 1));
  EXPECT_EQ(0, Utf8CutPosition(lone + 0, 2, 2));
  // A four-byte character cut in each place.
  const char four[] = "\xF0\x9F\x98\x80";
  for (int32_t p = 1; p <= 3; ++p) EXPECT_EQ(0, Utf8CutPosition(four, 4, p));
  EXPECT_EQ(4, Utf8CutPosition(four, 4, 4));
}

TEST(CopyUtf8Bounded, FitsAndNeverEndsInsideACharacter) {
  char buf[16];
  CopyUtf8Bounded(buf, "abc", 4);
  EXPECT_STREQ("abc", buf);
  CopyUtf8Bounded(buf, "abc", 3);
  EXPECT_STREQ("ab", buf);
  const char src[] = "abcde\xE2\x82\xAC";  // bytes 5..7: one character
  CopyUtf8Bounded(buf, src, 7);
  EXPECT_STREQ("abcde", buf);
  CopyUtf8Bounded(buf, src, 9);
  EXPECT_STREQ(src, buf);
  std::memset(buf, 'z', sizeof buf);
  CopyUtf8Bounded(buf, "abc", 1);
  EXPECT_EQ('\0', buf[0]);
  CopyUtf8Bounded(buf, "abc", 0);  // nothing written
  CopyUtf8Bounded(nullptr, "abc", 4);
}

TEST(HostText, RoundTripsByFlag) {
  char buf[8];
  HostTextRecord rec{buf, 0, sizeof buf};
  FillHostText(rec, u"caf\u00E9 au lait");
  EXPECT_EQ(1, rec.isUtf8);
  EXPECT_STREQ("caf\xC3\xA9 a", buf);
  EXPECT_EQ(u"caf\u00E9 a", ReadHostText(rec));
  char mac[] = "\x8E";
  HostTextRecord macRec{mac, 0, 2};
  EXPECT_EQ(u"\u00E9", ReadHostText(macRec));
}

TEST(Checks, ThrowTheirTexts) {
  int x = 0;
  auto text = [](auto fn) {
    try {
      fn();
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("no throw");
  };
  EXPECT_EQ("NULL error", text([] { ThrowIfNull(nullptr); }));
  EXPECT_EQ("NULL resource error", text([] { ThrowIfNullResource(nullptr); }));
  EXPECT_EQ("OS error", text([] { ThrowIfOSError(-2147467259); }));
  EXPECT_EQ("no throw", text([&] {
              ThrowIfNull(&x);
              ThrowIfNullResource(&x);
              ThrowIfOSError(0);
            }));
}

TEST(SmallUtilities, MetersAndLeadingZeros) {
  struct Case {
    MeterRecord meter;
    double beatsPerBar, quarterNotesPerBeat;
  } cases[] = {
      {{6, 8, 2, 1}, 2.0, 1.5},   {{4, 4, 2, 0}, 4.0, 1.0}, {{4, 4, 1, 0}, 8.0, 0.5},
      {{7, 16, 0, 0}, 7.0, 0.25}, {{3, 2, 3, 0}, 3.0, 2.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.beatsPerBar, BeatsPerBar(c.meter));
    EXPECT_DOUBLE_EQ(c.quarterNotesPerBeat, QuarterNotesPerBeat(c.meter));
  }
  EXPECT_EQ(32, CountLeadingZeros32(0));
  EXPECT_EQ(31, CountLeadingZeros32(1));
  EXPECT_EQ(0, CountLeadingZeros32(0x80000000u));
}

TEST(FormatString, ReturnsVsnprintfResult) {
  char buf[6];
  EXPECT_EQ(11, FormatString(buf, sizeof buf, "%s-%d", "value", 12345));
  EXPECT_STREQ("value", buf);
  // Exactly the buffer's size: the last character gives way to the terminator.
  EXPECT_EQ(6, FormatString(buf, sizeof buf, "%d", 123456));
  EXPECT_STREQ("12345", buf);
  EXPECT_EQ(1, IsNaN(std::nan("")));
  EXPECT_EQ(0, IsNaN(1.0));
}

TEST(GetPaneHelpText, ExpandedFallsBackToShort) {
  using LocalizedStrings::HelpTag;
  HelpTag both(u"Gain", u"Gain of the output stage");
  HelpTag shortOnly(u"Gain", u"");
  HelpTag none(u"", u"");
  struct Case {
    const HelpTag* tag;
    bool expanded;
    bool answer;
    std::u16string text;
  } cases[] = {
      {&both, true, true, u"Gain of the output stage"},
      {&both, false, true, u"Gain"},
      {&shortOnly, true, true, u"Gain"},
      {&none, true, false, u""},
      {nullptr, true, false, u"untouched"},
  };
  for (const Case& c : cases) {
    WideString out = u"untouched";
    EXPECT_EQ(c.answer, GetPaneHelpText(&out, c.tag, c.expanded));
    EXPECT_EQ(c.text, out);
    EXPECT_EQ(c.answer, GetPaneHelpText(nullptr, c.tag, c.expanded));
  }
}
