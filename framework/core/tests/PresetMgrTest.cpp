#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/bundle/PathText.h"
#include "core/presets/BinaryPresetFormat.h"
#include "core/presets/StdPresetMgr.h"
#include "fuzz/FuzzProduct.h"

using namespace VexaPluginFramework;
namespace fs = std::filesystem;

namespace {

struct PresetFolders : ::testing::Test {
  fs::path base;
  std::unique_ptr<PluginVariantMgr> plugin = fuzzsupport::MakeTestPlugin();

  void SetUp() override {
    base = fs::temp_directory_path() /
           ("vexa-presets-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    fs::create_directories(base);
  }
  void TearDown() override { fs::remove_all(base); }

  void Touch(const fs::path& relative, const std::string& content = "x") {
    fs::create_directories((base / relative).parent_path());
    std::ofstream(base / relative, std::ios::binary) << content;
  }

  std::vector<std::string> Listing(StdPresetMgr& mgr) {
    std::vector<std::string> out;
    int32_t n = mgr.Count();
    for (int32_t i = 0; i < n; ++i) {
      WideString name;
      mgr.GetName(i, name);
      std::string line;
      for (const WideString& c : mgr.GetCategories(i)) line += ToUtf8(c) + "/";
      line += ToUtf8(name) + " <" + mgr.GetRef(i)->fullPath.filename().string() + ">";
      out.push_back(line);
    }
    return out;
  }
};

}  // namespace

TEST(PresetNames, NumberPrefixAndExtensionRank) {
  EXPECT_EQ("Warm Pad", StripNumberPrefix("12,Warm Pad"));
  EXPECT_EQ("Pad", StripNumberPrefix(",Pad"));
  EXPECT_EQ("1a,Pad", StripNumberPrefix("1a,Pad"));
  EXPECT_EQ("Pad", StripNumberPrefix("Pad"));
  EXPECT_EQ("12", StripNumberPrefix("12"));
  EXPECT_EQ(0, ExtensionRank(".vexapreset"));
  EXPECT_EQ(-5, ExtensionRank(".tfx"));
  EXPECT_EQ(-6, ExtensionRank(""));
  EXPECT_EQ(-6, ExtensionRank(".VSTPRESET"));
}

TEST_F(PresetFolders, RanksMergesHidesAndCategorises) {
  Touch("A/Bass.vexapreset");
  Touch("A/Bass.vstpreset");
  Touch("A/12,Warm Pad.vexapreset");
  Touch("A/Init.vexapreset");
  Touch("A/Sub/Init.vexapreset");
  Touch("A/Keys/Soft/x.vexapreset");
  Touch("A/Readme.txt");
  Touch("A/notes.fxp");
  Touch("A/Lead.preset");
  Touch("A/Solo");
  Touch("A/Solo.tfx");
  Touch("B/Bass.vexapreset");
  Touch("B/Zed.vst3preset");
  Touch("B/A B/y.aupreset");

  StdPresetMgr mgr(plugin.get(), true);
  mgr.AddFolder(PathToWide(base / "A"));
  mgr.AddFolder(PathToWide(base / "B"));
  mgr.SetHiddenNames({"Init"});
  // The root's own files first (names in byte order), then folders element by element.
  EXPECT_EQ(
      (std::vector<std::string>{"Warm Pad <12,Warm Pad.vexapreset>", "Bass <Bass.vstpreset>",
                                "Solo <Solo.tfx>", "Zed <Zed.vst3preset>", "A B/y <y.aupreset>",
                                "Keys/Soft/x <x.vexapreset>", "Sub/Init <Init.vexapreset>"}),
      Listing(mgr));
  EXPECT_EQ(u"", mgr.GetHostPresetPath(0));

  // Host presets: listed only once asked for, and a file without extension wins.
  mgr.IncludeHostPresets();
  std::vector<std::string> withHost = Listing(mgr);
  EXPECT_EQ("Lead <Lead.preset>", withHost[2]);
  EXPECT_EQ("Solo <Solo>", withHost[3]);
  EXPECT_EQ(PathToWide(base / "A" / "Lead.preset"), mgr.GetHostPresetPath(2));
  EXPECT_EQ(PathToWide(base / "A" / "Solo"), mgr.GetHostPresetPath(3));
}

TEST_F(PresetFolders, LazyRescanBadIndexAndPayloads) {
  BinaryPresetFormat format;
  auto writer = format.NewWriter(fuzzsupport::kTestProduct, 0);
  ByteBlock payload;
  writer->TakeBytes(payload);
  ByteBlock header = format.MakeHeader(payload.Size());
  Touch("R/3,One.vexapreset",
        std::string(reinterpret_cast<const char*>(header.Data()), 26) +
            std::string(reinterpret_cast<const char*>(payload.Data()), size_t(payload.Size())));

  StdPresetMgr mgr(plugin.get(), false);
  mgr.AddFolder(PathToWide(base / "missing"));  // a missing root leaves no trace
  mgr.AddFolder(PathToWide(base / "R"));
  ASSERT_EQ(1, mgr.Count());
  WideString name;
  mgr.GetName(0, name);
  EXPECT_EQ(u"3,One", name);  // numbered names off
  EXPECT_EQ(payload, mgr.ReadPresetPayload(0));

  Touch("S/Two.vexapreset");
  mgr.AddFolder(PathToWide(base / "S"));
  EXPECT_THROW(mgr.GetName(1, name), std::out_of_range);  // no rescan before Count
  EXPECT_EQ(2, mgr.Count());
  mgr.GetName(1, name);
  EXPECT_EQ(u"Two", name);

  if (geteuid() != 0) {
    fs::permissions(base / "R" / "3,One.vexapreset", fs::perms::none);
    try {
      mgr.ReadPresetPayload(0);
      ADD_FAILURE() << "read an unreadable file";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ("file open error", e.what());
    }
  }
  fs::remove(base / "R" / "3,One.vexapreset");
  EXPECT_EQ(0, mgr.ReadPresetPayload(0).Size());  // vanished since the scan
  mgr.MarkDirty();
  EXPECT_EQ(1, mgr.Count());
  try {
    mgr.GetCategories(5);
    ADD_FAILURE();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ("invalid vector<T> subscript", e.what());
  }
}

// Folder links: a link to a folder elsewhere is a category like any folder, but a link back
// to a folder the walk is inside is not followed (it would list the same files again and
// again, and two such links would keep the walk going for ever).
TEST_F(PresetFolders, FolderLinksAndLoops) {
  Touch("R/Top.vexapreset");
  Touch("R/Keys/Soft.vexapreset");
  Touch("Elsewhere/Far.vexapreset");
  fs::create_directory_symlink(base / "Elsewhere", base / "R" / "Linked");
  fs::create_directory_symlink(".", base / "R" / "Self");
  fs::create_directory_symlink("..", base / "R" / "Keys" / "Up");
  fs::create_directory_symlink("../Keys", base / "R" / "Keys" / "Again");

  StdPresetMgr mgr(plugin.get(), false);
  mgr.AddFolder(PathToWide(base / "R"));
  EXPECT_EQ((std::vector<std::string>{"Top <Top.vexapreset>", "Keys/Soft <Soft.vexapreset>",
                                      "Linked/Far <Far.vexapreset>"}),
            Listing(mgr));
}

// Two folders whose names are not UTF-8 and differ only there read the same as wide text;
// each keeps its own presets.
TEST_F(PresetFolders, FoldersNamedOutsideUtf8StayApart) {
  Touch("R/Caf\xE9/x.vexapreset");
  Touch("R/Caf\xE8/x.vexapreset");
  Touch("R/\xE9/Init.vexapreset");
  StdPresetMgr mgr(plugin.get(), false);
  mgr.AddFolder(PathToWide(base / "R"));
  mgr.SetHiddenNames({"Init"});  // hides files at the top only
  ASSERT_EQ(3, mgr.Count());
  std::vector<fs::path> files;
  for (int32_t i = 0; i < 3; ++i) files.push_back(mgr.GetRef(i)->fullPath);
  EXPECT_EQ(base / "R" / "\xE9" / "Init.vexapreset", files[0]);
  EXPECT_EQ(base / "R" / "Caf\xE8" / "x.vexapreset", files[1]);
  EXPECT_EQ(base / "R" / "Caf\xE9" / "x.vexapreset", files[2]);
  EXPECT_EQ(fs::path("Caf\xE8") / "x.vexapreset", mgr.GetRef(1)->relativePath);
}
