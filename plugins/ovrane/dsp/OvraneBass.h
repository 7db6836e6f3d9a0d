#pragma once
// The Ovrane voice: the whole signal path. The played instrument is conditioned and measured;
// a gate follows its level; four sources (the dry input, a sub-octave, an octave-up and a
// square) each with a modulated gain are routed into two resonant filters, the amplifier or
// the output; two envelopes, an envelope follower, two LFOs and a step pattern modulate; a
// master volume ends the chain. Mono, mono to stereo (the amplifier panned) and stereo (the
// amplifier's width set) differ only in their channels and output stage.
#include <cstdint>
#include <vector>

#include "InputStage.h"
#include "LadderFilter.h"
#include "LevelAnalysis.h"
#include "LogCurve.h"
#include "Modulation.h"
#include "Modulators.h"
#include "OctaveSquare.h"
#include "RampPair.h"
#include "SubOctave.h"
#include "Tempo.h"
#include "Trigger.h"

namespace ovrane {

// Parameter entries the voice reads beyond those of its stages.
enum VoiceEntry : int32_t {
  kTriggerLevel = 0,
  kMasterVolume = 10,
  kEnvelopeFollowSensitivity = 25,
  kSubOctaveRouting = 82,
  kGuitarRouting = 83,
  kOctaveRouting = 84,
  kSquareRouting = 85,
  kFilter1Routing = 86,
  kFilter2Routing = 87,
  kBypassEntry = 88
};

class OvraneBass {
 public:
  explicit OvraneBass(double rate);
  virtual ~OvraneBass();
  OvraneBass(const OvraneBass&) = delete;
  OvraneBass& operator=(const OvraneBass&) = delete;

  // Work buffers for up to maxFrames frames (0 frees them).
  virtual void Allocate(int32_t maxFrames) = 0;
  // `count` frames (at most the allocated size) from the input channels into the outputs,
  // both at the slice start; the outputs are overwritten.
  virtual void Process(const float* const* in, float* const* out, const RampPair* params,
                       int32_t count, const Tempo& tempo) = 0;

  // Every rate-dependent coefficient, then Reset.
  void SetSampleRate(double rate);
  // Filters, envelopes, LFO oscillators and pattern back to their start.
  void Reset();

  int32_t GetAllocatedFrames() const { return fMaxFrames; }
  double GetSampleRate() const { return fSampleRate; }
  // Read-backs for the editor.
  int32_t GetPatternStep() const { return fModulators.GetPatternStep(); }
  bool IsGateOpen() const { return fGateReadBack != 0; }
  int32_t GetEnvelopeStage(int32_t e) const { return fModulators.GetEnvelopeStage(e); }
  bool IsEnvelopeFinished(int32_t e) const { return fModulators.IsEnvelopeFinished(e); }

  static const LogCurve kTriggerCurve;
  static const LogCurve kMasterVolumeCurve;
  static constexpr float kFilterStartCutoff = 20000.0f;
  static constexpr float kFilterStartFeedback = -1.75f;

 protected:
  // The stage flags: each set when its stage first runs after a reset (its state zeroed).
  enum StageFlag {
    kSubOctaveStarted,
    kOctaveStarted,
    kSquareStarted,
    kFilter1Started,
    kFilter2Started,
    kFollowerStarted,
    kStageFlags
  };

  void AllocateShared(int32_t maxFrames);

  Modulators fModulators;
  std::vector<ControlPair> fSubBlocks;  // ceil(max / 32) per filter: Filter 1, then Filter 2
  std::vector<float> fControlRows;      // 4 × max: cutoff and resonance of Filter 1, Filter 2
  RampPair fBank[kBankSize] = {};
  LevelAnalysis fAnalysis;
  InputStage fInputStage;
  SquareFilter fSquare;
  SubOctave fSubOctave;
  OctaveFilter fOctave;
  LadderFilter fFilter1, fFilter2;
  uint8_t fStageFlags[kStageFlags] = {};
  GateState fGate;
  uint8_t fGateReadBack = 0;
  double fSampleRate = 0.0;
  int32_t fMaxFrames = 0;
};

enum class OutputStage { kMono, kMonoToStereo, kStereo };

// Per-channel buffers and states for N input channels, and the slice's rendering.
template <int N>
class OvraneBassMonoStereoTemplate : public OvraneBass {
 public:
  explicit OvraneBassMonoStereoTemplate(double rate) : OvraneBass(rate) {}
  void Allocate(int32_t maxFrames) override;

 protected:
  void Render(const float* const* in, float* const* out, const RampPair* params, int32_t count,
              const Tempo& tempo, OutputStage stage);

 private:
  enum Buffer {
    kConditioned,
    kLevel,
    kPositiveHalf,
    kNegativeHalf,
    kPositivePeak,
    kNegativePeak,
    kSubOctaveSource,
    kSquareSource,
    kOctaveSource,
    kGuitarSource,
    kFilter1Bus,
    kFilter2Bus,
    kAmpBus,
    kBuffersPerChannel
  };
  float* Channel(Buffer b, int c) {
    return fBlock.data() + (size_t(c) * kBuffersPerChannel + b) * size_t(fMaxFrames);
  }
  float* FollowerOut() {
    return fBlock.data() + size_t(N) * kBuffersPerChannel * size_t(fMaxFrames);
  }
  float* CombinedLevel() { return FollowerOut() + fMaxFrames; }

  std::vector<float> fBlock;  // per channel the buffers above, then follower and combined
  BiquadState fInputStates[N];
  double fFirstOrderStates[N] = {};
  AnalysisState fAnalysisStates[N];
  SubOctaveState fSubStates[N];
  BiquadState fSubLowPass[N];
  std::vector<HalfCycleRun> fRuns[N];
  BiquadState fSquareLowPass[N], fSquareHighPass[N];
  BiquadState fOctaveHighPass[N], fOctaveLowPass[N];
  LadderState fFilter1States[N], fFilter2States[N];
};

class OvraneBassMonoFilter : public OvraneBassMonoStereoTemplate<1> {
 public:
  using OvraneBassMonoStereoTemplate::OvraneBassMonoStereoTemplate;
  void Process(const float* const* in, float* const* out, const RampPair* params, int32_t count,
               const Tempo& tempo) override {
    Render(in, out, params, count, tempo, OutputStage::kMono);
  }
};

class OvraneBassMonoToStereoFilter : public OvraneBassMonoStereoTemplate<1> {
 public:
  using OvraneBassMonoStereoTemplate::OvraneBassMonoStereoTemplate;
  void Process(const float* const* in, float* const* out, const RampPair* params, int32_t count,
               const Tempo& tempo) override {
    Render(in, out, params, count, tempo, OutputStage::kMonoToStereo);
  }
};

class OvraneBassStereoFilter : public OvraneBassMonoStereoTemplate<2> {
 public:
  using OvraneBassMonoStereoTemplate::OvraneBassMonoStereoTemplate;
  void Process(const float* const* in, float* const* out, const RampPair* params, int32_t count,
               const Tempo& tempo) override {
    Render(in, out, params, count, tempo, OutputStage::kStereo);
  }
};

extern template class OvraneBassMonoStereoTemplate<1>;
extern template class OvraneBassMonoStereoTemplate<2>;

}  // namespace ovrane
