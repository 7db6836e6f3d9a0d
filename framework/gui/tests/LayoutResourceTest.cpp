#include "gui/layout/LayoutResource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/text/UtfConvert.h"

namespace {

namespace fs = std::filesystem;

class LayoutFile : public ::testing::Test {
 protected:
  void SetUp() override {
    fDir = fs::temp_directory_path() /
           ("vexa_layout_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(fDir);
  }
  void TearDown() override { fs::remove_all(fDir); }

  // A resource whose file holds `xml`; counts how often the file is looked for.
  LayoutResource Make(const std::string& xml) {
    const fs::path file = fDir / "Layout.xml";
    std::ofstream(file) << xml;
    return LayoutResource([this, file](const char* name) {
      ++fLookups;
      EXPECT_STREQ(name, "Layout");
      return FromUtf8(file.string());
    });
  }

  fs::path fDir;
  int fLookups = 0;
};

QD::Rect R(int t, int l, int b, int r) { return QD::Rect(t, l, b, r); }

TEST(ParseTLBR, AcceptsBlanksAndSignsRejectsOtherShapes) {
  EXPECT_EQ(ParseTLBR(u"  -5 ,0,  10 , 20  "), R(-5, 0, 10, 20));
  EXPECT_EQ(ParseTLBR(u"\n\t1,2,3,4\n"), R(1, 2, 3, 4));
  EXPECT_EQ(ParseTLBR(u"-32768,0,32767,0"), R(-32768, 0, 32767, 0));
  const char16_t* bad[] = {u"1,2,3", u"1,2,3,4,5", u"1;2;3;4", u"", u"1,2,3,4x", u"+1,2,3,4",
                           u"1.5,2,3,4",
                           // would wrap in a 16-bit rectangle
                           u"32768,0,0,0", u"0,-32769,0,0", u"0,0,0,99999999999999999999"};
  for (const char16_t* text : bad) {
    try {
      ParseTLBR(text);
      ADD_FAILURE() << "accepted " << ToUtf8(text);
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "error parsing xml");
    }
  }
}

// A damaged file may hold a rectangle text of any length: it is read or refused, never more.
TEST(ParseTLBR, LongTextsAreReadOrRefused) {
  const std::u16string blanks(1 << 20, u' ');
  EXPECT_EQ(ParseTLBR(u"1," + blanks + u"2,3" + blanks + u",4" + blanks), R(1, 2, 3, 4));
  EXPECT_EQ(ParseTLBR(u"0,0,0," + std::u16string(1 << 20, u'0') + u"7"), R(0, 0, 0, 7));
  EXPECT_THROW(ParseTLBR(u"0,0,0," + std::u16string(1 << 20, u'4')), std::runtime_error);
}

TEST_F(LayoutFile, ReadsSetsSkipsBadEntriesAndKeepsFirstOfDuplicates) {
  LayoutResource layout = Make(R"(<?xml version="1.0"?>
<Layout>
  <RectSet id="1">
    <TLBR id="7"> -5 , 0 , 10 , 20 </TLBR>
    <TLBR id="3">1,2,3</TLBR>
    <TLBR id="2">1,2,3,4,5</TLBR>
    <TLBR id="4">40000,0,1,1</TLBR>
    <TLBR>9,9,9,9</TLBR>
    <TLBR id="1">1,2,3,4</TLBR>
    <TLBR id="1">5,6,7,8</TLBR>
    <Other id="9">1,1,1,1</Other>
  </RectSet>
  <RectSet><TLBR id="1">11,11,11,11</TLBR></RectSet>
  <RectSet id=" -2"><TLBR id="0">0,0,30,40</TLBR></RectSet>
</Layout>)");
  EXPECT_EQ(layout.GetRect(1, 7), R(-5, 0, 10, 20));
  EXPECT_EQ(layout.GetRect(1, 1), R(1, 2, 3, 4));  // first of the two wins
  EXPECT_EQ(layout.GetRect(1, 3), QD::Rect());     // three numbers
  EXPECT_EQ(layout.GetRect(1, 2), QD::Rect());     // five numbers
  EXPECT_EQ(layout.GetRect(1, 4), QD::Rect());     // out of 16 bits
  EXPECT_EQ(layout.GetRect(1, 9), QD::Rect());     // not a TLBR
  EXPECT_EQ(layout.GetRect(0, 1), QD::Rect());     // the set without id gives nothing
  EXPECT_EQ(layout.GetRect(-2, 0), R(0, 0, 30, 40));
  EXPECT_EQ(fLookups, 1);
}

TEST_F(LayoutFile, MalformedXmlKeepsWhatWasReadAndIsNotRetried) {
  // Long enough that the reader meets the break only after the first entries were taken.
  std::string xml = R"(<Layout><RectSet id="5">)";
  for (int i = 1; i <= 4000; ++i)
    xml += "<TLBR id=\"" + std::to_string(i) + "\">1,2,3," + std::to_string(i % 1000) + "</TLBR>";
  xml += "<TLBR id=\"0\">oops</Broken></RectSet></Layout>";
  LayoutResource layout = Make(xml);
  EXPECT_EQ(layout.GetRect(5, 1), R(1, 2, 3, 1));
  EXPECT_EQ(layout.GetRect(5, 0), QD::Rect());
  EXPECT_TRUE(layout.IsLoaded());
  EXPECT_EQ(fLookups, 1);
}

TEST(LayoutResourceMissing, EveryRectIsEmptyAndTheFileIsLookedForOnce) {
  int lookups = 0;
  LayoutResource layout([&](const char*) {
    ++lookups;
    return WideString();
  });
  EXPECT_EQ(layout.GetRect(1, 1), QD::Rect());
  EXPECT_EQ(layout.GetRect(2, 2), QD::Rect());
  EXPECT_EQ(lookups, 1);
  LayoutResource unreadable([](const char*) { return WideString(u"/nonexistent/Layout.xml"); });
  EXPECT_EQ(unreadable.GetRect(0, 0), QD::Rect());
}

}  // namespace
