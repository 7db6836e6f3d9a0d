#include "qz7/editor/ImageList.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "core/module/ModuleGlobals.h"
#include "qz7/editor/SharedMenus.h"

namespace qz7 {

namespace {

constexpr ImageListEntry kImages[] = {
    {1, "Settings Background", 1},
    {3, "Effects Background", 1},
    {5, "Mods Background", 1},
    {7, "Filter Graph Background", 1},
    {8, "Filter Graph Fill", 1},
    {9, "Envelope Graph Background", 1},
    {10, "Envelope Graph Fill", 1},
    {11, "Oscillator Graph Background", 1},
    {13, "LFO Graph Foreground", 1},
    {14, "Valuebox Foreground", 1},
    {15, "Large Valuebox Foreground", 1},
    {16, "Topology Menu Icons", 14},
    {17, "Topo Menu Items", 14},
    {18, "Topo Menu Selected Items", 14},
    {19, "Knob", 31},
    {21, "LFO Poly Button", 4},
    {22, "LFO Sync Button", 6},
    {23, "LFO Select Buttons", 24},
    {24, "Oscillator Enable Buttons", 16},
    {26, "Oscillator Sync Button", 4},
    {28, "Analog Button", 4},
    {29, "Envelope Select Buttons", 16},
    {30, "Stereo Button", 4},
    {31, "LEDs", 8},
    {32, "Menu Arrow", 1},
    {33, "Horizontal Slider Track", 2},
    {34, "Vertical Slider Track", 2},
    {35, "Arc Slider Track", 1},
    {36, "Horizontal Slider Thumb", 1},
    {37, "Vertical Slider Thumb", 1},
    {38, "Arc Slider Thumb", 1},
    {39, "Poly Button", 4},
    {40, "Mono Button", 4},
    {41, "Legato Button", 6},
    {48, "Filter Menu Icons", 4},
    {49, "Filter Menu Items", 4},
    {50, "Filter Menu Selected Items", 4},
    {51, "Power Button", 4},
    {52, "Small Power Button", 4},
    {53, "Delay Sync Button", 4},
    {54, "Delay Sync LED", 4},
    {55, "Pitchbend Mode", 4},
    {56, "Level Meter Lit", 1},
    {57, "Level Meter Unlit", 1},
    {58, "Sidechain Menu", 1},
    {59, "Footer", 1},
    {60, "Pattern Btn", 4},
    {67, "Pattern Length Slider", 2},
    {70, "Delay Sync Well", 1},
    {71, "Delay Filter Menu Well", 1},
    {72, "FX Order Bkgd", 2},
    {73, "FX Block", 2},
    {74, "Bus Menu Well", 1},
    {80, "Triangles", 4},
    {81, "Patch Background", 1},
    {82, "Save Background", 1},
    {83, "Random Background", 1},
    {84, "Wide Key", 4},
};

}  // namespace

std::span<const ImageListEntry> GetImageList() { return kImages; }

ImageMgr& GetImageMgr() {
  static ImageMgr images;
  return images;
}

void LoadImages(const WideString& folder) {
  ImageMgr decoded;
  for (const ImageListEntry& entry : kImages) {
    const WideString name(entry.name, entry.name + std::char_traits<char>::length(entry.name));
    const WideString path = VexaPluginFramework::AppendPathComponent(folder, name + u".png");
    try {
      decoded.Add(entry.number, path);
    } catch (const std::exception&) {
      throw std::runtime_error("image \"" + VexaPluginFramework::ToFileSystemNarrow(path) +
                               "\" cannot be read");
    }
    const auto image = decoded.Get(entry.number);
    if (image->GetHeight() % static_cast<uint32_t>(entry.frames) != 0)
      throw std::runtime_error("image \"" + VexaPluginFramework::ToFileSystemNarrow(path) +
                               "\" does not hold " + std::to_string(entry.frames) + " frames");
  }
  // Everything decoded: only now do the shared tables change. The table keeps an image it
  // already has, and the icon set shows what the table holds.
  for (const ImageListEntry& entry : kImages) {
    GetImageMgr().Add(entry.number, decoded.Get(entry.number));
    GetIconSets().Set(entry.number, std::make_shared<CGIconSet>(GetImageMgr().Get(entry.number), 1,
                                                                entry.frames));
  }
}

bool LoadBundleImagesIfAny() {
  static std::once_flag once;
  static bool loaded = false;
  std::call_once(once, [] {
    const WideString root = VexaPluginFramework::GetModuleBundle().GetRootPath();
    if (root.empty()) return;
    LoadImages(VexaPluginFramework::AppendPathComponent(root, u"Images"));
    loaded = true;
  });
  return loaded;
}

void LoadBundleImages() {
  if (!LoadBundleImagesIfAny()) throw std::runtime_error("QZ7 images: the module has no bundle");
}

}  // namespace qz7
