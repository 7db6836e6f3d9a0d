// The user preset folders of a product and making them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include "core/bundle/PathText.h"
#include "core/presets/UserPresetFolders.h"

using namespace VexaPluginFramework;
namespace fs = std::filesystem;

TEST(UserPresetFolders, UnderDocumentsAndPublicDocuments) {
  vexatest::TempDir docs("docs"), pub("public");
  setenv("VEXA_DOCUMENTS", docs.Path().c_str(), 1);
  setenv("VEXA_PUBLIC_DOCUMENTS", pub.Path().c_str(), 1);
  const UserPresetFolders f = MakeUserPresetFolders(u"Test Presets", u"Test Product");
  EXPECT_EQ(docs.Path() / "ZUN Presets" / "VEXA" / "Test Presets", WideToPath(f.user));
  EXPECT_EQ(pub.Path() / "ZUN Presets" / "VEXA" / "Test Product", WideToPath(f.shared));
  EXPECT_FALSE(fs::exists(WideToPath(f.user))) << "nothing is made by asking";

  EXPECT_TRUE(CreatePresetFolder(f.user));
  EXPECT_TRUE(fs::is_directory(WideToPath(f.user)));
  EXPECT_TRUE(CreatePresetFolder(f.user)) << "an existing folder is fine";

  docs.Write("file", "x");
  EXPECT_FALSE(CreatePresetFolder(PathToWide(docs.Path() / "file" / "sub")));
  EXPECT_FALSE(CreatePresetFolder(u""));
  unsetenv("VEXA_DOCUMENTS");
  unsetenv("VEXA_PUBLIC_DOCUMENTS");
}

TEST(UserPresetFolders, NamesPassThroughTheFileSystemEncoding) {
  vexatest::TempDir docs("docs"), pub("public");
  setenv("VEXA_DOCUMENTS", docs.Path().c_str(), 1);
  setenv("VEXA_PUBLIC_DOCUMENTS", pub.Path().c_str(), 1);
  const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
  const UserPresetFolders f = MakeUserPresetFolders(u"caf\u00E9 \U0001F3B5", lone);
  EXPECT_EQ(docs.Path() / "ZUN Presets" / "VEXA" / "caf\xC3\xA9 \xF0\x9F\x8E\xB5",
            WideToPath(f.user));
  // A lone surrogate has no narrow form: it comes back as U+FFFD.
  EXPECT_EQ(u"a\uFFFDb\uFFFD", PathToWide(WideToPath(f.shared).filename()));
  unsetenv("VEXA_DOCUMENTS");
  unsetenv("VEXA_PUBLIC_DOCUMENTS");
}
