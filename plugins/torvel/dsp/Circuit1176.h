#pragma once
// The limiter for one channel, or two with one side chain: input attenuator and amplifier,
// the FET gain cell with the output amplifier and the side chain that drives the FET's gate,
// then the output attenuator. Coefficients follow the controls through slope-limited ramps;
// the control voltage is solved sample by sample. Allocation-free once the work buffers are
// sized.
#include <cstdint>
#include <vector>

#include "CircuitComponents.h"
#include "MeterFilter.h"
#include "ParamRamps.h"

namespace torvel {

// Knob travel is limited to 86 positions a second and re-evaluated at least every 3 ms while
// moving; the ratio moves one step a sample.
constexpr double kKnobSlewPerSecond = 86.0;
constexpr double kKnobSegmentSeconds = 0.003;
constexpr float kRatioSlew = 1.0f;
constexpr int32_t kRatioSegment = 512;
constexpr double kPlaceholderRate = 45678.0;
constexpr float kInputStageGain = 3.5f;

class InputStage1176 {
 public:
  explicit InputStage1176(double rate);
  void SetSampleRate(double rate);
  void SetPosition(float inputGain);  // jumps there, coefficients evaluated
  // Then ×3.5. Non-finite input samples are read as 0.
  void Process(const float* const* in, float* const* out, int32_t channels, RampPair inputGain,
               int32_t frames);
  const SecondOrder& GetCoefficients() const { return fCoefficients; }

 private:
  void Run(const float* in, float* out, double* state, int32_t frames, const SecondOrder* step);

  double fRate;
  ovrane::RampEntry fEntry;
  SecondOrder fCoefficients{1.0, 0.0, 0.0, 0.0, 0.0};
  double fStates[2][2] = {};
};

struct ChannelState1176 {
  double z1 = 0.0, z2 = 0.0, z3 = 0.0;  // FET cell
  double o1 = 0.0, o2 = 0.0;            // output network
  double d1 = 0.0, d2 = 0.0;            // detector halves
};

// Shared by the channels.
struct SideChain1176 {
  double x1 = kRestVoltage, x2 = kRestVoltage;  // attack network inputs
  double p1 = kRestVoltage, p2 = kRestVoltage;  // and outputs
  double e1 = kRestVoltage, w1 = kRestVoltage;  // release network input and output
  double s = kRestVoltage * 0.5;                // gate shelf
  double cv1 = kRestVoltage, cv2 = kRestVoltage;
  double rCache = FetResistance(static_cast<float>(kRestVoltage));
  bool engagedLast = true;
};

class FetCore1176 {
 public:
  FetCore1176(int32_t channels, double rate);
  void SetSampleRate(double rate);
  // Entries at the controls' values, coefficients evaluated, attack phase off.
  void SetControls(const RampPair* controls);
  // `controls`: Output Gain, Attack, Release, Compression Ratio.
  void Process(const float* const* in, float* const* out, float* controlVoltages,
               const RampPair* controls, int32_t frames);

  const CoreCoefficients1176& GetCoefficients() const { return fCoefficients; }
  const SideChain1176& GetSideChain() const { return fSide; }
  const ChannelState1176& GetChannel(int32_t c) const { return fChannels[c]; }
  double GetRestBias() const { return fRestBias; }
  double GetDetectorOffset() const { return fDetectorOffset; }
  bool IsEngaged() const { return fEngaged; }

 private:
  struct Trial {
    ChannelState1176 channel[2];
    float output[2];
    double x1, x2, p1, p2, e1, w1, s;
  };

  void Apply(const CoreEvaluation& evaluation, bool takeCoefficients);
  template <int Channels, bool Ramped>
  void Step(const float* const* in, float* const* out, float* cv, int32_t start, int32_t frames,
            const double* increments);
  template <int Channels>
  double Evaluate(const float* x, double gate, Trial& trial);

  int32_t fChannelCount;
  double fRate;
  double fRestBias = kRestVoltage;
  double fDetectorOffset = 0.0;
  bool fEngaged = false;
  CoreCoefficients1176 fCoefficients = CoreCoefficients1176::Neutral();
  ThirdOrder fCell{};
  ovrane::RampEntry fEntries[kCoreControls];
  ChannelState1176 fChannels[2];
  SideChain1176 fSide;
};

class OutputStage1176 {
 public:
  explicit OutputStage1176(double rate);
  // Limits for the rate; the gain back at Output Gain 5's.
  void SetSampleRate(double rate);
  void SetPosition(float outputGain);  // jumps there
  void Process(const float* const* in, float* const* out, int32_t channels, RampPair outputGain,
               int32_t frames);

 private:
  ovrane::RampEntry fEntry;
};

// What the circuit slice needs to compute the meter's input.
struct MeterFeed {
  int32_t mode = kMeterGainReduction;
  double* buffer = nullptr;  // one value per frame of the slice
  MeterFilter* filter = nullptr;
  int32_t openSamplers = 0;  // no meter input without a reader
};

enum CircuitControl : int32_t {
  kInputGainControl = 0,
  kOutputGainControl,
  kAttackControl,
  kReleaseControl,
  kRatioControl,
  kBypassControl,
  kCircuitControls
};

class Circuit1176 {
 public:
  explicit Circuit1176(int32_t channels, double rate = kPlaceholderRate);

  int32_t GetChannelCount() const { return fChannelCount; }
  // New rate: limits for it, the output gain reset, the controls at their defaults. The
  // next slice starts at its own controls: knobs glide only while the circuit is running.
  void SetSampleRate(double rate);
  // Work buffers for slices of up to `frames` frames (0 frees them).
  void SetMaxFrames(int32_t frames);
  int32_t GetMaxFrames() const { return fMaxFrames; }

  // One slice of at most GetMaxFrames() frames; `controls` holds kCircuitControls pairs.
  // Inputs and outputs may be the same buffers; null outputs keep the result to the circuit.
  void Process(const float* const* in, float* const* out, const RampPair* controls, int32_t frames,
               const MeterFeed& meter);

  const float* GetControlVoltages() const { return fControlVoltages.data(); }
  const FetCore1176& GetCore() const { return fCore; }
  const InputStage1176& GetInputStage() const { return fInput; }

 private:
  int32_t fChannelCount;
  int32_t fMaxFrames = 0;
  bool fRunning = false;
  InputStage1176 fInput;
  FetCore1176 fCore;
  OutputStage1176 fOutput;
  std::vector<float> fStageBuffers[2];
  std::vector<float> fCoreBuffers[2];
  std::vector<float> fControlVoltages;
};

}  // namespace torvel
