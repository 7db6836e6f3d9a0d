#pragma once
// The limiter's kernel: the circuit for one channel or two linked ones, bypass with the
// circuit running on, a ten-second tail after the input falls silent, and the needle meter
// that the editor and the mini display read through meter samplers.
#include <atomic>
#include <cstdint>
#include <vector>

#include "Circuit1176.h"
#include "MeterFilter.h"
#include "MeterHandoff.h"
#include "core/kernel/Kernel.h"

namespace torvel {

constexpr double kTailSeconds = 10.0;
// The meter's ring takes an entry every 1/240 s.
constexpr double kMeterEntryPeriod = 1.0 / 240.0;
// The gain-reduction reading of no reduction.
constexpr double kNoReductionReading = 1.12;

class Compressor1176Kernel : public VexaPluginFramework::Kernel {
 public:
  explicit Compressor1176Kernel(int32_t channels);
  ~Compressor1176Kernel() override;

  void SampleRateChanged(double rate) override;
  void SetMaxFrames(int32_t frames) override;
  // The framework's reset: the meter starts again.
  void TailEnded() override;
  void Process(const VexaPluginFramework::ChannelRecord* input,
               VexaPluginFramework::ChannelRecord* output, VexaPluginFramework::ChannelRecord*,
               int32_t, VexaPluginFramework::ChannelRecord*, int32_t,
               const ZunRampValue* rampValues, int32_t offset, int32_t length) override;
  void Activated() override;
  void Deactivated() override;

  // The Meter setting: 1 "+4 dB", 2 "+8 dB", 3 "Gain Reduction"; from any thread.
  int GetMeterMode() const { return fMeterMode.load(std::memory_order_relaxed); }
  void SetMeterMode(int mode) { fMeterMode.store(mode, std::memory_order_relaxed); }

  // The meter commands, on the editor's thread.
  uint32_t OpenMeterSampler() { return fHandoff.Open(); }
  void CloseMeterSampler(uint32_t handle) { fHandoff.Close(handle); }
  MeterData ReadMeterData(uint32_t handle) { return fHandoff.Read(handle); }
  int32_t GetOpenSamplers() const { return fHandoff.OpenSamplers(); }

  int32_t GetTailFrames() const { return fTailLength; }
  int32_t GetTailRemaining() const { return fTailRemaining; }
  uint32_t GetMeterInterval() const { return fMeter.interval; }
  bool IsMeterAtRest() const { return fMeterAtRest; }
  const Circuit1176& GetCircuit() const { return fCircuit; }

 private:
  void ResetMeter();
  void ProcessPiece(const float* const* in, float* const* out, int32_t outputs,
                    const RampPair* controls, bool bypassed, bool silent, uint8_t* outSilent,
                    int32_t frames);
  // The needle falls with no input; true when it was already at rest (nothing computed).
  bool DecayStep(int32_t frames);

  Circuit1176 fCircuit;
  int32_t fMaxSlice = 0;
  int32_t fTailLength = 0;
  int32_t fTailRemaining = 0;
  MeterHandoff fHandoff;
  MeterFilter fMeterFilter;
  MeterSlot fMeter;
  std::vector<double> fMeterBuffer;  // while active: one needle value per frame of a slice
  std::vector<float> fSilence;       // stands in for input channels the host did not give
  bool fMeterAtRest = false;
  std::atomic<int> fMeterMode{kMeterGainReduction};
};

class Compressor1176MonoKernel final : public Compressor1176Kernel {
 public:
  Compressor1176MonoKernel() : Compressor1176Kernel(1) {}
};

class Compressor1176StereoKernel final : public Compressor1176Kernel {
 public:
  Compressor1176StereoKernel() : Compressor1176Kernel(2) {}
};

}  // namespace torvel
