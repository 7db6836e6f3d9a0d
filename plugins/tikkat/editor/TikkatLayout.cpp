#include "TikkatLayout.h"

#include "gui/graphics/BundleIcons.h"
#include "gui/text/TextStyle.h"

namespace TikkatLayout {

namespace {

constexpr BundleIconSpec kImages[kImageCount] = {
    {kPanelImage, "panel", 0, 1},
    {kKnobImage, "knob", 8, kKnobFrames},
    {kCheckboxImage, "checkbox", 2, 2},
    {kMenuBackgroundImage, "menubg", 2, 2},
    {kKnobReadoutImage, "knobreadoutbg", 0, 1},
    {kTabButtonImage, "tabbtn", 2, 2},
    {kTachLightImage, "tachlight", 2, 2},
};

}  // namespace

std::shared_ptr<CGIconSet> GetIconSet(int id) {
  if (id < 0 || id >= kImageCount) return nullptr;
  // Loaded on the first question, for the process.
  static const CGIconSetMap kSets = [] {
    CGIconSetMap map;
    AddBundleIcons(map, kImages);
    return map;
  }();
  return kSets.Get(id);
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
