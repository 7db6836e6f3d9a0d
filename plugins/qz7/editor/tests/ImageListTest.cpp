// The bundle's images as the editor loads them: the drawn folder against the list, frames cut
// to the list's counts, and a broken folder refused without touching the loaded tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "PanelShot.h"
#include "SynthDefFixture.h"
#include "TempDir.h"
#include "core/module/ModuleGlobals.h"
#include "gui/controls/ButtonDrawer.h"
#include "gui/controls/ButtonPane.h"
#include "gui/graphics/BitmapContext.h"
#include "qz7/editor/GlideButton.h"
#include "qz7/editor/IconMenu.h"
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
  EXPECT_FALSE(LoadBundleImagesIfAny());
  EXPECT_THROW(LoadBundleImages(), std::runtime_error);
  // A set nobody loaded stays missing: the lookup's attempt at the bundle finds none.
  EXPECT_EQ(GetIconSets().Find(2), nullptr);
  EXPECT_THROW(GetIconSets().Get(2), std::out_of_range);
}

}  // namespace
}  // namespace qz7

namespace qz7 {
namespace {

using test::Panel;

// Pixels of a rectangle (x0, y0 inclusive, x1, y1 exclusive) that pass a test.
template <class Test>
int Count(const Shot& shot, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(shot.Red(x, y), shot.Green(x, y), shot.Blue(x, y));
  return n;
}
bool Green(unsigned r, unsigned g, unsigned b) { return g > 180 && r < 140 && b < 160; }
bool Amber(unsigned r, unsigned g, unsigned b) { return r > 200 && g > 110 && g < 190 && b < 90; }

TEST(ImageList, ButtonsMenusAndStepsDrawTheirFramesFromTheBundle) {
  LoadImages(Wide(QZ7_IMAGES));
  const IconSets& sets = GetIconSets();
  Panel panel;
  panel.SetFrame(QD::Rect(0, 0, 120, 260));
  auto add = [&panel](auto pane, int x, int y, int w, int h) {
    auto* raw = pane.get();
    raw->SetFrame(QD::Rect(static_cast<int16_t>(y), static_cast<int16_t>(x),
                           static_cast<int16_t>(y + h), static_cast<int16_t>(x + w)));
    std::unique_ptr<PluginSubpane> owned(std::move(pane));
    panel.AddChild(owned);
    return raw;
  };
  auto button = [&](int image, int normal, int pressed, int state, int x, int y) {
    const auto& set = sets.Get(image);
    auto* b = add(std::make_unique<ButtonPane>(
                      2, std::make_unique<IconButtonDrawer>(set, normal, pressed, false)),
                  x, y, static_cast<int>(set->CellWidth()), static_cast<int>(set->CellHeight()));
    b->SetState(state);
  };
  // Power buttons on and off, the two filters' LEDs, mode keys.
  button(51, 0, 2, 1, 10, 10);
  button(51, 0, 2, 0, 30, 10);
  button(31, 0, 2, 1, 50, 13);
  button(31, 4, 6, 1, 64, 13);
  button(31, 4, 6, 0, 78, 13);
  button(39, 0, 2, 1, 10, 34);
  button(40, 0, 2, 0, 48, 34);
  button(41, 0, 2, 1, 10, 50);
  button(30, 0, 2, 0, 54, 50);
  // LFO 3 of six chosen.
  for (int i = 0; i < 6; ++i) button(23, 4 * i, 4 * i + 2, i == 2, 10 + 16 * i, 68);
  // Sixteen pattern steps.
  const auto& steps = sets.Get(60);
  for (int i = 0; i < 16; ++i)
    add(std::make_unique<GlideButtonPane>(std::make_unique<IconButtonDrawer>(steps, 0, 2, false)),
        10 + 6 * i, 86, 8, 13)
        ->SetState((0b1011001110001101 >> i) & 1);
  // The topology menu (7 x 2) and the filter-mode menu (2 x 2).
  auto* topology =
      add(std::make_unique<IconMenuPane>(sets.Get(17), sets.Get(18), sets.Get(16), 7, 2, 14), 0,
          106, 168, 32);
  topology->SetFrame(QD::Rect(106, 10, 138, 178));
  topology->SetValue(8);
  auto* filter =
      add(std::make_unique<IconMenuPane>(sets.Get(49), sets.Get(50), sets.Get(48), 2, 2, 4), 10,
          146, 40, 28);
  filter->SetValue(0);
  panel.SetFrame(QD::Rect(0, 0, 190, 186));
  const Shot shot = test::DrawPanel(panel, "qz7_bundle_controls.png");

  // Frame = start + value: the lit power glyph and LEDs light, the others stay dark.
  EXPECT_GT(Count(shot, 10, 10, 26, 26, Green), 5);
  EXPECT_EQ(Count(shot, 30, 10, 46, 26, Green), 0);
  EXPECT_GT(Count(shot, 50, 13, 60, 23, Green), 5);
  EXPECT_GT(Count(shot, 64, 13, 74, 23, Amber), 5);
  EXPECT_EQ(Count(shot, 78, 13, 88, 23, Amber), 0);
  // The chosen LFO's number is amber, the others not.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Count(shot, 10 + 16 * i, 68, 24 + 16 * i, 80, Amber) > 0, i == 2) << i;
  // The chosen cells carry the amber frame; in the filter menu, whose glyphs are grey, only
  // the chosen one has amber at all.
  const QD::Rect chosen = topology->CellRect(8);  // in the panel's coordinates
  EXPECT_GT(Count(shot, chosen.left, chosen.top, chosen.right, chosen.bottom, Amber),
            chosen.Width() + chosen.Height());
  const QD::Rect mode = filter->CellRect(0);
  const int inMode = Count(shot, mode.left, mode.top, mode.right, mode.bottom, Amber);
  EXPECT_GT(inMode, 20);
  EXPECT_EQ(Count(shot, 10, 146, 50, 174, Amber), inMode);
}

// The blobs of pixels that pass `test`, as their mean x, left to right.
template <class Test>
std::vector<double> Blobs(const Shot& shot, Test test) {
  std::vector<int> seen(static_cast<size_t>(shot.width * shot.height), 0);
  std::vector<double> out;
  for (int y0 = 0; y0 < shot.height; ++y0)
    for (int x0 = 0; x0 < shot.width; ++x0) {
      auto at = [&](int x, int y) { return static_cast<size_t>(y * shot.width + x); };
      if (seen[at(x0, y0)] || !test(shot.Red(x0, y0), shot.Green(x0, y0), shot.Blue(x0, y0)))
        continue;
      std::vector<std::pair<int, int>> todo{{x0, y0}};
      seen[at(x0, y0)] = 1;
      double sum = 0;
      int n = 0;
      while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        sum += x, ++n;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int u = x + dx, v = y + dy;
          if (u < 0 || v < 0 || u >= shot.width || v >= shot.height || seen[at(u, v)]) continue;
          if (!test(shot.Red(u, v), shot.Green(u, v), shot.Blue(u, v))) continue;
          seen[at(u, v)] = 1;
          todo.push_back({u, v});
        }
      }
      if (n >= 4) out.push_back(sum / n);
    }
  std::sort(out.begin(), out.end());
  return out;
}

