#include "EditorResources.h"

#include <stdexcept>

#include "OvraneStaticData.h"
#include "core/module/ModuleGlobals.h"
#include "gui/graphics/Image.h"

namespace ovrane {

namespace {

struct ImageSpec {
  const char* name;
  int columns;  // 0: a single picture
  int frames;
};

constexpr ImageSpec kImages[kImageCount] = {
    {"background", 0, 1},
    {"modbackgroundenvelope", 0, 1},
    {"modbackgroundlfo", 0, 1},
    {"modbackgroundpattern", 0, 1},
    {"knobgray", 8, kKnobFrames},
    {"smallknobgray", 8, kKnobFrames},
    {"knobwhite", 8, kKnobFrames},
    {"knobgreen1", 8, kKnobFrames},
    {"smallknobgreen1", 8, kKnobFrames},
    {"knobgreen2", 8, kKnobFrames},
    {"smallknobgreen2", 8, kKnobFrames},
    {"knobgreen3", 8, kKnobFrames},
    {"smallknobgreen3", 8, kKnobFrames},
    {"knobmagenta1", 8, kKnobFrames},
    {"smallknobmagenta1", 8, kKnobFrames},
    {"knobmagenta2", 8, kKnobFrames},
    {"smallknobmagenta2", 8, kKnobFrames},
    {"knobyellow", 8, kKnobFrames},
    {"smallknobyellow", 8, kKnobFrames},
    {"knobblue1", 8, kKnobFrames},
    {"smallknobblue1", 8, kKnobFrames},
    {"knobblue2", 8, kKnobFrames},
    {"smallknobblue2", 8, kKnobFrames},
    {"knobrings", 3, 27},
    {"routingassignments", 4, 28},
    {"assignbtns", 4, 44},
    {"lfowaves", 4, 16},
    {"steps", 2, 2},
    {"currentstep", 0, 1},
    {"menu", 1, 4},
    {"tabs", 2, 6},
    {"triggerled", 2, 2},
    {"env1stage", 0, 1},
    {"env2stage", 0, 1},
};

std::shared_ptr<CG::Image> LoadFromBundle(const char* name) {
  // A missing file throws "OS error" like an unreadable one.
  return CG::ImageWin::CreateFromFile(
      VexaPluginFramework::GetBundleResourcePath(name, "png", "Images"));
}

Text::TextDrawer::Settings Coloured(double size, const CG::Color& colour) {
  return MakeLabelStyle(TextStyle(size, colour));
}

}  // namespace

std::shared_ptr<CGIconSet> BundleImages::Get(int32_t index) {
  if (!fImages) {
    auto map = std::make_shared<CGIconSetMap>();
    for (int32_t i = 0; i < kImageCount; ++i) {
      const ImageSpec& spec = kImages[i];
      std::shared_ptr<CG::Image> image = fLoad(spec.name);
      if (!image) throw std::runtime_error("OS error");
      if (spec.columns == 0)
        map->Add(i, std::move(image));
      else
        map->AddGrid(i, std::move(image), spec.columns, spec.frames);
    }
    fImages = std::move(map);
  }
  return fImages->Get(index);
}

// Only the GUI thread asks.
std::shared_ptr<CGIconSet> LoadBundleImage(int32_t index) {
  static BundleImages images(LoadFromBundle);
  return images.Get(index);
}

std::shared_ptr<CGIconSet> RequireBundleImage(int32_t index) {
  std::shared_ptr<CGIconSet> set = LoadBundleImage(index);
  if (!set) throw std::out_of_range("ovrane::RequireBundleImage: image index");
  return set;
}

Text::TextDrawer::Settings MakeLabelStyle(std::shared_ptr<Text::Style> style) {
  Text::TextDrawer::Settings s;
  s.style = std::move(style);
  s.justification = 2;
  s.verticalAlignment = 1;
  s.metricsMode = 0;
  s.truncationMode = 0;
  s.verticalOffset = 0.0f;
  return s;
}

std::shared_ptr<Text::Style> TextStyle(double size, const CG::Color& colour) {
  return MakeDefaultTextStyle(size, colour);
}

Text::TextDrawer::Settings LabelStyleIn(double size, const CG::Color& colour) {
  return Coloured(size, colour);
}

Text::TextDrawer::Settings LabelStyle() { return Coloured(12, kGrayColor); }
Text::TextDrawer::Settings SectionTitleStyle() { return Coloured(14, kGrayColor); }

Text::TextDrawer::Settings WithAlignment(const Text::TextDrawer::Settings& style,
                                         int justification) {
  Text::TextDrawer::Settings s = style;
  s.justification = justification;
  return s;
}

Text::TextDrawer::Settings ModulatorLabelStyle(int32_t modulator) {
  return Coloured(12, ModulatorColor(modulator));
}
Text::TextDrawer::Settings ModulatorMenuLabelStyle(int32_t modulator) {
  return Coloured(10, ModulatorColor(modulator));
}
Text::TextDrawer::Settings MacroLabelStyle(int32_t macro) {
  return Coloured(12, MacroColor(macro));
}
Text::TextDrawer::Settings MacroMenuLabelStyle(int32_t macro) {
  return Coloured(10, MacroColor(macro));
}

int32_t ModulatorKnobImage(int32_t modulator) {
  switch (modulator) {
    case 1: return kSmallKnobGreen1;
    case 2: return kSmallKnobGreen2;
    case 3: return kSmallKnobGreen3;
    case 4: return kSmallKnobMagenta1;
    case 5: return kSmallKnobMagenta2;
    case 6: return kSmallKnobYellow;
    default: return kSmallKnobGray;
  }
}

int32_t MacroKnobImage(int32_t macro) {
  if (macro == 1) return kSmallKnobBlue1;
  if (macro == 2) return kSmallKnobBlue2;
  return kSmallKnobGray;
}

int32_t AssignButtonKnobImage(int32_t button) {
  if (button < 0 || button > 7) return kKnobGray;
  return kKnobGreen1 + 2 * button;
}

}  // namespace ovrane
