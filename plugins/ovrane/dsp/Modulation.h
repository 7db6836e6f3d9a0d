#pragma once
// The two rules every continuous destination of the voice follows: once per slice a macro
// shifts the parameter's ramp by macro × amount × range (the ramp bank), and per frame a
// modulator moves the value by an amount limited so that it stays in range. And the stages
// built on them: source gains, the amplifier, the filters' control rows, pan, width, routing.
#include <cstdint>

#include "RampPair.h"

namespace ovrane {

// Modulator numbers: 0 none, 1 Envelope 1, 2 Envelope 2, 3 envelope follower, 4 LFO 1,
// 5 LFO 2, 6 pattern.
enum Modulator : int32_t { kNoModulator = 0, kLfo1 = 4, kLfo2 = 5 };

// Routing numbers: 1 Filter 1, 2 Filter 2, 3 amplifier, 4 output; anything else none.
enum Routing : int32_t { kToFilter1 = 1, kToFilter2 = 2, kToAmp = 3, kToOutput = 4 };

// log2 330 and log2 20000, computed once at load.
extern const float kCutoffMin;
extern const float kCutoffMax;

// Ramp-bank entries.
enum BankEntry : int32_t {
  kSubOctaveGain,
  kGuitarGain,
  kOctaveGain,
  kSquareGain,
  kFilter1Cutoff,
  kFilter1Resonance,
  kFilter2Cutoff,
  kFilter2Resonance,
  kAmpGain,
  kPanOrWidth,
  kBankSize
};

// Where each bank entry comes from in the parameter block, and its range.
struct Destination {
  int32_t base, macroSelector, macroAmount, modulator, modulationAmount;
  float low, high;
};
const Destination& DestinationOf(int32_t bankEntry);

// Parameter entries of the two macros.
constexpr int32_t kMacro1Entry = 23, kMacro2Entry = 24;

RampPair ApplyMacro(RampPair base, RampPair amount, RampPair macro, int32_t selector, int32_t n,
                    float low, float high);
// At the start of every slice of n frames; the pan or width entry only with stereo output.
void UpdateRampBank(RampPair* bank, const RampPair* params, int32_t n, bool stereo);

// The modulated value of a destination at one frame: c its ramp value, depth the amount ×
// range, y the modulator's value. Not clamped for unipolar modulators, clamped for the LFOs.
float Modulate(float c, float depth, float y, int32_t modulator, float low, float high);

// `row` is the modulator's row from the segment start (null: no modulation); gains and
// amounts are read at frames m + i; channels start at the slice start.
void ApplyGain(const float* row, float* const* channels, RampPair gain, RampPair amount,
               int32_t modulator, int32_t channelCount, int32_t n, int32_t m);
void ApplyGainCopy(const float* row, float* const* destinations, const float* const* sources,
                   RampPair gain, RampPair amount, int32_t modulator, int32_t channelCount,
                   int32_t n, int32_t m);
void ApplyAmp(const float* row, float* const* bus, float* const* outputs, RampPair gain,
              RampPair amount, int32_t modulator, int32_t channelCount, int32_t n, int32_t m,
              bool keepSeparate);

struct FilterModulation {
  bool cutoff;
  bool resonance;
};
// Fills the rows (from index 0) for the modulated controls only.
FilterModulation ComputeFilterControl(const float* cutoffModRow, const float* resonanceModRow,
                                      float* cutoffRow, float* resonanceRow, RampPair cutoff,
                                      RampPair resonance, RampPair cutoffAmount,
                                      RampPair resonanceAmount, int32_t cutoffModulator,
                                      int32_t resonanceModulator, int32_t n, int32_t m);

// Centre gives 0.70710677 on both sides, -1 all left, 1 all right.
void ApplyPan(const float* bus, float* left, float* right, const float* row, RampPair pan,
              RampPair amount, int32_t modulator, int32_t n, int32_t m);
// Width 1 passes the channels, 0 sums them at 0.70710677, -1 swaps them.
void ApplyWidth(const float* busLeft, const float* busRight, float* left, float* right,
                const float* row, RampPair width, RampPair amount, int32_t modulator, int32_t n,
                int32_t m);

// Adds each channel's frames m .. m + n - 1 into the bus the routing value names.
void Route(const float* const* channels, float routing, float* const* filter1Bus,
           float* const* filter2Bus, float* const* ampBus, float* const* outputs,
           int32_t channelCount, int32_t n, int32_t m);
void AddBuses(const float* const* sources, float* const* destinations, int32_t channelCount,
              int32_t n, int32_t m);

}  // namespace ovrane
