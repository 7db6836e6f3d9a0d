// The factory preset bank: what it lists, in which order, and what it hands the host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <unicode/uloc.h>

#include "TempDir.h"
#include "core/bundle/PathText.h"
#include "core/module/BundleName.h"
#include "core/module/ModuleGlobals.h"
#include "core/presets/FactoryPresetBank.h"

VEXA_BUNDLE_NAME("VexaBankTest");

using namespace VexaPluginFramework;
namespace fs = std::filesystem;

namespace {

// "name (number) [cat/cat]" for each entry, in bank order.
std::vector<std::string> Describe(const FactoryPresetBank& bank) {
  std::vector<std::string> out;
  for (const FactoryPresetEntry& e : bank) {
    std::string s = e.name.text + " (" + std::to_string(e.number) + ")";
    if (!e.categories.empty()) {
      s += " [";
      for (size_t i = 0; i < e.categories.size(); ++i) s += (i ? "/" : "") + e.categories[i].text;
      s += "]";
    }
    out.push_back(s);
  }
  return out;
}

FactoryPresetBank BankOf(const vexatest::TempDir& folder, const std::vector<std::string>& files) {
  for (const std::string& f : files) folder.Write(f, "x");
  FactoryPresetBank bank;
  BuildFactoryPresetList(PathToWide(folder.Path()), bank);
  return bank;
}

std::string HostString(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (!c) break;
    out += static_cast<char>(c);
  }
  return out;
}

}  // namespace

TEST(FactoryPresetBank, OrderIsCategoriesThenNumberThenNaturalName) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"numbers before names, unnumbered first",
       {"3,Bright.preset", "1,Warm.preset", "Dark.preset"},
       {"Dark (-1)", "Warm (1)", "Bright (3)"}},
      {"numbers as numbers", {"10,B.preset", "9,A.preset"}, {"A (9)", "B (10)"}},
      {"digits in names as numbers",
       {"Preset 10.vexapreset", "Preset 2.vexapreset"},
       {"Preset 2 (-1)", "Preset 10 (-1)"}},
      {"case ignored",
       {"beta.preset", "Alpha.preset", "GAMMA.preset"},
       {"Alpha (-1)", "beta (-1)", "GAMMA (-1)"}},
      {"root files before sub-folders",
       {"Pads/Soft.preset", "Soft.preset"},
       {"Soft (-1)", "Soft (-1) [Pads]"}},
      {"folders in natural order",
       {"Pads/y.preset", "Keys/x.preset", "Keys 10/a.preset", "Keys 9/a.preset"},
       {"x (-1) [Keys]", "a (-1) [Keys 9]", "a (-1) [Keys 10]", "y (-1) [Pads]"}},
      {"a lone number and comma is a name", {"12,.preset"}, {"12, (-1)"}},
      {"a number too long for an int is text",
       {"99999999999,Huge.preset", "2,Small.preset"},
       {"99999999999,Huge (-1)", "Small (2)"}},
      {"every regular file counts", {"Readme.txt", "notes"}, {"notes (-1)", "Readme (-1)"}},
  };
  for (const Case& c : cases) {
    vexatest::TempDir folder("bank");
    EXPECT_EQ(c.listed, Describe(BankOf(folder, c.files))) << c.what;
  }
}

TEST(FactoryPresetBank, MissingFolderAndDeepFolders) {
  FactoryPresetBank bank;
  BuildFactoryPresetList(u"/nonexistent/vexa/Presets", bank);
  EXPECT_TRUE(bank.empty());
  BuildFactoryPresetList(u"", bank);
  EXPECT_TRUE(bank.empty());

  vexatest::TempDir folder("bank");
  std::string deep;
  for (int i = 0; i < 60; ++i) deep.append("L").append(std::to_string(i)).append("/");
  bank = BankOf(folder, {deep + "Bottom.preset"});
  ASSERT_EQ(1u, bank.size());
  EXPECT_EQ(60u, bank[0].categories.size());
  EXPECT_EQ("L0", bank[0].categories[0].text);
}

TEST(FactoryPresetBank, FolderLinkLoopsEndTheWalk) {
  vexatest::TempDir folder("bank");
  folder.Write("Keys/Soft.preset", "x");
  fs::create_directory_symlink(folder.Path(), folder.Path() / "Keys" / "Back");
  FactoryPresetBank bank;
  BuildFactoryPresetList(PathToWide(folder.Path()), bank);
  EXPECT_EQ(std::vector<std::string>{"Soft (-1) [Keys]"}, Describe(bank));
}

