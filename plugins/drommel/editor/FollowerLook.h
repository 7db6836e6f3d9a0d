#pragma once
// What tells one follower's editor from another's: the trigger LED's image, the readouts'
// colour and the knob labels; and what they share: the bundle's images, cut into icon sets, and
// the text styles. A product keeps one look for the process; its icon sets are loaded on first
// use, its styles when it is made.
#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "FollowerDefinition.h"
#include "gui/graphics/CGIconSet.h"
#include "gui/graphics/Color.h"
#include "gui/text/TextDrawer.h"
#include "gui/text/TextStyle.h"

namespace drommel {

enum FollowerIcon : int {
  kBackgroundIcon = 0,      // "background", one image
  kLedIcon = 1,             // the product's LED: off and lit
  kKnobIcon = 2,            // "knob", 101 frames
  kSmallKnobIcon = 3,       // "smallknob", 101 frames
  kSwitchIcon = 4,          // "switch": enabled, bypassed, and both pressed
  kTextureOverlayIcon = 5,  // "textureoverlay", one image over the whole panel
};

class FollowerLook {
 public:
  using Labels = std::array<const LocalizedStrings::LocalStr*, kSettingCount>;

  FollowerLook(std::string ledImage, const CG::Color& readoutColor, const Labels& labels);

  // Empty for an unknown id or an image the bundle lacks.
  std::shared_ptr<CGIconSet> GetIconSet(int id) const;
  const LocalizedStrings::LocalStr& Label(int32_t id) const { return *fLabels[size_t(id)]; }

  // Size 11, light grey, centred.
  const Text::TextDrawer::Settings& LabelSettings() const { return fLabelSettings; }
  // The editable readouts: size 11 in the product's colour, black while typed into.
  const std::shared_ptr<Text::Style>& ReadoutStyle() const { return fReadoutStyle; }
  const std::shared_ptr<Text::Style>& FocusedReadoutStyle() const { return fFocusedStyle; }
  // The master volume's readout: size 9 in the product's colour.
  const std::shared_ptr<Text::Style>& MasterReadoutStyle() const { return fMasterStyle; }
  const std::string& LedImage() const { return fLedImage; }

 private:
  std::string fLedImage;
  Labels fLabels;
  Text::TextDrawer::Settings fLabelSettings;
  std::shared_ptr<Text::Style> fReadoutStyle;
  std::shared_ptr<Text::Style> fFocusedStyle;
  std::shared_ptr<Text::Style> fMasterStyle;
  mutable std::once_flag fLoaded;
  mutable CGIconSetMap fIcons;
};

}  // namespace drommel
