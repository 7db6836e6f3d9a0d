#include "FollowerLook.h"

#include "core/module/ModuleGlobals.h"
#include "gui/graphics/Image.h"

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
      fMasterSettings(Centred(MakeDefaultTextStyle(9, readoutColor))) {}

std::shared_ptr<CGIconSet> FollowerLook::GetIconSet(int id) const {
  std::call_once(fLoaded, [this] {
    struct Spec {
      int id;
      std::string image;
      int columns, frames;  // 0 columns: one picture
    };
    const Spec specs[] = {
        {kBackgroundIcon, "background", 0, 1}, {kLedIcon, fLedImage, 2, 2},
        {kKnobIcon, "knob", 8, 101},           {kSmallKnobIcon, "smallknob", 8, 101},
        {kSwitchIcon, "switch", 4, 4},         {kTextureOverlayIcon, "textureoverlay", 0, 1},
    };
    for (const Spec& spec : specs) {
      std::shared_ptr<CG::Image> image;
      try {
        const WideString path =
            VexaPluginFramework::GetBundleResourcePath(spec.image.c_str(), "png", "Images");
        if (!path.empty()) image = CG::ImageWin::CreateFromFile(path);
      } catch (const std::exception&) {
        image.reset();  // a missing or broken image leaves its set empty
      }
      if (!image) continue;
      if (spec.columns > 0)
        fIcons.AddGrid(spec.id, image, spec.columns, spec.frames);
      else
        fIcons.Add(spec.id, image);
    }
  });
  return fIcons.Get(id);
}

}  // namespace drommel
