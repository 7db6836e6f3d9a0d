#pragma once
// Every text Ovrane shows, as entries of seventeen string tables: each entry's key is its
// English text, and the bundle's "Strings" file may translate it per table. The editor's
// lists of entries (labels by parameter id, non-parameter labels, short value names) are
// built once at library load.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/strings/HelpTag.h"
#include "core/strings/LocalStr.h"

namespace LocalizedStrings {

VEXA_LOCAL_TABLE(kSettingNames, "Setting Names")
namespace kSettingNames {
VEXA_LOCAL_STRING(kSquareGain, "Square Wave Gain")
VEXA_LOCAL_STRING(kOctaveGain, "Octave Gain")
VEXA_LOCAL_STRING(kGuitarGain, "Input Gain")
VEXA_LOCAL_STRING(kSubOctaveGain, "Sub Octave Gain")
VEXA_LOCAL_STRING(kFilter1CutOff, "Filter 1 Cut Off")
VEXA_LOCAL_STRING(kFilter1Res, "Filter 1 Q-factor")
VEXA_LOCAL_STRING(kFilter2CutOff, "Filter 2 Cut Off")
VEXA_LOCAL_STRING(kFilter2Res, "Filter 2 Q-factor")
VEXA_LOCAL_STRING(kAmp, "Amp Gain")
VEXA_LOCAL_STRING(kPan, "Pan")
VEXA_LOCAL_STRING(kStereoWidth, "Stereo Width")
VEXA_LOCAL_STRING(kMasterVolume, "Master Volume")
VEXA_LOCAL_STRING(kMacro1, "Macro 1")
VEXA_LOCAL_STRING(kMacro2, "Macro 2")
VEXA_LOCAL_STRING(kTriggerLevel, "Envelope Trigger Level")
VEXA_LOCAL_STRING(kEnvelope1Attack, "Envelope 1 Attack")
VEXA_LOCAL_STRING(kEnvelope1Decay, "Envelope 1 Decay")
VEXA_LOCAL_STRING(kEnvelope1Sustain, "Envelope 1 Sustain")
VEXA_LOCAL_STRING(kEnvelope1Release, "Envelope 1 Release")
VEXA_LOCAL_STRING(kEnvelope2Attack, "Envelope 2 Attack")
VEXA_LOCAL_STRING(kEnvelope2Decay, "Envelope 2 Decay")
VEXA_LOCAL_STRING(kEnvelope2Sustain, "Envelope 2 Sustain")
VEXA_LOCAL_STRING(kEnvelope2Release, "Envelope 2 Release")
VEXA_LOCAL_STRING(kEnvFollowSensitivity, "Envelope Follower Sensitivity")
VEXA_LOCAL_STRING(kLFO1Freq, "LFO 1 Freq")
VEXA_LOCAL_STRING(kLFO1Waveform, "LFO 1 Waveform")
VEXA_LOCAL_STRING(kLFO2Freq, "LFO 2 Freq")
VEXA_LOCAL_STRING(kLFO2Waveform, "LFO 2 Waveform")
VEXA_LOCAL_STRING(kPatternAttack, "Pattern Attack")
VEXA_LOCAL_STRING(kPatternRelease, "Pattern Release")
VEXA_LOCAL_STRING(kNumPatternSteps, "Number of Pattern Steps")
VEXA_LOCAL_STRING(kPatternSpeed, "Pattern Speed")
VEXA_LOCAL_STRING(kPatternStage1, "Pattern Stage 1")
VEXA_LOCAL_STRING(kPatternStage2, "Pattern Stage 2")
VEXA_LOCAL_STRING(kPatternStage3, "Pattern Stage 3")
VEXA_LOCAL_STRING(kPatternStage4, "Pattern Stage 4")
VEXA_LOCAL_STRING(kPatternStage5, "Pattern Stage 5")
VEXA_LOCAL_STRING(kPatternStage6, "Pattern Stage 6")
VEXA_LOCAL_STRING(kPatternStage7, "Pattern Stage 7")
VEXA_LOCAL_STRING(kPatternStage8, "Pattern Stage 8")
VEXA_LOCAL_STRING(kPatternStage9, "Pattern Stage 9")
VEXA_LOCAL_STRING(kPatternStage10, "Pattern Stage 10")
VEXA_LOCAL_STRING(kPatternStage11, "Pattern Stage 11")
VEXA_LOCAL_STRING(kPatternStage12, "Pattern Stage 12")
VEXA_LOCAL_STRING(kPatternStage13, "Pattern Stage 13")
VEXA_LOCAL_STRING(kPatternStage14, "Pattern Stage 14")
VEXA_LOCAL_STRING(kPatternStage15, "Pattern Stage 15")
VEXA_LOCAL_STRING(kPatternStage16, "Pattern Stage 16")
VEXA_LOCAL_STRING(kSquareMod, "Square Wave Modulator")
VEXA_LOCAL_STRING(kSquareModAmount, "Square Wave Modulator Amount")
VEXA_LOCAL_STRING(kSquareMacro, "Square Wave Macro")
VEXA_LOCAL_STRING(kSquareMacroAmount, "Square Wave Macro Amount")
VEXA_LOCAL_STRING(kOctaveMod, "Octave Modulator")
VEXA_LOCAL_STRING(kOctaveModAmount, "Octave Modulator Amount")
VEXA_LOCAL_STRING(kOctaveMacro, "Octave Macro")
VEXA_LOCAL_STRING(kOctaveMacroAmount, "Octave Macro Amount")
VEXA_LOCAL_STRING(kGuitarMod, "Input Modulator")
VEXA_LOCAL_STRING(kGuitarModAmount, "Input Modulator Amount")
VEXA_LOCAL_STRING(kGuitarMacro, "Input Macro")
VEXA_LOCAL_STRING(kGuitarMacroAmount, "Input Macro Amount")
VEXA_LOCAL_STRING(kSubOctaveMod, "Sub Octave Modulator")
VEXA_LOCAL_STRING(kSubOctaveModAmount, "Sub Octave Modulator Amount")
VEXA_LOCAL_STRING(kSubOctaveMacro, "Sub Octave Macro")
VEXA_LOCAL_STRING(kSubOctaveMacroAmount, "Sub Octave Macro Amount")
VEXA_LOCAL_STRING(kFilter1CutOffMod, "Filter 1 Cut Off Modulator")
VEXA_LOCAL_STRING(kFilter1CutOffModAmount, "Filter 1 Cut Off Modulator Amount")
VEXA_LOCAL_STRING(kFilter1CutOffMacro, "Filter 1 Cut Off Macro")
VEXA_LOCAL_STRING(kFilter1CutOffMacroAmount, "Filter 1 Cut Off Macro Amount")
VEXA_LOCAL_STRING(kFilter1ResMod, "Filter 1 Q-factor Modulator")
VEXA_LOCAL_STRING(kFilter1ResModAmount, "Filter 1 Q-factor Modulator Amount")
VEXA_LOCAL_STRING(kFilter1ResMacro, "Filter 1 Q-factor Macro")
VEXA_LOCAL_STRING(kFilter1ResMacroAmount, "Filter 1 Q-factor Macro Amount")
VEXA_LOCAL_STRING(kFilter2CutOffMod, "Filter 2 Cut Off Modulator")
VEXA_LOCAL_STRING(kFilter2CutOffModAmount, "Filter 2 Cut Off Modulator Amount")
VEXA_LOCAL_STRING(kFilter2CutOffMacro, "Filter 2 Cut Off Macro")
VEXA_LOCAL_STRING(kFilter2CutOffMacroAmount, "Filter 2 Cut Off Macro Amount")
VEXA_LOCAL_STRING(kFilter2ResMod, "Filter 2 Q-factor Modulator")
VEXA_LOCAL_STRING(kFilter2ResModAmount, "Filter 2 Q-factor Modulator Amount")
VEXA_LOCAL_STRING(kFilter2ResMacro, "Filter 2 Q-factor Macro")
VEXA_LOCAL_STRING(kFilter2ResMacroAmount, "Filter 2 Q-factor Macro Amount")
VEXA_LOCAL_STRING(kAmpMod, "Amp Modulator")
VEXA_LOCAL_STRING(kAmpModAmount, "Amp Modulator Amount")
VEXA_LOCAL_STRING(kAmpMacro, "Amp Macro")
VEXA_LOCAL_STRING(kAmpMacroAmount, "Amp Macro Amount")
VEXA_LOCAL_STRING(kPanMod, "Pan Modulator")
VEXA_LOCAL_STRING(kPanModAmount, "Pan Modulator Amount")
VEXA_LOCAL_STRING(kPanMacro, "Pan Macro")
VEXA_LOCAL_STRING(kPanMacroAmount, "Pan Macro Amount")
VEXA_LOCAL_STRING(kStereoWidthMod, "Stereo Width Modulator")
VEXA_LOCAL_STRING(kStereoWidthModAmount, "Stereo Width Modulator Amount")
VEXA_LOCAL_STRING(kStereoWidthMacro, "Stereo Width Macro")
VEXA_LOCAL_STRING(kStereoWidthMacroAmount, "Stereo Width Macro Amount")
VEXA_LOCAL_STRING(kSquareRout, "Square Wave Routing")
VEXA_LOCAL_STRING(kOctaveRout, "Octave Routing")
VEXA_LOCAL_STRING(kGuitarRout, "Input Routing")
VEXA_LOCAL_STRING(kSubOctaveRout, "Sub Octave Routing")
VEXA_LOCAL_STRING(kFilter1Rout, "Filter 1 Routing")
VEXA_LOCAL_STRING(kFilter2Rout, "Filter 2 Routing")
VEXA_LOCAL_STRING(kBypass, "Bypass")
}  // namespace kSettingNames

VEXA_LOCAL_TABLE(kLabels, "Labels")
namespace kLabels {
VEXA_LOCAL_STRING(kTriggerLevel, "Envelope Trigger Level")
VEXA_LOCAL_STRING(kSubOctaveGain, "Gain")
VEXA_LOCAL_STRING(kGuitarGain, "Gain")
VEXA_LOCAL_STRING(kOctaveGain, "Gain")
VEXA_LOCAL_STRING(kSquareGain, "Gain")
VEXA_LOCAL_STRING(kFilter1CutOff, "Cut Off")
VEXA_LOCAL_STRING(kFilter1Res, "Q")
VEXA_LOCAL_STRING(kFilter2CutOff, "Cut Off")
VEXA_LOCAL_STRING(kFilter2Res, "Q")
VEXA_LOCAL_STRING(kAmp, "Gain")
VEXA_LOCAL_STRING(kMasterVolume, "Master Volume")
VEXA_LOCAL_STRING(kEnvelope1Attack, "Envelope 1 Attack")
VEXA_LOCAL_STRING(kEnvelope2Attack, "Envelope 2 Attack")
VEXA_LOCAL_STRING(kEnvelope1Decay, "Envelope 1 Decay")
VEXA_LOCAL_STRING(kEnvelope2Decay, "Envelope 2 Decay")
VEXA_LOCAL_STRING(kEnvelope1Sustain, "Envelope 1 Sustain")
VEXA_LOCAL_STRING(kEnvelope2Sustain, "Envelope 2 Sustain")
VEXA_LOCAL_STRING(kEnvelope1Release, "Envelope 1 Release")
VEXA_LOCAL_STRING(kEnvelope2Release, "Envelope 2 Release")
VEXA_LOCAL_STRING(kLFO1Freq, "LFO Speed")
VEXA_LOCAL_STRING(kLFO2Freq, "LFO Speed")
VEXA_LOCAL_STRING(kLFO1Waveform, "LFO1 Waveform")
VEXA_LOCAL_STRING(kLFO2Waveform, "LFO2 Waveform")
VEXA_LOCAL_STRING(kMacro1, "Macro 1")
VEXA_LOCAL_STRING(kMacro2, "Macro 2")
VEXA_LOCAL_STRING(kEnvFollowSensitivity, "Envelope Follower Sensitivity")
VEXA_LOCAL_STRING(kNumPatternSteps, "Number of Steps")
VEXA_LOCAL_STRING(kPatternSpeed, "Pattern Speed")
VEXA_LOCAL_STRING(kPatternAttack, "Pattern Attack")
VEXA_LOCAL_STRING(kPatternRelease, "Pattern Release")
VEXA_LOCAL_STRING(kPatternStage1, "1")
VEXA_LOCAL_STRING(kPatternStage2, "2")
VEXA_LOCAL_STRING(kPatternStage3, "3")
VEXA_LOCAL_STRING(kPatternStage4, "4")
VEXA_LOCAL_STRING(kPatternStage5, "5")
VEXA_LOCAL_STRING(kPatternStage6, "6")
VEXA_LOCAL_STRING(kPatternStage7, "7")
VEXA_LOCAL_STRING(kPatternStage8, "8")
VEXA_LOCAL_STRING(kPatternStage9, "9")
VEXA_LOCAL_STRING(kPatternStage10, "10")
VEXA_LOCAL_STRING(kPatternStage11, "11")
VEXA_LOCAL_STRING(kPatternStage12, "12")
VEXA_LOCAL_STRING(kPatternStage13, "13")
VEXA_LOCAL_STRING(kPatternStage14, "14")
VEXA_LOCAL_STRING(kPatternStage15, "15")
VEXA_LOCAL_STRING(kPatternStage16, "16")
VEXA_LOCAL_STRING(kSubOctaveMod, "Sub Oct Mod")
VEXA_LOCAL_STRING(kGuitarMod, "Guitar Mod")
VEXA_LOCAL_STRING(kOctaveMod, "Oct Mod")
VEXA_LOCAL_STRING(kSquareMod, "Square Wave Mod")
VEXA_LOCAL_STRING(kFilter1CutOffMod, "F1 CutOff Mod")
VEXA_LOCAL_STRING(kFilter1ResMod, "F1 Res Mod")
VEXA_LOCAL_STRING(kFilter2CutOffMod, "F2 CutOff Mod")
VEXA_LOCAL_STRING(kFilter2ResMod, "F2 Res Mod")
VEXA_LOCAL_STRING(kAmpMod, "Amp Mod")
VEXA_LOCAL_STRING(kSubOctaveModAmount, "Sub Oct Mod Amt")
VEXA_LOCAL_STRING(kGuitarModAmount, "Guitar Mod Amt")
VEXA_LOCAL_STRING(kOctaveModAmount, "Oct Mod Amt")
VEXA_LOCAL_STRING(kSquareModAmount, "Square Wave Mod Amt")
VEXA_LOCAL_STRING(kFilter1CutOffModAmount, "F1 CutOff Mod Amt")
VEXA_LOCAL_STRING(kFilter1ResModAmount, "F1 Res Mod Amt")
VEXA_LOCAL_STRING(kFilter2CutOffModAmount, "F2 CutOff Mod Amt")
VEXA_LOCAL_STRING(kFilter2ResModAmount, "F2 Res Mod Amt")
VEXA_LOCAL_STRING(kAmpModAmount, "Amp Mod Amt")
VEXA_LOCAL_STRING(kSubOctaveMacro, "Sub Octave Macro")
VEXA_LOCAL_STRING(kGuitarMacro, "Guitar Macro")
VEXA_LOCAL_STRING(kOctaveMacro, "Octave Macro")
VEXA_LOCAL_STRING(kSquareMacro, "Square Wave Macro")
VEXA_LOCAL_STRING(kFilter1CutOffMacro, "F1 CutOff Macro")
VEXA_LOCAL_STRING(kFilter1ResMacro, "F1 Res Macro")
VEXA_LOCAL_STRING(kFilter2CutOffMacro, "F2 CutOff Macro")
VEXA_LOCAL_STRING(kFilter2ResMacro, "F2 Res Macro")
VEXA_LOCAL_STRING(kAmpMacro, "Amp Macro")
VEXA_LOCAL_STRING(kSubOctaveMacroAmount, "Sub Oct Macro Amt")
VEXA_LOCAL_STRING(kGuitarMacroAmount, "Guitar Macro Amt")
VEXA_LOCAL_STRING(kOctaveMacroAmount, "Oct Macro Amt")
VEXA_LOCAL_STRING(kSquareMacroAmount, "Square Wave Macro Amt")
VEXA_LOCAL_STRING(kFilter1CutOffMacroAmount, "F1 CutOff Macro Amt")
VEXA_LOCAL_STRING(kFilter1ResMacroAmount, "F1 Res Macro Amt")
VEXA_LOCAL_STRING(kFilter2CutOffMacroAmount, "F2 CutOff Macro Amt")
VEXA_LOCAL_STRING(kFilter2ResMacroAmount, "F2 Res Macro Amt")
VEXA_LOCAL_STRING(kAmpMacroAmount, "Amp Macro Amt")
VEXA_LOCAL_STRING(kSubOctaveRout, "Sub Oct Rout")
VEXA_LOCAL_STRING(kGuitarRout, "Guitar Rout")
VEXA_LOCAL_STRING(kOctaveRout, "Oct Rout")
VEXA_LOCAL_STRING(kSquareRout, "Square Wave Rout")
VEXA_LOCAL_STRING(kFilter1Rout, "F1 Rout")
VEXA_LOCAL_STRING(kFilter2Rout, "F2 Rout")
VEXA_LOCAL_STRING(kPan, "Pan")
VEXA_LOCAL_STRING(kPanMod, "Pan Mod")
VEXA_LOCAL_STRING(kPanModAmount, "Pan Mod Amt")
VEXA_LOCAL_STRING(kPanMacro, "Pan Macro")
VEXA_LOCAL_STRING(kPanMacroAmount, "Pan Macro Amt")
VEXA_LOCAL_STRING(kStereoWidth, "Stereo Width")
VEXA_LOCAL_STRING(kStereoWidthMod, "S Width Mod")
VEXA_LOCAL_STRING(kStereoWidthModAmount, "S Width Mod Amt")
VEXA_LOCAL_STRING(kStereoWidthMacro, "S Width Macro")
VEXA_LOCAL_STRING(kStereoWidthMacroAmount, "S Width Macro Amt")
}  // namespace kLabels

VEXA_LOCAL_TABLE(kNonParamLabels, "Non Param Labels")
namespace kNonParamLabels {
VEXA_LOCAL_STRING(kEnvTab, "ENVELOPES")
VEXA_LOCAL_STRING(kLFOTab, "LFOS")
VEXA_LOCAL_STRING(kPatternTab, "PATTERN")
VEXA_LOCAL_STRING(kMacroTab, "MACROS")
VEXA_LOCAL_STRING(kEnv1Label, "ENV 1")
VEXA_LOCAL_STRING(kEnv2Label, "ENV 2")
VEXA_LOCAL_STRING(kEnvFollowLabel, "ENV FOLLOWER")
VEXA_LOCAL_STRING(kLFO1Label, "LFO 1")
VEXA_LOCAL_STRING(kLFO2Label, "LFO 2")
VEXA_LOCAL_STRING(kMacro1Label, "MACRO 1")
VEXA_LOCAL_STRING(kMacro2Label, "MACRO 2")
VEXA_LOCAL_STRING(kSubOctLabel, "SUB OCTAVE")
VEXA_LOCAL_STRING(kGuitarLabel, "INPUT")
VEXA_LOCAL_STRING(kOctLabel, "OCTAVE")
VEXA_LOCAL_STRING(kSquareLabel, "SQUARE WAVE")
VEXA_LOCAL_STRING(kFilter1Label, "FILTER 1")
VEXA_LOCAL_STRING(kFilter2Label, "FILTER 2")
VEXA_LOCAL_STRING(kAmpLabel, "AMP")
VEXA_LOCAL_STRING(kOutLabel, "OUT")
VEXA_LOCAL_STRING(kTriggerLabel, "Trigger")
VEXA_LOCAL_STRING(kAttackLabel, "A")
VEXA_LOCAL_STRING(kDecayLabel, "D")
VEXA_LOCAL_STRING(kSustainLabel, "S")
VEXA_LOCAL_STRING(kReleaseLabel, "R")
VEXA_LOCAL_STRING(kSensitivityLabel, "Sensitivity")
VEXA_LOCAL_STRING(kMasterVolumeLabel, "Master")
VEXA_LOCAL_STRING(kColon, ":")
VEXA_LOCAL_STRING(kModReadoutLabel, "Mod:")
VEXA_LOCAL_STRING(kMacroReadoutLabel, "Macro:")
VEXA_LOCAL_STRING(kSourcePaneInstructionsReadout,
                  "Drag to create a routing. Click to cancel an existing routing.")
VEXA_LOCAL_STRING(
    kModButtonInstructionsReadout,
    "Drag to assign modulator. To cancel, click on the modulator name in the routing window.")
VEXA_LOCAL_STRING(kMacroButtonInstructionsReadout,
                  "Drag to assign macro. To cancel, click on the macro name in the routing window.")
}  // namespace kNonParamLabels

VEXA_LOCAL_TABLE(kMetricDivisions, "Metric Divisions")
namespace kMetricDivisions {
VEXA_LOCAL_STRING(k64th, "64th Note")
VEXA_LOCAL_STRING(k32nd, "32nd Note")
VEXA_LOCAL_STRING(k16th, "16th Note")
VEXA_LOCAL_STRING(k8th, "8th Note")
VEXA_LOCAL_STRING(kQuarter, "Quarter Note")
VEXA_LOCAL_STRING(kHalf, "Half Note")
VEXA_LOCAL_STRING(kWhole, "Whole Note")
VEXA_LOCAL_STRING(k1Bar, "1 Bar")
VEXA_LOCAL_STRING(k2Bars, "2 Bars")
VEXA_LOCAL_STRING(k4Bars, "4 Bars")
VEXA_LOCAL_STRING(k32ndTriplet, "32nd Triplet")
VEXA_LOCAL_STRING(k16thTriplet, "16th Triplet")
VEXA_LOCAL_STRING(k8thTriplet, "8th Triplet")
VEXA_LOCAL_STRING(kQuarterTriplet, "Quarter Triplet")
VEXA_LOCAL_STRING(kHalfTriplet, "Half Triplet")
VEXA_LOCAL_STRING(kWholeTriplet, "Whole Triplet")
VEXA_LOCAL_STRING(kDoubleWholeTriplet, "Double Whole Triplet")
VEXA_LOCAL_STRING(kDotted64th, "Dotted 64th Note")
VEXA_LOCAL_STRING(kDotted32nd, "Dotted 32nd Note")
VEXA_LOCAL_STRING(kDotted16th, "Dotted 16th Note")
VEXA_LOCAL_STRING(kDotted8th, "Dotted 8th Note")
VEXA_LOCAL_STRING(kDottedQuarter, "Dotted Quarter Note")
VEXA_LOCAL_STRING(kDottedHalf, "Dotted Half Note")
VEXA_LOCAL_STRING(kDottedWhole, "Dotted Whole Note")
}  // namespace kMetricDivisions

VEXA_LOCAL_TABLE(kMetricValues, "Metric Values")
namespace kMetricValues {
VEXA_LOCAL_STRING(k64th, "64th Note")
VEXA_LOCAL_STRING(k32nd, "32nd Note")
VEXA_LOCAL_STRING(k16th, "16th Note")
VEXA_LOCAL_STRING(k8th, "8th Note")
VEXA_LOCAL_STRING(kQuarter, "Quarter Note")
VEXA_LOCAL_STRING(kHalf, "Half Note")
VEXA_LOCAL_STRING(kWhole, "Whole Note")
VEXA_LOCAL_STRING(k1Bar, "1 Bar")
VEXA_LOCAL_STRING(k2Bars, "2 Bars")
VEXA_LOCAL_STRING(k4Bars, "4 Bars")
VEXA_LOCAL_STRING(k32ndTriplet, "32nd Triplet")
VEXA_LOCAL_STRING(k16thTriplet, "16th Triplet")
VEXA_LOCAL_STRING(k8thTriplet, "8th Triplet")
VEXA_LOCAL_STRING(kQuarterTriplet, "Quarter Triplet")
VEXA_LOCAL_STRING(kHalfTriplet, "Half Triplet")
VEXA_LOCAL_STRING(kWholeTriplet, "Whole Triplet")
VEXA_LOCAL_STRING(kDoubleWholeTriplet, "Double Whole Triplet")
VEXA_LOCAL_STRING(kDotted64th, "Dotted 64th Note")
VEXA_LOCAL_STRING(kDotted32nd, "Dotted 32nd Note")
VEXA_LOCAL_STRING(kDotted16th, "Dotted 16th Note")
VEXA_LOCAL_STRING(kDotted8th, "Dotted 8th Note")
VEXA_LOCAL_STRING(kDottedQuarter, "Dotted Quarter Note")
VEXA_LOCAL_STRING(kDottedHalf, "Dotted Half Note")
VEXA_LOCAL_STRING(kDottedWhole, "Dotted Whole Note")
}  // namespace kMetricValues

VEXA_LOCAL_TABLE(kNumberOfSteps, "Number of Steps in Pattern Gate")
namespace kNumberOfSteps {
VEXA_LOCAL_STRING(k1, "1 Step")
VEXA_LOCAL_STRING(k2, "2 Steps")
VEXA_LOCAL_STRING(k3, "3 Steps")
VEXA_LOCAL_STRING(k4, "4 Steps")
VEXA_LOCAL_STRING(k5, "5 Steps")
VEXA_LOCAL_STRING(k6, "6 Steps")
VEXA_LOCAL_STRING(k7, "7 Steps")
VEXA_LOCAL_STRING(k8, "8 Steps")
VEXA_LOCAL_STRING(k9, "9 Steps")
VEXA_LOCAL_STRING(k10, "10 Steps")
VEXA_LOCAL_STRING(k11, "11 Steps")
VEXA_LOCAL_STRING(k12, "12 Steps")
VEXA_LOCAL_STRING(k13, "13 Steps")
VEXA_LOCAL_STRING(k14, "14 Steps")
VEXA_LOCAL_STRING(k15, "15 Steps")
VEXA_LOCAL_STRING(k16, "16 Steps")
}  // namespace kNumberOfSteps

VEXA_LOCAL_TABLE(kNumStepsValues, "Step Values")
namespace kNumStepsValues {
VEXA_LOCAL_STRING(k1, "1")
VEXA_LOCAL_STRING(k2, "2")
VEXA_LOCAL_STRING(k3, "3")
VEXA_LOCAL_STRING(k4, "4")
VEXA_LOCAL_STRING(k5, "5")
VEXA_LOCAL_STRING(k6, "6")
VEXA_LOCAL_STRING(k7, "7")
VEXA_LOCAL_STRING(k8, "8")
VEXA_LOCAL_STRING(k9, "9")
VEXA_LOCAL_STRING(k10, "10")
VEXA_LOCAL_STRING(k11, "11")
VEXA_LOCAL_STRING(k12, "12")
VEXA_LOCAL_STRING(k13, "13")
VEXA_LOCAL_STRING(k14, "14")
VEXA_LOCAL_STRING(k15, "15")
VEXA_LOCAL_STRING(k16, "16")
}  // namespace kNumStepsValues

VEXA_LOCAL_TABLE(kModulators, "Modulators")
namespace kModulators {
VEXA_LOCAL_STRING(kNoModulator, "No Modulator")
VEXA_LOCAL_STRING(kEnvelope1, "Envelope 1")
VEXA_LOCAL_STRING(kEnvelope2, "Envelope 2")
VEXA_LOCAL_STRING(kEnvelopeFollower, "Envelope Follower")
VEXA_LOCAL_STRING(kLFO1, "LFO 1")
VEXA_LOCAL_STRING(kLFO2, "LFO 2")
VEXA_LOCAL_STRING(kPattern, "Pattern Sequencer")
}  // namespace kModulators

VEXA_LOCAL_TABLE(kModulatorValues, "Modulator Labels")
namespace kModulatorValues {
VEXA_LOCAL_STRING(kNoModulator, "-")
VEXA_LOCAL_STRING(kEnv1, "Env 1")
VEXA_LOCAL_STRING(kEnv2, "Env 2")
VEXA_LOCAL_STRING(kEnvFollower, "Env Follower")
VEXA_LOCAL_STRING(kLFO1, "LFO 1")
VEXA_LOCAL_STRING(kLFO2, "LFO 2")
VEXA_LOCAL_STRING(kPattern, "Pattern")
}  // namespace kModulatorValues

VEXA_LOCAL_TABLE(kRoutings, "Routings")
namespace kRoutings {
VEXA_LOCAL_STRING(kNoRouting, "No Routing")
VEXA_LOCAL_STRING(kInto_Filter1, "Into Filter 1")
VEXA_LOCAL_STRING(kInto_Filter2, "Into Filter 2")
VEXA_LOCAL_STRING(kInto_Amp, "Into Amp")
VEXA_LOCAL_STRING(kTo_Output, "To Output")
}  // namespace kRoutings

VEXA_LOCAL_TABLE(kLFOWaveforms, "LFO Waveforms")
namespace kLFOWaveforms {
VEXA_LOCAL_STRING(kSine, "Sine Wave")
VEXA_LOCAL_STRING(kRectangle, "Rectangle Wave")
VEXA_LOCAL_STRING(kTriangle, "Triangle Wave")
VEXA_LOCAL_STRING(kSaw, "Saw Wave")
}  // namespace kLFOWaveforms

VEXA_LOCAL_TABLE(kMacros, "Macros")
namespace kMacros {
VEXA_LOCAL_STRING(kNoMacro, "No Macro")
VEXA_LOCAL_STRING(kMacro1, "Macro 1")
VEXA_LOCAL_STRING(kMacro2, "Macro 2")
}  // namespace kMacros

VEXA_LOCAL_TABLE(kMacrosValues, "Macro Labels")
namespace kMacrosValues {
VEXA_LOCAL_STRING(kNoMacro, "-")
VEXA_LOCAL_STRING(kMacro1, "Macro 1")
VEXA_LOCAL_STRING(kMacro2, "Macro 2")
}  // namespace kMacrosValues

VEXA_LOCAL_TABLE(kPatternStages, "Pattern Stages")
namespace kPatternStages {
VEXA_LOCAL_STRING(kOff, "Stage Off")
VEXA_LOCAL_STRING(kOn, "Stage On")
}  // namespace kPatternStages

VEXA_LOCAL_TABLE(kBypassValues, "Bypass Values")
namespace kBypassValues {
VEXA_LOCAL_STRING(kEnabled, "Enabled")
VEXA_LOCAL_STRING(kBypassed, "Bypassed")
}  // namespace kBypassValues

VEXA_LOCAL_TABLE(kHelpTags, "Help Tags")
namespace kHelpTags {
VEXA_HELP_TAG(kEnvTab, "Envelopes for Modulating Core Parameters")
VEXA_HELP_TAG(kLFOTab, "Low Frequency Oscillators for Modulating Core Parameters")
VEXA_HELP_TAG(kPatternTab, "Pattern Sequence for Modulating Core Parameters")
VEXA_HELP_TAG(kLFOsine, "LFO Sine Wave")
VEXA_HELP_TAG(kLFOsquare, "LFO Square Wave")
VEXA_HELP_TAG(kLFOtriangle, "LFO Triangle Wave")
VEXA_HELP_TAG(kLFOsaw, "LFO Saw Wave")
}  // namespace kHelpTags

VEXA_LOCAL_TABLE(kPluginName, "Plugin Name")
namespace kPluginName {
VEXA_LOCAL_STRING(kPluginName, "Ovrane")
}  // namespace kPluginName
}  // namespace LocalizedStrings

