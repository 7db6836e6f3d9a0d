// The bundle's images as the editor loads them: the drawn folder against the list, frames cut
// to the list's counts, and a broken folder refused without touching the loaded tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include "TempDir.h"
#include "core/module/ModuleGlobals.h"
#include "qz7/editor/ImageList.h"
#include "qz7/editor/SharedMenus.h"

namespace qz7 {
namespace {

namespace fs = std::filesystem;

WideString Wide(const std::string& path) {
  return VexaPluginFramework::MakeNarrowPathWString(path);
}

TEST(ImageList, TheDrawnFolderHoldsExactlyTheListCutIntoItsFrames) {
  LoadImages(Wide(QZ7_IMAGES));
  std::set<std::string> listed;
  int32_t last = -1;
  for (const ImageListEntry& entry : GetImageList()) {
    SCOPED_TRACE(entry.name);
    EXPECT_GT(entry.number, last);  // the fixed order: numbers rise
    last = entry.number;
    listed.insert(std::string(entry.name) + ".png");
    const auto& set = GetIconSets().Get(entry.number);
    const auto image = GetImageMgr().Get(entry.number);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(set->Count(), entry.frames);
    EXPECT_EQ(set->CellWidth(), static_cast<float>(image->GetWidth()));
    EXPECT_EQ(set->CellHeight() * static_cast<float>(entry.frames),
              static_cast<float>(image->GetHeight()));
  }
  // Every picture the script draws is one the editor loads, and no other.
  std::set<std::string> drawn;
  for (const auto& file : fs::directory_iterator(QZ7_IMAGES))
    drawn.insert(file.path().filename().string());
  EXPECT_EQ(drawn, listed);
  // Numbers no image has stay empty.
  EXPECT_EQ(GetIconSets().Find(2), nullptr);
  EXPECT_EQ(GetIconSets().Find(12), nullptr);
}

TEST(ImageList, ABrokenFolderIsRefusedAndTheLoadedSetsStay) {
  LoadImages(Wide(QZ7_IMAGES));
  const auto block = GetIconSets().Get(73);
  const struct {
    const char* file;
    bool remove;  // else replaced by a picture of one 3-pixel row
    const char* message;
  } cases[] = {
      {"FX Block.png", true, "FX Block.png\" cannot be read"},
      {"Knob.png", false, "Knob.png\" does not hold 31 frames"},
      {"Footer.png", false, ""},  // any size of a one-frame picture is taken
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    vexatest::TempDir dir;
    for (const auto& file : fs::directory_iterator(QZ7_IMAGES))
      fs::copy_file(file.path(), dir.Path() / file.path().filename());
    if (c.remove) {
      fs::remove(dir.Path() / c.file);
    } else {
      // A 1 x 3 grey PNG.
      static const unsigned char kPng[] = {
          0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
          0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x08, 0x00, 0x00, 0x00,
          0x00, 0x77, 0xb6, 0x3a, 0x5e, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x78,
          0x9c, 0x63, 0x68, 0x60, 0x00, 0x42, 0x00, 0x04, 0x86, 0x01, 0x81, 0x1d, 0x99, 0x97,
          0x17, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
      std::ofstream(dir.Path() / c.file, std::ios::binary)
          .write(reinterpret_cast<const char*>(kPng), sizeof kPng);
    }
    if (*c.message == '\0') {
      EXPECT_NO_THROW(LoadImages(Wide(dir.Path().string())));
      continue;
    }
    try {
      LoadImages(Wide(dir.Path().string()));
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(GetIconSets().Get(73), block);
  }
}

TEST(ImageList, AModuleWithoutBundleHasNoImages) {
  EXPECT_THROW(LoadBundleImages(), std::runtime_error);
}

}  // namespace
}  // namespace qz7
