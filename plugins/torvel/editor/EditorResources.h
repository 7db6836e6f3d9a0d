#pragma once
// The editor's artwork and text style. Icon sets come from the bundle's "Images" folder,
// loaded once for the process; an image that is missing gives an empty set.
#include <memory>

#include "gui/graphics/CGIconSet.h"
#include "gui/text/TextDrawer.h"

namespace torvel {

enum EditorIcon : int {
  kBackgroundIcon = 0,
  kGlareIcon = 1,
  kLeftKnobIcon = 2,   // Input Gain, 101 frames
  kRightKnobIcon = 3,  // Output Gain, 101 frames
  kSmallKnobIcon = 4,  // Attack and Release, 54 frames
  kRatioButtonsIcon = 5,
  kMeterButtonsIcon = 6,
  kMiniMeterIcon = 7,
  kNarrowMiniMeterIcon = 8,
};

// Empty for an id outside 0 to 8 or an image the bundle lacks.
std::shared_ptr<CGIconSet> GetEditorIconSet(int id);

// Size 14, light grey, centred: the labels and the readouts.
Text::TextDrawer::Settings MakeEditorLabelStyle();

}  // namespace torvel