namespace ovrane {

using LocalizedStrings::LocalStr;

// One parameter's editor label.
struct LabelEntry {
  int32_t id;
  const LocalStr* label;
};

// The kLabels entry of each parameter id 0 to 97, in id order.
extern const std::array<LabelEntry, 98> kLabelTable;
// The "Non Param Labels" entries in table order (index = row).
extern const std::array<const LocalStr*, 32> kNonParamLabelList;
// Short value names by value, for the editor's menus.
extern const std::array<const LocalStr*, 24> kMetricValueList;
extern const std::array<const LocalStr*, 16> kNumStepsValueList;
extern const std::array<const LocalStr*, 7> kModulatorValueList;
extern const std::array<const LocalStr*, 3> kMacrosValueList;

// The kLabels entry of a parameter id 0 to 97; throws std::out_of_range for other ids.
const LocalStr& GetParamLabel(int32_t id);

// Indices into kNonParamLabelList.
enum NonParamLabel : int32_t {
  kEnvTabLabel = 0,
  kLFOTabLabel = 1,
  kPatternTabLabel = 2,
  kMacroTabLabel = 3,
  kEnv1Label = 4,
  kEnv2Label = 5,
  kEnvFollowLabel = 6,
  kLFO1Label = 7,
  kLFO2Label = 8,
  kMacro1Label = 9,
  kMacro2Label = 10,
  kSubOctLabel = 11,
  kGuitarLabel = 12,
  kOctLabel = 13,
  kSquareLabel = 14,
  kFilter1Label = 15,
  kFilter2Label = 16,
  kAmpLabel = 17,
  kOutLabel = 18,
  kTriggerLabel = 19,
  kAttackLabel = 20,
  kDecayLabel = 21,
  kSustainLabel = 22,
  kReleaseLabel = 23,
  kSensitivityLabel = 24,
  kMasterVolumeLabel = 25,
  kColon = 26,
  kModReadoutLabel = 27,
  kMacroReadoutLabel = 28,
  kSourcePaneInstructionsReadout = 29,
  kModButtonInstructionsReadout = 30,
  kMacroButtonInstructionsReadout = 31,
};
const LocalStr& GetNonParamLabel(int32_t index);

// The entries of one plain-string table in table order (help tags are not plain strings).
struct StringTableListing {
  const char* name;
  std::vector<const LocalStr*> entries;
};
// The sixteen plain-string tables, for the bundle's "Strings" file and its checks.
const std::vector<StringTableListing>& GetStringTables();
// The seven help tags of "Help Tags".
const std::vector<const LocalizedStrings::HelpTag*>& GetHelpTags();

// A vector of string entries in argument order (the value lists of enumerated parameters).
template <class... Strings>
std::vector<const LocalStr*> MakeLocalStrVector(const Strings&... strings) {
  std::vector<const LocalStr*> list;
  list.reserve(sizeof...(Strings));
  (list.push_back(&strings), ...);
  return list;
}

}  // namespace ovrane
