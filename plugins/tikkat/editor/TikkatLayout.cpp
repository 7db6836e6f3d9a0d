#include "TikkatLayout.h"

#include <exception>

#include "core/module/ModuleGlobals.h"
#include "gui/graphics/Image.h"
#include "gui/text/TextStyle.h"

namespace TikkatLayout {

namespace {

struct ImageSpec {
  const char* name;
  int columns;  // 0: a single image
  int frames;
};

constexpr ImageSpec kImages[kImageCount] = {
    {"panel", 0, 1},         {"knob", 8, kKnobFrames}, {"checkbox", 2, 2},  {"menubg", 2, 2},
    {"knobreadoutbg", 0, 1}, {"tabbtn", 2, 2},         {"tachlight", 2, 2},
};

const CGIconSetMap& IconSets() {
  static const CGIconSetMap kMap = [] {
    CGIconSetMap map;
    for (int id = 0; id < kImageCount; ++id) {
      const ImageSpec& spec = kImages[id];
      std::shared_ptr<CG::Image> image;
      try {
        const WideString path =
            VexaPluginFramework::GetBundleResourcePath(spec.name, "png", "Images");
        if (!path.empty()) image = CG::ImageWin::CreateFromFile(path);
      } catch (const std::exception&) {
        image.reset();  // missing or undecodable: the id stays empty and draws nothing
      }
      if (!image) continue;
      if (spec.columns > 0)
        map.AddGrid(id, image, spec.columns, spec.frames);
      else
        map.Add(id, image);
    }
    return map;
  }();
  return kMap;
}

}  // namespace

std::shared_ptr<CGIconSet> GetIconSet(int id) {
  if (id < 0 || id >= kImageCount) return nullptr;
  return IconSets().Get(id);
}

std::shared_ptr<Text::Style> MakeTikkatTextStyle(double size, const CG::Color& colour) {
  return MakePlainTextStyle(size, colour);
}

Text::TextDrawer::Settings MakeTikkatLabelStyle(double size, const CG::Color& colour,
                                                int justification) {
  Text::TextDrawer::Settings s;
  s.style = MakeTikkatTextStyle(size, colour);
  s.justification = justification;
  s.verticalAlignment = 1;
  s.metricsMode = 1;
  s.truncationMode = 1;
  s.verticalOffset = 0.0f;
  return s;
}

const LocalizedStrings::LocalStr& TikkatFormatName(int32_t formatIndex) {
  namespace f = LocalizedStrings::kFormats;
  if (formatIndex < 0 || formatIndex >= f::kCount) formatIndex = 5;
  return f::kEntries[formatIndex]();
}

}  // namespace TikkatLayout