TEST(FactoryPresetBank, ComparisonDecodesMacRomanNames) {
  HostText macRoman(
      "\x8E"
      "clair",
      0);  // e-acute in Mac Roman
  HostText utf8(
      "\xC3\xA9"
      "clair",
      1);
  EXPECT_EQ(u"\u00E9clair", HostTextToWString(macRoman.View()));
  // A Latin-1 byte in a name flagged UTF-8 costs that character only.
  HostText odd(
      "Caf\xE9"
      " Bass",
      1);
  EXPECT_EQ(u"Caf\uFFFD Bass", HostTextToWString(odd.View()));
  EXPECT_EQ(0, ComparePresetTexts(macRoman, utf8));
  HostText upper(
      "\xC3\x89"
      "CLAIR",
      1);
  EXPECT_EQ(0, ComparePresetTexts(upper, utf8));
  HostText plain("eclair", 1);
  EXPECT_NE(0, ComparePresetTexts(plain, utf8));  // accents still count
}

// Names order by the user's own locale: in Swedish "Ä" comes after "Z", in the root order
// next to "A". Each thread makes its collator on first use, so a fresh thread sees the locale.
TEST(FactoryPresetBank, ComparisonFollowsTheUsersLocale) {
  const std::string saved = uloc_getDefault();
  struct Row {
    const char* locale;
    int expected;
  } rows[] = {{"sv_SE", 1}, {"en_US", -1}, {"en_US_POSIX", -1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.locale);
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault(r.locale, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    int result = 2;
    std::thread([&] {
      HostText umlaut("\xC3\x84rlig", 1), zebra("Zebra", 1);
      result = ComparePresetTexts(umlaut, zebra);
    }).join();
    EXPECT_EQ(r.expected, result);
  }
  UErrorCode status = U_ZERO_ERROR;
  uloc_setDefault(saved.c_str(), &status);
}

// The process-wide bank of the module's bundle, and what the host gets from it.
TEST(FactoryPresetBank, ModuleBankAnswersTheHost) {
  vexatest::TempDir programData("programdata");
  setenv("VEXA_PROGRAMDATA", programData.Path().c_str(), 1);
  const fs::path presets = programData.Path() / "VEXA" / "Plug-ins" / "VexaBankTest" / "Presets";
  vexatest::TempDir::WriteAt(presets / "2,Second.vexapreset", "x");
  vexatest::TempDir::WriteAt(presets / "Bass" / "Deep" / "1,Sub.vexapreset", "x");
  fs::path deep = presets;
  for (int i = 0; i < 60; ++i) deep /= std::string("L").append(std::to_string(i));
  vexatest::TempDir::WriteAt(deep / "Bottom.preset", "x");
  static int marker;
  InitializeModuleGlobals(&marker);

  ASSERT_EQ(3, CountFactoryPresets());
  vexatest::TempDir::WriteAt(presets / "3,Late.vexapreset", "x");
  EXPECT_EQ(3, CountFactoryPresets()) << "built once per process";

  std::u16string buffer(64, u'?');
  VexaString name{buffer.data(), 64};
  GetFactoryPresetName(0, &name);
  EXPECT_EQ("Second", HostString(buffer));
  GetFactoryPresetName(7, &name);
  EXPECT_EQ(u'\0', buffer[0]);

  std::vector<std::u16string> storage(50, std::u16string(32, u'\0'));
  std::vector<VexaString> cats;
  for (auto& s : storage) cats.push_back({s.data(), 32});
  int32_t count = -1;
  GetFactoryPresetCategories(1, cats.data(), &count);
  ASSERT_EQ(2, count);
  EXPECT_EQ("Bass", HostString(storage[0]));
  EXPECT_EQ("Deep", HostString(storage[1]));
  GetFactoryPresetCategories(2, cats.data(), &count);
  EXPECT_EQ(50, count);
  EXPECT_EQ("L49", HostString(storage[49]));
  GetFactoryPresetCategories(-1, cats.data(), &count);
  EXPECT_EQ(0, count);

  VexaErrorInfo error = VexaCOM::FreshErrorInfo();
  try {
    ReadFactoryPreset(&error, 3, nullptr, nullptr);
    FAIL() << "no entry 3";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("NULL resource error", e.what());
  }
  unsetenv("VEXA_PROGRAMDATA");
}
