#pragma once
// Ovrane's parameter ids: the stored-settings and automation contract with the host. The
// nine modulation targets have four parameters each, in blocks of nine (modulator, its
// amount, macro, its amount); pan and stereo width have the same four right after them.
#include <cstdint>

namespace ovrane::param {

enum : int32_t {
  kTriggerLevel = 0,
  kSubOctaveGain = 1,
  kGuitarGain = 2,
  kOctaveGain = 3,
  kSquareGain = 4,
  kFilter1CutOff = 5,
  kFilter1Res = 6,
  kFilter2CutOff = 7,
  kFilter2Res = 8,
  kAmp = 9,
  kMasterVolume = 10,
  kEnvelope1Attack = 11,
  kEnvelope2Attack = 12,
  kEnvelope1Decay = 13,
  kEnvelope2Decay = 14,
  kEnvelope1Sustain = 15,
  kEnvelope2Sustain = 16,
  kEnvelope1Release = 17,
  kEnvelope2Release = 18,
  kLFO1Freq = 19,
  kLFO2Freq = 20,
  kLFO1Waveform = 21,
  kLFO2Waveform = 22,
  kMacro1 = 23,
  kMacro2 = 24,
  kEnvFollowSensitivity = 25,
  kNumPatternSteps = 26,
  kPatternSpeed = 27,
  kPatternAttack = 28,
  kPatternRelease = 29,
  kPatternStage1 = 30,  // to kPatternStage1 + 15
  kFirstModulator = 46,
  kFirstModAmount = 55,
  kFirstMacro = 64,
  kFirstMacroAmount = 73,
  kSubOctaveRout = 82,
  kGuitarRout = 83,
  kOctaveRout = 84,
  kSquareRout = 85,
  kFilter1Rout = 86,
  kFilter2Rout = 87,
  kPan = 88,
  kPanMod = 89,
  kPanModAmount = 90,
  kPanMacro = 91,
  kPanMacroAmount = 92,
  kStereoWidth = 93,
  kStereoWidthMod = 94,
  kStereoWidthModAmount = 95,
  kStereoWidthMacro = 96,
  kStereoWidthMacroAmount = 97,
  // Read back from the running kernel by the editor; never listed, never saved.
  kCurrentPatternStep = 99,
  kTriggered = 100,
  kEnvelope1Stage = 101,
  kEnvelope2Stage = 102,
  kEnvelope1Finished = 103,
  kEnvelope2Finished = 104,
  kBypass = 32766,
};

// The ids of one modulatable parameter: itself, its modulator and macro selections and
// their amounts.
struct ModulatedIds {
  int32_t main, modulator, modAmount, macro, macroAmount;
};

// Targets 0 to 8: sub octave, input, octave, square wave, both cut-offs and Q-factors, amp.
constexpr ModulatedIds TargetIds(int32_t target) {
  const int32_t mains[9] = {kSubOctaveGain, kGuitarGain,    kOctaveGain,
                            kSquareGain,    kFilter1CutOff, kFilter1Res,
                            kFilter2CutOff, kFilter2Res,    kAmp};
  return {mains[target], kFirstModulator + target, kFirstModAmount + target, kFirstMacro + target,
          kFirstMacroAmount + target};
}
constexpr ModulatedIds kPanIds{kPan, kPanMod, kPanModAmount, kPanMacro, kPanMacroAmount};
constexpr ModulatedIds kStereoWidthIds{kStereoWidth, kStereoWidthMod, kStereoWidthModAmount,
                                       kStereoWidthMacro, kStereoWidthMacroAmount};

}  // namespace ovrane::param