// Each topology icon shows its layout as the layout's name reads: as many distortion and
// filter blocks, and a serial chain in the name's order.
TEST(ImageList, TopologyIconsDrawTheLayoutTheirValueNames) {
  deftest::SynthDef();
  LoadImages(Wide(QZ7_IMAGES));
  const auto& icons = GetIconSets().Get(16);
  const auto menu = MakeParameterValueMenu(1112);
  ASSERT_EQ(menu->Count(), 14);
  constexpr int kScale = 6;
  const int w = static_cast<int>(icons->CellWidth()) * kScale;
  const int h = static_cast<int>(icons->CellHeight()) * kScale;
  auto light = [](unsigned r, unsigned g, unsigned b) {
    return (r > 190 && g > 190 && b > 190) || (b > 170 && r < 140);
  };
  for (int v = 0; v < 14; ++v) {
    const std::string name(menu->GetItem(v)->GetName().begin(), menu->GetItem(v)->GetName().end());
    SCOPED_TRACE(name);
    auto context = CG::BitmapContext::Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    icons->DrawFrame(*context, v, CG::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
    const Shot shot = Snap(*context);
    const std::vector<double> d = Blobs(shot, Amber), f = Blobs(shot, light);
    EXPECT_EQ(d.size(), static_cast<size_t>(std::count(name.begin(), name.end(), 'D')));
    EXPECT_EQ(f.size(), static_cast<size_t>(std::count(name.begin(), name.end(), 'F')));
    if (name.find_first_of("(/") != std::string::npos) continue;
    std::string order;
    for (size_t i = 0, j = 0; i < d.size() || j < f.size();)
      order += j == f.size() || (i < d.size() && d[i] < f[j]) ? (++i, 'D') : (++j, 'F');
    std::string named;
    for (char c : name)
      if (c == 'D' || c == 'F') named += c;
    EXPECT_EQ(order, named);
  }
}

}  // namespace
}  // namespace qz7
