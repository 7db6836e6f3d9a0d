// QZ7's known folders, plug-in data folders, identifier path and version text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include "core/bundle/PathText.h"
#include "qz7/shell/DataFolders.h"

namespace fs = std::filesystem;
using namespace qz7;

namespace {

struct KnownFolders : ::testing::Test {
  vexatest::TempDir appData{"appdata"}, programData{"programdata"}, docs{"docs"},
      publicDocs{"publicdocs"};
  void SetUp() override {
    setenv("VEXA_APPDATA", appData.Path().c_str(), 1);
    setenv("VEXA_PROGRAMDATA", programData.Path().c_str(), 1);
    setenv("VEXA_DOCUMENTS", docs.Path().c_str(), 1);
    setenv("VEXA_PUBLIC_DOCUMENTS", publicDocs.Path().c_str(), 1);
  }
  void TearDown() override {
    for (const char* v :
         {"VEXA_APPDATA", "VEXA_PROGRAMDATA", "VEXA_DOCUMENTS", "VEXA_PUBLIC_DOCUMENTS"})
      unsetenv(v);
  }
};

}  // namespace

TEST_F(KnownFolders, ScopeAndKindSelectTheFolder) {
  struct Row {
    int32_t scope, kind;
    fs::path expected;  // empty: no folder
  };
  const Row rows[] = {
      {0, 2, appData.Path()},
      {0, 1, appData.Path() / "VEXA"},
      {1, 2, programData.Path()},
      {3, 1, programData.Path() / "VEXA"},
      {0, 0, docs.Path()},
      {0, 3, docs.Path() / "ZUN Presets"},
      {0, 4, docs.Path()},
      {2, 4, publicDocs.Path()},
      {2, 3, publicDocs.Path() / "ZUN Presets"},
      {4, 2, {}},
      {-1, 2, {}},
      {0, 5, {}},
  };
  for (const Row& r : rows)
    EXPECT_EQ(r.expected, WideToPath(GetKnownFolder(r.scope, r.kind))) << r.scope << "/" << r.kind;
}

// The record is built once per process, so this is the one test that reads it.
TEST_F(KnownFolders, PluginDataFoldersAndTheIdentifierPath) {
  const PluginDataFolders& f = GetPluginDataFolders();
  EXPECT_EQ(u"Plug-In Data", f.name);
  EXPECT_EQ(appData.Path() / "VEXA" / "Plug-ins", WideToPath(GetUserPluginDataFolder()));
  EXPECT_EQ(programData.Path() / "VEXA" / "Plug-ins", WideToPath(GetSharedPluginDataFolder()));
  EXPECT_EQ(GetSharedPluginDataFolder(), GetAllUsersPluginDataFolder());
  EXPECT_EQ(&f, &GetPluginDataFolders());

  EXPECT_EQ(appData.Path() / "VEXA" / "com.vexasystems.QZ7",
            WideToPath(BuildIdentifierPath(u"QZ7")));
  // A character the code page cannot hold (a lone surrogate) becomes its default character.
  const char16_t lone[] = {u'Q', 0xD800, u'7', 0};
  EXPECT_EQ(appData.Path() / "VEXA" /
                "com.vexasystems.Q\xEF\xBF\xBD"
                "7",
            WideToPath(BuildIdentifierPath(lone)));
  EXPECT_FALSE(fs::exists(appData.Path() / "VEXA")) << "asking creates nothing";
}

TEST(VersionText, ThreeNumbersOrZeros) {
  const std::pair<const char*, const char16_t*> rows[] = {
      {"1.2.3", u"1.2.3"},     {"1.2.3.4", u"1.2.3"}, {"65535.0.7", u"65535.0.7"},
      {"", u"0.0.0"},          {"1.2", u"0.0.0"},     {"1.2.3.4.5", u"0.0.0"},
      {"65536.0.0", u"0.0.0"}, {"1.-2.3", u"0.0.0"},  {"1.2.x", u"0.0.0"},
      {"1.2.3.", u"0.0.0"},    {" 1.2.3", u"0.0.0"},
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(expected, FormatVersionText(text)) << text;
  EXPECT_EQ(FormatVersionText(VEXA_QZ7_EXPECTED_VERSION), GetPluginVersionText());
  EXPECT_NE(u"0.0.0", GetPluginVersionText()) << "the build sets a version";
}
