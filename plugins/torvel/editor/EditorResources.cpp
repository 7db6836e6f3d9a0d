#include "EditorResources.h"

#include "gui/graphics/BundleIcons.h"
#include "gui/text/TextStyle.h"

namespace torvel {

namespace {

constexpr BundleIconSpec kIcons[] = {
    {kBackgroundIcon, "bg", 0, 1},
    {kGlareIcon, "glare", 0, 1},
    {kLeftKnobIcon, "leftKnob", 8, 101},
    {kRightKnobIcon, "rightKnob", 8, 101},
    {kSmallKnobIcon, "smallKnob", 8, 54},
    {kRatioButtonsIcon, "ratioBtns", 2, 10},
    {kMeterButtonsIcon, "meterBtns", 2, 8},
    {kMiniMeterIcon, "Mini VU Meter", 2, 2},
    {kNarrowMiniMeterIcon, "Narrow Mini VU Meter", 2, 2},
};

const CGIconSetMap& IconSets() {
  static const CGIconSetMap kMap = [] {
    CGIconSetMap map;
    AddBundleIcons(map, kIcons);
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
