#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "TempDir.h"
#include "core/bundle/PathText.h"
#include "core/formats/MultiFormat.h"
#include "core/strings/ChannelNames.h"
#include "core/strings/HelpTag.h"
#include "core/strings/StringTableStore.h"

using LocalizedStrings::StringTableStore;

namespace {

std::string Entry(const std::string& key, const std::string& val) {
  return "<String><Key>" + key + "</Key><Val>" + val + "</Val></String>";
}

// "k12" (built by appending: GCC 12 warns falsely on literal + temporary string).
std::string Numbered(const char* prefix, int i) {
  std::string s(prefix);
  s += std::to_string(i);
  return s;
}

StringTableStore StoreOver(const std::filesystem::path& file) {
  return StringTableStore([file] { return PathToWide(file); });
}

}  // namespace

TEST(StringTableStore, LookupAndMergingRules) {
  vexatest::TempDir dir("strings");
  const auto file =
      dir.Write("Strings.xml",
                "<?xml version='1.0' encoding='UTF-8'?>\n"
                "<StringTables>\n"
                "  <StringTable id='Modulators'>" +
                    Entry("LFO 1", "LFO un") + Entry("LFO 1", "second wins not") +
                    Entry("Space", "XML_SPACE_ENCODE") + Entry("Caf\xC3\xA9", "Kaffee") +
                    Entry("CDATA", "a<![CDATA[<b>]]>c") +
                    "<String><Key>no val</Key></String><String><Val>no key</Val></String>"
                    "  </StringTable>\n"
                    "  <StringTable>" +
                    Entry("Orphan", "no table id") +
                    "</StringTable>\n"
                    "  <Ignored><StringTable id='Hidden'>" +
                    Entry("x", "y") +
                    "</StringTable></Ignored>\n"
                    "  <StringTable id='Modulators'>" +
                    Entry("Env", "Enveloppe") + Entry("LFO 1", "later table, same key") +
                    "</StringTable>\n"
                    "  <StringTable id='Other'>" +
                    Entry("Env", "autre") + "</StringTable>\n</StringTables>\n");
  StringTableStore store = StoreOver(file);
  struct Case {
    const char* table;
    const char* key;
    const char16_t* text;
  };
  const Case cases[] = {
      {"Modulators", "LFO 1", u"LFO un"},
      {"Modulators", "Space", u" "},
      {"Modulators", "Caf\xC3\xA9", u"Kaffee"},
      {"Modulators", "Cafe", u"Cafe"},
      {"Modulators", "CDATA", u"a<b>c"},
      {"Modulators", "no val", u"no val"},
      {"Modulators", "Env", u"Enveloppe"},
      {"Other", "Env", u"autre"},
      {"Other", "LFO 1", u"LFO 1"},
      {"Missing", "LFO 1", u"LFO 1"},
      {"", "Orphan", u"Orphan"},
      {"Hidden", "x", u"x"},
      {"modulators", "LFO 1", u"LFO 1"},
      {"Modulators", "Caf\xC3", u"Caf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::u16string(c.text), store.Lookup(c.table, c.key)) << c.table << "/" << c.key;
  EXPECT_EQ(2u, store.GetTables().size());
}

TEST(StringTableStore, MissingOrEmptyResourceAnswersEnglish) {
  vexatest::TempDir dir("strings");
  StringTableStore none([] { return WideString(); });
  EXPECT_EQ(u"Left", none.Lookup("Stereo Channel Names", "Left"));
  StringTableStore missing = StoreOver(dir.Path() / "nothing.xml");
  EXPECT_EQ(u"Left", missing.Lookup("Stereo Channel Names", "Left"));
  StringTableStore throwing([]() -> WideString { throw std::runtime_error("locator"); });
  EXPECT_EQ(u"Left", throwing.Lookup("Stereo Channel Names", "Left"));
  StringTableStore folder = StoreOver(dir.Path());
  EXPECT_EQ(u"Left", folder.Lookup("Stereo Channel Names", "Left"));
}

// Every malformed document fails the read and keeps the entries read before the error.
TEST(StringTableStore, MalformedDocumentsKeepWhatWasRead) {
  // Enough valid entries ahead of the fault that the reader hands them out first.
  std::string head = "<StringTables><StringTable id='T'>";
  for (int i = 0; i < 400; ++i) head += Entry(Numbered("k", i), Numbered("v", i));
  const std::string tails[] = {
      "</StringTable>",                                  // cut short
      "<String><Key>a</Key><Val>b</Wrong></String>",     // mismatched tag
      "<String><Key>a</Key><Val>&nope;</Val></String>",  // undefined entity
      "<String><Key>a</Key><Val>\xFF</Val></String>",    // not UTF-8
      "</StringTable></StringTables><extra/>",           // second root
      "<String><Key a='1' a='2'>a</Key></String>",       // duplicate attribute
  };
  for (const std::string& tail : tails) {
    vexatest::TempDir dir("bad");
    const auto file = dir.Write("Strings.xml", head + tail);
    ASSERT_NE(
        0, std::system(("xmllint --noout --nonet '" + file.string() + "' >/dev/null 2>&1").c_str()))
        << tail;
    std::ifstream in(file);
    StringTableStore::Tables tables;
    EXPECT_FALSE(StringTableStore::Read(in, tables)) << tail;
    StringTableStore store = StoreOver(file);
    EXPECT_EQ(u"v0", store.Lookup("T", "k0")) << tail;
    EXPECT_EQ(u"v100", store.Lookup("T", "k100")) << tail;
    EXPECT_EQ(u"a", store.Lookup("T", "a")) << tail;
  }
}

TEST(StringTableStore, ConcurrentFirstLookupsLoadOnce) {
  vexatest::TempDir dir("strings");
  std::string doc = "<StringTables><StringTable id='T'>";
  for (int i = 0; i < 2000; ++i) doc += Entry(Numbered("k", i), Numbered("v", i));
  doc += "</StringTable></StringTables>";
  const auto file = dir.Write("Strings.xml", doc);
  std::atomic<int> loads{0};
  StringTableStore store([&] {
    ++loads;
    return PathToWide(file);
  });
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = t; i < 2000; i += 97)
        if (store.Lookup("T", Numbered("k", i)) != FromUtf8(Numbered("v", i))) ++wrong;
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(1, loads.load());
  EXPECT_EQ(0, wrong.load());
}

// Without a loaded "Strings" resource (this process has no module bundle) every text is its
// English text.
TEST(ChannelNames, EnglishTexts) {
  namespace LS = LocalizedStrings;
  EXPECT_EQ(u"LRCS", LS::kFormatNames::GetTableText(3));
  EXPECT_EQ(u"LFEl", LS::kTenDotTwoChannelAbbrevs::GetTableText(10));
  EXPECT_EQ(u"Ls", LS::kQuadChannelAbbrevs::GetTableText(2));
  EXPECT_EQ(u"Left Rear", LS::kQuadChannelNames::GetTableText(2));
  EXPECT_EQ(u"Right Low Frequency Enhancement", LS::kCanonicalChannelNames::GetTableText(14));
  EXPECT_EQ(u"Mono", LS::kFormatNames::GetTableText(0));
  EXPECT_EQ(u"10.2", LS::kFormatNames::GetTableText(7));
  EXPECT_EQ(u"C", LS::kMonoChannelAbbrevs::GetTableText(0));
  EXPECT_EQ(u"LFE", LS::kSevenDotOneChannelAbbrevs::GetTableText(7));
  EXPECT_EQ(8, LS::kFormatNames::kCount);
  EXPECT_EQ(12, LS::kTenDotTwoChannelNames::kCount);
  EXPECT_THROW(LS::kFormatNames::GetTableText(8), std::out_of_range);
  EXPECT_THROW(LS::kStereoChannelNames::GetTableText(-1), std::out_of_range);
  EXPECT_EQ(&LS::kFormatNames::kLCRS::Get(), &LS::kFormatNames::kLCRS::Get());
  EXPECT_STREQ("Format Names", LS::kFormatNames::kLCRS::Get().GetTableName());
  EXPECT_THROW(LS::kMonoChannelNames::GetTableText(1), std::out_of_range);
  EXPECT_THROW(LS::kMonoChannelNames::GetTableText(-1), std::out_of_range);
}

TEST(HelpTag, LiteralTags) {
  LocalizedStrings::HelpTag both(u"short", u"long");
  LocalizedStrings::HelpTag onlyShort(u"short", u"");
  WideString s, e;
  both.GetShortText(s);
  both.GetExpandedText(e);
  EXPECT_EQ(u"short", s);
  EXPECT_EQ(u"long", e);
  onlyShort.GetShortText(s);
  onlyShort.GetExpandedText(e);
  EXPECT_EQ(u"short", s);
  EXPECT_EQ(u"short", e);
  EXPECT_FALSE(onlyShort.IsLocalized());
}
