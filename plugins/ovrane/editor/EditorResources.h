#pragma once
// What every pane of the Ovrane editor draws with: the 34 bundle images by index, the text
// styles in the colours of the modulators and macros, and the rules that pick an image or a
// style for a modulator, a macro or an assignment button.
#include <cstdint>
#include <functional>
#include <memory>

#include "gui/graphics/CGIconSet.h"
#include "gui/graphics/Image.h"
#include "gui/text/TextDrawer.h"
#include "gui/text/TextStyle.h"

namespace ovrane {

enum ImageIndex : int32_t {
  kBackgroundImage = 0,
  kEnvelopePageImage = 1,
  kLFOPageImage = 2,
  kPatternPageImage = 3,
  kKnobGray = 4,
  kSmallKnobGray = 5,
  kKnobWhite = 6,
  kKnobGreen1 = 7,
  kSmallKnobGreen1 = 8,
  kKnobGreen2 = 9,
  kSmallKnobGreen2 = 10,
  kKnobGreen3 = 11,
  kSmallKnobGreen3 = 12,
  kKnobMagenta1 = 13,
  kSmallKnobMagenta1 = 14,
  kKnobMagenta2 = 15,
  kSmallKnobMagenta2 = 16,
  kKnobYellow = 17,
  kSmallKnobYellow = 18,
  kKnobBlue1 = 19,
  kSmallKnobBlue1 = 20,
  kKnobBlue2 = 21,
  kSmallKnobBlue2 = 22,
  kKnobRingsImage = 23,
  kRoutingAssignmentsImage = 24,
  kAssignButtonsImage = 25,
  kLFOWavesImage = 26,
  kStepsImage = 27,
  kCurrentStepImage = 28,
  kMenuImage = 29,
  kTabsImage = 30,
  kTriggerLedImage = 31,
  kEnv1StageImage = 32,
  kEnv2StageImage = 33,
  kImageCount = 34,
};

// Every knob strip has this many frames; a disabled knob draws at this opacity.
constexpr int kKnobFrames = 61;
constexpr float kKnobDisabledOpacity = 0.75f;
// The modulation and macro amount knobs draw fainter while disabled, so an unassigned amount
// reads as unavailable.
constexpr float kAmountKnobDisabledOpacity = 0.15f;

// The editor's 34 images, loaded together on the first question and kept: published only
// when every one loaded, so a failed load (which throws) is tried again on the next question
// and panes never see a half-filled set.
class BundleImages {
 public:
  // Reads the picture of a name (without extension); throws when it cannot.
  using Loader = std::function<std::shared_ptr<CG::Image>(const char* name)>;
  explicit BundleImages(Loader load) : fLoad(std::move(load)) {}
  // Empty for an index outside 0..33.
  std::shared_ptr<CGIconSet> Get(int32_t index);

 private:
  Loader fLoad;
  std::shared_ptr<const CGIconSetMap> fImages;
};

// The image of an index from the bundle's "Images" folder (one set per library, kept).
std::shared_ptr<CGIconSet> LoadBundleImage(int32_t index);
// The same, but a missing image throws: panes never get an empty image to draw.
std::shared_ptr<CGIconSet> RequireBundleImage(int32_t index);

// A label record over a text style: centred both ways.
Text::TextDrawer::Settings MakeLabelStyle(std::shared_ptr<Text::Style> style);
// The default face at a size in points in a colour.
std::shared_ptr<Text::Style> TextStyle(double size, const CG::Color& colour);
// A label record of the default face at a size in points in a colour.
Text::TextDrawer::Settings LabelStyleIn(double size, const CG::Color& colour);
// Label records of the default face: 12 points grey (labels), 14 points grey (titles).
Text::TextDrawer::Settings LabelStyle();
Text::TextDrawer::Settings SectionTitleStyle();
// A copy of a label record with another horizontal alignment (0 left, 1 right, 2 centred).
Text::TextDrawer::Settings WithAlignment(const Text::TextDrawer::Settings& style,
                                         int justification);

// Modulator 1 to 6 (Envelope 1 .. Pattern) and macro 1 or 2 in their colours at 12 points
// (readouts and labels) and 10 points (menus); any other value grey.
Text::TextDrawer::Settings ModulatorLabelStyle(int32_t modulator);
Text::TextDrawer::Settings ModulatorMenuLabelStyle(int32_t modulator);
Text::TextDrawer::Settings MacroLabelStyle(int32_t macro);
Text::TextDrawer::Settings MacroMenuLabelStyle(int32_t macro);

// The small knob of an amount in the modulator's or macro's colour (grey for none).
int32_t ModulatorKnobImage(int32_t modulator);
int32_t MacroKnobImage(int32_t macro);
// The large knob a main knob shows while assignment button 0 to 7 is dragged over it.
int32_t AssignButtonKnobImage(int32_t button);

}  // namespace ovrane
