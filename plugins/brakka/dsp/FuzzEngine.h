#pragma once
// The chain one channel of a processed slice runs through: input network, Attack stage, the
// band bank and its mix, tone stage, output level and the decimating filter, over work
// buffers sized when the block size is announced (never on the audio thread). The frame
// runs at the host rate (factor 1); the filter still delays by 16 samples, the latency the
// plug-in reports.
#include <array>
#include <cstdint>
#include <vector>

#include "CircuitStages.h"
#include "DecimatingFir.h"

namespace brakka {

// The ramps the stages read, copied at the start of every processed slice.
struct ParamSnapshot {
  RampPair attack{};
  float res[kBandCount] = {};  // read at slice starts only
  RampPair levels[kBandCount] = {};
  RampPair tone{};
  RampPair output{};
};

struct ChannelState {
  explicit ChannelState(const DecimatingFir& fir) : history(fir.MakeHistory()) {}
  // Clears every state when something was processed since the last reset.
  void Reset();

  float input = 0, attack = 0;
  BandState bands[kBandCount];
  float toneZ1 = 0, toneZ2 = 0;
  std::vector<float> history;
  bool dirty = false;
};

class FuzzEngine {
 public:
  static constexpr int32_t kFactor = 1;
  // Buffers before the block size is known; longer slices run in pieces of this size.
  static constexpr int32_t kInitialFrames = 512;

  FuzzEngine();

  void SetSampleRate(double rate);
  // Sizes the work buffers for slices of up to `frames` samples (none: unchanged).
  void SetMaxFrames(int32_t frames);
  int32_t GetMaxFrames() const { return fMaxFrames; }
  int32_t GetLatency() const { return fFir.GetLatency(); }
  const DecimatingFir& GetFir() const { return fFir; }
  const BandBank& GetBandBank() const { return fBank; }
  const InputNetwork& GetInputNetwork() const { return fInput; }
  double GetRate() const { return fRate; }

  // The slice's coefficient work, before any channel.
  void Prepare(const ParamSnapshot& snapshot);
  // `n` samples of `x` (none: silence) through the chain into `y`.
  void ProcessChannel(const float* x, float* y, const ParamSnapshot& snapshot, ChannelState& state,
                      int32_t n);

 private:
  double fRate = 0;
  InputNetwork fInput;
  AttackStage fAttack;
  BandBank fBank;
  ToneStage fTone;
  DecimatingFir fFir;
  int32_t fMaxFrames = 0;
  std::vector<float> fB0, fB1;
  std::array<std::vector<float>, kBandCount> fBands;
};

}  // namespace brakka
