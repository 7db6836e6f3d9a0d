#pragma once
// Ovrane's constant data, made when the library loads: the editor's colours (one per
// modulator and macro, grey for neutral texts), the half-transparent line palette of the
// eight assignment connectors, and the range of the two filter cut-offs (base-2 logarithms
// of hertz).
#include <array>
#include <cstdint>

#include "gui/graphics/Color.h"

namespace ovrane {

extern const CG::Color kBlackColor;
extern const CG::Color kEnvelope1Color;
extern const CG::Color kEnvelope1LineColor;
extern const CG::Color kEnvelope2Color;
extern const CG::Color kEnvelope2LineColor;
extern const CG::Color kEnvFollowerColor;
extern const CG::Color kEnvFollowerLineColor;
extern const CG::Color kLFO1Color;
extern const CG::Color kLFO1LineColor;
extern const CG::Color kLFO2Color;
extern const CG::Color kLFO2LineColor;
extern const CG::Color kPatternColor;
extern const CG::Color kPatternLineColor;
extern const CG::Color kMacro1Color;
extern const CG::Color kMacro1LineColor;
extern const CG::Color kMacro2Color;
extern const CG::Color kMacro2LineColor;
extern const CG::Color kEnvelopeTabColor;
extern const CG::Color kLFOTabColor;
extern const CG::Color kMacroTabColor;  // the value of kMacro1Color, kept apart
extern const CG::Color kGrayColor;
extern const CG::Color kRoutingLineColor;

// Entry i: the line drawn from connector i (Envelope 1, Envelope 2, Envelope Follower,
// LFO 1, LFO 2, Pattern, Macro 1, Macro 2).
extern const std::array<CG::Color, 8> kModSourceLineColors;

// Modulator codes 1 to 6 (Envelope 1 .. Pattern) and macro codes 1 and 2 in their colours;
// any other code is grey.
const CG::Color& ModulatorColor(int32_t modulator);
const CG::Color& MacroColor(int32_t macro);

// log2(20000) and log2(330), computed at load.
extern const double kLog2MaxCutOff;
extern const double kLog2MinCutOff;

}  // namespace ovrane
