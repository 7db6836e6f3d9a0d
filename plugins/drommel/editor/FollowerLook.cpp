#include "FollowerLook.h"

#include "gui/graphics/BundleIcons.h"

namespace drommel {

namespace {

constexpr int kCentred = 2;
constexpr int kMiddle = 1;

Text::TextDrawer::Settings Centred(std::shared_ptr<Text::Style> style) {
  Text::TextDrawer::Settings settings;
  settings.style = std::move(style);
  settings.justification = kCentred;
  settings.verticalAlignment = kMiddle;
  return settings;
}

}  // namespace

FollowerLook::FollowerLook(std::string ledImage, const CG::Color& readoutColor,
                           const Labels& labels)
    : fLedImage(std::move(ledImage)),
      fLabels(labels),
      fLabelSettings(Centred(MakeDefaultTextStyle(11, CG::Color{0.84f, 0.84f, 0.86f, 1.0f}))),
      fReadoutStyle(MakeDefaultTextStyle(11, readoutColor)),
      fFocusedStyle(MakeDefaultTextStyle(11, CG::Color{0.0f, 0.0f, 0.0f, 1.0f})),
      fMasterStyle(MakeDefaultTextStyle(9, readoutColor)) {}

std::shared_ptr<CGIconSet> FollowerLook::GetIconSet(int id) const {
  std::call_once(fLoaded, [this] {
    const BundleIconSpec specs[] = {
        {kBackgroundIcon, "background", 0, 1}, {kLedIcon, fLedImage.c_str(), 2, 2},
        {kKnobIcon, "knob", 8, 101},           {kSmallKnobIcon, "smallknob", 8, 101},
        {kSwitchIcon, "switch", 4, 4},         {kTextureOverlayIcon, "textureoverlay", 0, 1},
    };
    AddBundleIcons(fIcons, specs);
  });
  return fIcons.Get(id);
}

}  // namespace drommel
