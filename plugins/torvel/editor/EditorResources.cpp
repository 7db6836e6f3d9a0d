#include "EditorResources.h"

#include "core/module/ModuleGlobals.h"
#include "gui/graphics/Image.h"
#include "gui/text/TextStyle.h"

namespace torvel {

namespace {

struct IconSpec {
  int id;
  const char* image;
  int frames;
  int perRow;  // 0: one picture
};

constexpr IconSpec kIcons[] = {
    {kBackgroundIcon, "bg", 1, 0},
    {kGlareIcon, "glare", 1, 0},
    {kLeftKnobIcon, "leftKnob", 101, 8},
    {kRightKnobIcon, "rightKnob", 101, 8},
    {kSmallKnobIcon, "smallKnob", 54, 8},
    {kRatioButtonsIcon, "ratioBtns", 10, 2},
    {kMeterButtonsIcon, "meterBtns", 8, 2},
    {kMiniMeterIcon, "Mini VU Meter", 2, 2},
    {kNarrowMiniMeterIcon, "Narrow Mini VU Meter", 2, 2},
};

const CGIconSetMap& IconSets() {
  static const CGIconSetMap kMap = [] {
    CGIconSetMap map;
    for (const IconSpec& spec : kIcons) {
      std::shared_ptr<CG::Image> image;
      try {
        const WideString path =
            VexaPluginFramework::GetBundleResourcePath(spec.image, "png", "Images");
        if (!path.empty()) image = CG::ImageWin::CreateFromFile(path);
      } catch (const std::exception&) {
        image.reset();  // a missing or broken image: the set stays empty
      }
      if (!image) continue;
      if (spec.perRow > 0)
        map.AddGrid(spec.id, image, spec.perRow, spec.frames);
      else
        map.Add(spec.id, image);
    }
    return map;
  }();
  return kMap;
}

}  // namespace

std::shared_ptr<CGIconSet> GetEditorIconSet(int id) {
  if (id < kBackgroundIcon || id > kNarrowMiniMeterIcon) return nullptr;
  return IconSets().Get(id);
}

Text::TextDrawer::Settings MakeEditorLabelStyle() {
  Text::TextDrawer::Settings settings;
  settings.style = MakeDefaultTextStyle(14, CG::Color{0.706f, 0.706f, 0.706f, 1.0f});
  settings.justification = 2;
  settings.verticalAlignment = 1;
  return settings;
}

}  // namespace torvel
