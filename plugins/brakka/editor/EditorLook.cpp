#include "EditorLook.h"

#include "gui/graphics/BundleIcons.h"

namespace brakka {

std::shared_ptr<CGIconSet> GetEditorIcons(int id) {
  static const CGIconSetMap kIcons = [] {
    static constexpr BundleIconSpec kSpecs[] = {
        {kBackgroundIcon, "background_no_scratches", 0, 1},
        {kSwitchIcon, "switch-v_horz", 2, 2},
        {kKnobIcon, "knob_horz", 8, kKnobFrames},
    };
    CGIconSetMap map;
    AddBundleIcons(map, kSpecs);
    return map;
  }();
  return kIcons.Get(id);
}

Text::TextDrawer::Settings MakeLabelSettings(std::shared_ptr<Text::Style> style,
                                             int verticalAlignment) {
  Text::TextDrawer::Settings s;
  s.style = std::move(style);
  s.justification = 2;
  s.verticalAlignment = verticalAlignment;
  s.metricsMode = 1;
  s.truncationMode = 1;
  s.verticalOffset = 0.0f;
  return s;
}

}  // namespace brakka
