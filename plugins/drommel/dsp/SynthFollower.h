#pragma once
// The follower: turns an instrument played into the plug-in into a synthesized voice. The
// input is conditioned and its level followed; a sub-octave, an octave-up and a square voice
// are derived from it and mixed with the dry input; the mix runs through a resonant ladder
// whose cutoff sweeps from a start to an end frequency at every detected note; a master
// volume follows. One follower serves all channels of a kernel; in stereo both channels
// trigger together from the louder one.
#include <atomic>
#include <cstdint>
#include <vector>

#include "FollowerTuning.h"
#include "LadderFilter.h"
#include "SweepGenerator.h"
#include "ovrane/dsp/InputStage.h"
#include "ovrane/dsp/LevelAnalysis.h"
#include "ovrane/dsp/LogCurve.h"
#include "ovrane/dsp/OctaveSquare.h"
#include "ovrane/dsp/RampPair.h"
#include "ovrane/dsp/SubOctave.h"

namespace drommel {

class SynthFollower {
 public:
  static constexpr float kInitialCutoff = 20000.0f;
  static constexpr float kInitialFeedback = -1.75f;
  static constexpr float kResonanceToFeedback = -3.5f;
  static constexpr double kOctaveGain = 4.0;
  static constexpr double kSquareGain = 0.5;
  static const ovrane::LogCurve kSweepRateCurve;     // 2 to 170 octaves per second
  static const ovrane::LogCurve kMasterVolumeCurve;  // gain 0 to 7.94, 1 at 0.5

  // Coefficients for the rate, every state zero; the ladder passes its input until
  // SetSampleRate.
  SynthFollower(double rate, const FollowerTuning& tuning);
  virtual ~SynthFollower();
  SynthFollower(const SynthFollower&) = delete;
  SynthFollower& operator=(const SynthFollower&) = delete;

  // (Re)allocates the block buffers for slices of up to `frames` frames (0 frees them).
  virtual void SetMaxBlockLength(int32_t frames) = 0;
  // Renders `frames` frames (at most the block length) from the inputs into the outputs, both
  // at the slice's first frame; `params` holds the snapshot's {value, change per frame} pairs.
  virtual void Process(const float* const* in, float* const* out, const ovrane::RampPair* params,
                       int32_t frames) = 0;

  // Every coefficient for the rate; enables the ladder and restarts its ramps. The sweep and
  // the voices' states are kept.
  void SetSampleRate(double rate);

  // The gate as of the start of the last segment, from any thread.
  bool GetGate() const { return fGate.load(std::memory_order_relaxed) != 0; }
  int32_t GetMaxBlockLength() const { return fMaxFrames; }
  const FollowerTuning& GetTuning() const { return fTuning; }
  const SweepPosition& GetSweepPosition() const { return fPosition; }
  const SweepGenerator& GetSweepGenerator() const { return fSweep; }
  const LadderFilter& GetLadder() const { return fLadder; }
  const ovrane::SubOctave& GetSubOctave() const { return fSubOctave; }

  // The ladder's controls over a segment: the cutoff moves linearly in Hz between 2^f and
  // 2^(f + n·r), the feedback follows the resonance from frame b.
  static FilterRamps FilterRampsForSegment(float f, float r, const ovrane::RampPair* params,
                                           int32_t n, int32_t b);

 protected:
  void ComputeCoefficients(double rate);

  FollowerTuning fTuning;
  ovrane::LevelAnalysis fEnvelope;
  SweepGenerator fSweep;
  ovrane::InputStage fInputStage;
  ovrane::SquareFilter fBandLimiter;
  ovrane::SubOctave fSubOctave;
  ovrane::OctaveFilter fOctave;
  LadderFilter fLadder;
  SweepPosition fPosition;
  std::atomic<uint8_t> fGate{0};
  int32_t fMaxFrames = 0;
};

// Per-channel buffers and states for N channels, and the slice's rendering.
template <int N>
class SynthFollowerMonoStereoTemplate : public SynthFollower {
 public:
  SynthFollowerMonoStereoTemplate(double rate, const FollowerTuning& tuning)
      : SynthFollower(rate, tuning) {}
  void SetMaxBlockLength(int32_t frames) override;

 protected:
  void Render(const float* const* in, float* const* out, const ovrane::RampPair* params,
              int32_t frames);

 private:
  enum Buffer {
    kInput,
    kLevel,
    kPositiveHalf,
    kNegativeHalf,
    kConditioned,
    kSubOctave,
    kPositiveHold,
    kNegativeHold,
    kSquare,
    kOctave,
    kMix,
    kBuffersPerChannel
  };
  float* Channel(Buffer b, int c) {
    return fBlock.data() + (size_t(c) * kBuffersPerChannel + b) * size_t(fMaxFrames);
  }
  // Stereo only: the louder channel's level.
  float* CombinedLevel() {
    return fBlock.data() + size_t(N) * kBuffersPerChannel * size_t(fMaxFrames);
  }

  std::vector<float> fBlock;
  std::vector<ovrane::HalfCycleRun> fRuns[N];
  ovrane::BiquadState fInputStates[N];
  double fFirstOrderStates[N] = {};
  ovrane::AnalysisState fEnvelopeStates[N];
  ovrane::BiquadState fSquareHighPass[N], fSquareLowPass[N];
  ovrane::SubOctaveState fSubStates[N];
  ovrane::BiquadState fSubLowPass[N];
  ovrane::BiquadState fOctaveHighPass[N], fOctaveLowPass[N];
  ovrane::LadderState fLadderStates[N];
};

class SynthFollowerMonoFilter : public SynthFollowerMonoStereoTemplate<1> {
 public:
  explicit SynthFollowerMonoFilter(double rate, const FollowerTuning& tuning = kBassTuning)
      : SynthFollowerMonoStereoTemplate(rate, tuning) {}
  void Process(const float* const* in, float* const* out, const ovrane::RampPair* params,
               int32_t frames) override {
    Render(in, out, params, frames);
  }
};

class SynthFollowerStereoFilter : public SynthFollowerMonoStereoTemplate<2> {
 public:
  explicit SynthFollowerStereoFilter(double rate, const FollowerTuning& tuning = kBassTuning)
      : SynthFollowerMonoStereoTemplate(rate, tuning) {}
  void Process(const float* const* in, float* const* out, const ovrane::RampPair* params,
               int32_t frames) override {
    Render(in, out, params, frames);
  }
};

extern template class SynthFollowerMonoStereoTemplate<1>;
extern template class SynthFollowerMonoStereoTemplate<2>;

}  // namespace drommel
