#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "host/HostModel.h"
#include "host/HostServices.h"
#include "shell/BundleResources.h"
#include "shell/Errors.h"

namespace {

TEST(BridgeErrors, RecordsCarryTheNameCutTo49AndUnknownErrorsBecomeMinusOne) {
  SetBridgePluginName(std::string(60, 'N').c_str());
  SetBridgePluginName("second name is ignored");
  VexaErrorInfo record = MakeErrorRecord(-108, 1, "");
  EXPECT_EQ(std::string(49, 'N'), record.text1);
  EXPECT_EQ(std::string(49, 'N'), record.text2);
  EXPECT_STREQ("", record.text3);
  EXPECT_EQ(-108, +record.code);
  EXPECT_EQ(1, +record.word154);
  EXPECT_EQ(0, +record.word158);

  VexaErrorInfo clean{};
  EXPECT_NO_THROW(ThrowIfErrorRecord(clean));
  try {
    ThrowPluginError(13, 0, "a message longer than the forty-nine characters a field holds");
    FAIL();
  } catch (const VexaException& e) {
    EXPECT_EQ(13, +e.Info().code);
    EXPECT_EQ(49u, std::strlen(e.Info().text3));
  }

  vexahost::HostServices::Get().ClearReports();
  VexaErrorInfo host{};
  EXPECT_EQ(false, GuardWithRecord(&host, false, []() -> bool { throw std::runtime_error("x"); }));
  EXPECT_EQ(-1, +host.code);
  EXPECT_STREQ("???", host.text3);
  EXPECT_EQ(std::vector<std::string>{"debug PluginDevUtils: Unknown exception"},
            vexahost::HostServices::Get().Reports());

  VexaErrorInfo copied{};
  EXPECT_EQ(0, GuardWithRecord(&copied, 0, []() -> int { ThrowPluginError(-108, 1, ""); }));
  EXPECT_EQ(-108, +copied.code);
  VexaErrorInfo untouched{};
  untouched.code = 77;
  EXPECT_EQ(5, GuardWithRecord(&untouched, 0, [] { return 5; }));
  EXPECT_EQ(77, +untouched.code);
}

TEST(BundleResources, EntriesAreReadAsTheirExpressionFindsThem) {
  const std::string text =
      "\"1\" = \"plain\";\r\n"
      "\"2\"=\"spaced\"   ;\r\n"
      "\"3\" = \"with \"quotes\" inside\";\r\n"
      "junk between entries\r\n"
      "\"2\" = \"second of a number\";\r\n"
      "\"04\" = \"leading zero\";\r\n";
  auto table = BundleResources::ParseStrings(text);
  EXPECT_EQ("plain", table[1]);
  EXPECT_EQ("spaced", table[2]);
  EXPECT_EQ("with \"quotes\" inside", table[3]);
  EXPECT_EQ("leading zero", table[4]);
  EXPECT_EQ(4u, table.size());
  EXPECT_THROW(BundleResources::ParseStrings("\"99999999999\" = \"x\";"), std::out_of_range);
}

TEST(BundleResources, TheInterfaceLanguageChoosesTheCopy) {
  struct Case {
    const char* lang;
    const char* text2;
    const char* text3;
  } cases[] = {
      {"de_DE.UTF-8", "ZUN VST3 Support", "VST3-Preset"},
      {"ja_JP.UTF-8", "ZUN VST3 Support", "VST3 \u30D7\u30EA\u30BB\u30C3\u30C8"},
      {"en_GB.UTF-8", "ZUN VST3 Support", "VST3 Preset"},
      {"fr_FR.UTF-8", "ZUN VST3 Support", "VST3 Preset"},  // not carried: English
      {"C", "ZUN VST3 Support", "VST3 Preset"},
  };
  // The test's own environment comes back afterwards.
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  } saved[] = {{"LANGUAGE", {}}, {"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
  for (Saved& v : saved) {
    if (const char* now = std::getenv(v.name)) v.value = now;
    unsetenv(v.name);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    setenv("LANG", c.lang, 1);
    auto table = BundleResources::ParseStrings(
        BundleResources::FindStringsResource(BundleResources::UserInterfaceLanguage()));
    EXPECT_EQ(c.text2, table[2]);
    EXPECT_EQ(c.text3, table[3]);
    EXPECT_EQ("Check ZUN Info Gathering", table[590]);
    EXPECT_EQ(0u, table.count(0));
    EXPECT_EQ(0u, table.count(595));
  }
  for (const Saved& v : saved) {
    if (v.value)
      setenv(v.name, v.value->c_str(), 1);
    else
      unsetenv(v.name);
  }
}

TEST(BundleResources, RequestsOutsideTheTableAnswerEmptyWithFlagZero) {
  for (int32_t number : {0, 19, 499, 595, -1}) {
    StringRecord record = BundleResources::GetString(number);
    EXPECT_EQ("", record.fText) << number;
    EXPECT_EQ(0, record.fFlag) << number;
  }
  StringRecord two = BundleResources::GetString(2);
  EXPECT_EQ(1, two.fFlag);
  EXPECT_FALSE(two.fText.empty());
}

TEST(BundleResources, TheGatheringStatusGoesToTheHostAsOneUtf8Text) {
  vexahost::HostModel::Get().Reset();
  ShowGatheringInfoStatus("Hall \xC3\x9C");
  ASSERT_EQ(1u, vexahost::HostModel::Get().TextsFromPlugins().size());
  EXPECT_EQ(BundleResources::GetString(1).fText + "Hall \xC3\x9C",
            vexahost::HostModel::Get().TextsFromPlugins()[0]);
  EXPECT_FALSE(BundleResources::GetString(1).fText.empty());
}

TEST(BundleResources, AppendJoinsTextsOfBothEncodingsAsUtf8) {
  StringRecord a;
  a.fText = "Gr\xC3\xBC\xC3\x9F";  // UTF-8
  a.fFlag = 1;
  StringRecord b;
  b.fText = " \x8A";  // Mac Roman a-umlaut
  b.fFlag = 0;
  a.Append(b);
  EXPECT_EQ("Gr\xC3\xBC\xC3\x9F \xC3\xA4", a.fText);
  EXPECT_EQ(1, a.fFlag);

  StringRecord emoji;
  emoji.fText = "\xF0\x9F\x8E\xB9";  // beyond the basic plane: kept whole
  emoji.fFlag = 1;
  StringRecord empty;
  empty.fFlag = 1;
  empty.Append(emoji);
  EXPECT_EQ("\xF0\x9F\x8E\xB9", empty.fText);
}

}  // namespace
