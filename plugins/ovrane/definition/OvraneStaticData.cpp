#include "OvraneStaticData.h"

#include <cmath>

namespace ovrane {

// The line colours come first: the palette copies them.
const CG::Color kBlackColor = MakeColor(0, 0, 0, 1);
const CG::Color kEnvelope1Color = MakeColor(0.208f, 0.929f, 0.208f, 1);
const CG::Color kEnvelope1LineColor = MakeColor(0.208f, 0.929f, 0.208f, 0.5f);
const CG::Color kEnvelope2Color = MakeColor(0.086f, 0.702f, 0.086f, 1);
const CG::Color kEnvelope2LineColor = MakeColor(0.086f, 0.702f, 0.086f, 0.5f);
const CG::Color kEnvFollowerColor = MakeColor(0.051f, 0.459f, 0.051f, 1);
const CG::Color kEnvFollowerLineColor = MakeColor(0.051f, 0.459f, 0.051f, 0.5f);
const CG::Color kLFO1Color = MakeColor(0.871f, 0.494f, 0.949f, 1);
const CG::Color kLFO1LineColor = MakeColor(0.871f, 0.494f, 0.949f, 0.5f);
const CG::Color kLFO2Color = MakeColor(0.741f, 0.349f, 0.824f, 1);
const CG::Color kLFO2LineColor = MakeColor(0.741f, 0.349f, 0.824f, 0.5f);
const CG::Color kPatternColor = MakeColor(0.953f, 1, 0.443f, 1);
const CG::Color kPatternLineColor = MakeColor(0.953f, 1, 0.443f, 0.5f);
const CG::Color kMacro1Color = MakeColor(0.361f, 0.788f, 1, 1);
const CG::Color kMacro1LineColor = MakeColor(0.361f, 0.788f, 1, 0.5f);
const CG::Color kMacro2Color = MakeColor(0, 0.565f, 1, 1);
const CG::Color kMacro2LineColor = MakeColor(0, 0.565f, 1, 0.5f);
const CG::Color kEnvelopeTabColor = MakeColor(0.443f, 1, 0.443f, 1);
const CG::Color kLFOTabColor = MakeColor(0.922f, 0.549f, 1, 1);
const CG::Color kMacroTabColor = MakeColor(0.361f, 0.788f, 1, 1);
const CG::Color kGrayColor = MakeColor(0.592f, 0.592f, 0.592f, 1);
const CG::Color kRoutingLineColor = MakeColor(1, 0.251f, 0.251f, 0.5f);

const std::array<CG::Color, 8> kModSourceLineColors = {
    kEnvelope1LineColor, kEnvelope2LineColor, kEnvFollowerLineColor, kLFO1LineColor,
    kLFO2LineColor,      kPatternLineColor,   kMacro1LineColor,      kMacro2LineColor};

const CG::Color& ModulatorColor(int32_t modulator) {
  switch (modulator) {
    case 1: return kEnvelope1Color;
    case 2: return kEnvelope2Color;
    case 3: return kEnvFollowerColor;
    case 4: return kLFO1Color;
    case 5: return kLFO2Color;
    case 6: return kPatternColor;
    default: return kGrayColor;
  }
}

const CG::Color& MacroColor(int32_t macro) {
  if (macro == 1) return kMacro1Color;
  if (macro == 2) return kMacro2Color;
  return kGrayColor;
}

const double kLog2MaxCutOff = std::log2(20000.0);
const double kLog2MinCutOff = std::log2(330.0);

}  // namespace ovrane
