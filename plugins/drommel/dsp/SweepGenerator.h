#pragma once
// Note detection and the filter sweep. The level rising above the trigger level opens the
// gate and starts a 30 ms glide of the cutoff from where it is to the start frequency, then a
// sweep at the sweep rate to the end frequency, where it stays; the level falling below half
// the trigger level closes the gate. While no sweep runs the cutoff follows the end frequency.
// Frequencies are log2 Hz, rates log2 Hz per frame.
#include <cstdint>

#include "ovrane/dsp/LogCurve.h"
#include "ovrane/dsp/RampPair.h"

namespace drommel {

// The parameter snapshot's entries, in the variants' order.
enum Entry : int32_t {
  kTriggerLevel,
  kSubOctaveGain,
  kOriginalSignalGain,
  kOctaveGain,
  kSquareGain,
  kSweepStartFreq,
  kSweepEndFreq,
  kSweepRate,
  kResonance,
  kMasterVolume,
  kBypass,
  kEntries
};

// Where the cutoff is, shared by all channels.
struct SweepPosition {
  float frequency;
  float rate;
  bool gate;
};

// A stretch of frames over which the cutoff moves in a straight line (in log2 Hz).
struct SweepSegment {
  int32_t length;
  float frequency;
  float rate;
  bool gate;
};

class SweepGenerator {
 public:
  static constexpr double kGlideSeconds = 0.03;
  static constexpr float kSlowestGlide = 1e-7f;

  SweepGenerator(double rate, const ovrane::LogCurve& triggerCurve,
                 const ovrane::LogCurve& sweepRateCurve);
  void SetSampleRate(double rate) { fRate = rate; }

  // The segment that starts at frame `offset` of the slice, `framesLeft` (at least 1) frames
  // before the slice ends. `level` holds the slice's level from its first frame. It ends at a
  // trigger, a release, the glide reaching the start or the sweep reaching the end (possibly
  // at once: length 0); the position then stands where the segment ended.
  SweepSegment NextSegment(const float* level, const ovrane::RampPair* params, int32_t framesLeft,
                           int32_t offset, SweepPosition& position);

  bool IsActive() const { return fActive; }
  bool IsSweeping() const { return fSweeping; }
  bool IsRising() const { return fRising; }
  float GetStartFrequency() const { return fStart; }

 private:
  void Trigger(float start, float end, int32_t frames, SweepPosition& position);
  void ChooseDirection(float frequency, float end, float sweepRate, SweepPosition& position);
  bool GlideDone(float frequency) const {
    return fRising ? fStart >= frequency : frequency >= fStart;
  }

  double fRate;
  ovrane::LogCurve fTriggerCurve;
  ovrane::LogCurve fSweepRateCurve;
  float fStart = 0.0f;  // captured at the trigger
  bool fActive = false;
  bool fRising = false;
  bool fSweeping = false;
};

}  // namespace drommel
