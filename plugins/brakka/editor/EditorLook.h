#pragma once
// What the fuzz's panel draws with: the rectangles of layout set 4000, the three bundle images
// cut into icon sets (once per module), the colours and the text settings.
#include <memory>

#include "gui/graphics/CGIconSet.h"
#include "gui/graphics/Color.h"
#include "gui/text/TextDrawer.h"

namespace brakka {

constexpr int kLayoutSet = 4000;
enum LayoutRect : int {
  kPanelRect = 0,
  kFirstRowRect = 10,  // 10, 11, 12: the three rows
  kGroupRect = 20,     // inside a control group from here on
  kKnobRect = 21,
  kReadoutRect = 22,
  kSwitchRect = 23,
  kLabelRect = 24,
  kSwitchGroupLabelRect = 25,
  kBoostCaptionRect = 26,
};

enum EditorIcon : int {
  kBackgroundIcon = 0,  // "background_no_scratches", one image
  kSwitchIcon = 1,      // "switch-v_horz": off and on, side by side
  kKnobIcon = 2,        // "knob_horz": 101 frames, 8 a row
};
constexpr int kKnobFrames = 101;

// Empty for an unknown id or an image the bundle lacks (the panel then draws without it).
std::shared_ptr<CGIconSet> GetEditorIcons(int id);

const CG::Color kReadoutColour{0.67f, 0.67f, 0.65f, 1.0f};
const CG::Color kLabelColour{0.23f, 0.25f, 0.26f, 1.0f};
const CG::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const CG::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const CG::Color kTransparent{0.0f, 0.0f, 0.0f, 0.0f};

// A label record over a text style: centred across, at the given vertical alignment.
Text::TextDrawer::Settings MakeLabelSettings(std::shared_ptr<Text::Style> style,
                                             int verticalAlignment);

}  // namespace brakka
