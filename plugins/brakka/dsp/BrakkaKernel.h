#pragma once
// The fuzz's kernels, mono and stereo: the framework hands them the host's slices; each slice
// is silent (zeros out, channel states cleared), bypassed (input copied, states cleared) or
// processed through the FuzzEngine with the channels' own states. The kernel reports the
// decimating filter's latency at its first processed slice.
#include <array>
#include <cstdint>
#include <utility>

#include "FuzzEngine.h"
#include "core/kernel/Kernel.h"

namespace brakka {

// The parameters in the variants' order (their ramp pairs arrive in this order).
enum ParamId : int32_t {
  kAttackId = 0,
  kBypassId = 1,
  kFuzzOutputLevelId = 2,
  kToneId = 3,
  kLoLevelId = 4,
  kLoResId = 5,
  kMid1LevelId = 6,
  kMid1ResId = 7,
  kMid2LevelId = 8,
  kMid2ResId = 9,
  kHiLevelId = 10,
  kHiResId = 11,
  kParamCount = 12,
};

class BrakkaKernel : public VexaPluginFramework::Kernel {
 public:
  void SampleRateChanged(double rate) override;
  void SetMaxFrames(int32_t frames) override;
  void TailEnded() override {}
  void Activated() override {}
  void Deactivated() override {}
  void Process(const VexaPluginFramework::ChannelRecord* input,
               VexaPluginFramework::ChannelRecord* output, VexaPluginFramework::ChannelRecord*,
               int32_t, VexaPluginFramework::ChannelRecord*, int32_t,
               const ZunRampValue* rampValues, int32_t offset, int32_t length) override;

  const FuzzEngine& GetEngine() const { return fEngine; }
  const ParamSnapshot& GetSnapshot() const { return fSnapshot; }
  virtual ChannelState& GetChannelState(int32_t channel) = 0;
  virtual int32_t GetChannelCount() const = 0;

 protected:
  FuzzEngine fEngine;

 private:
  void TakeSnapshot(const ZunRampValue* rampValues);

  ParamSnapshot fSnapshot;
};

template <int N>
class BrakkaMonoStereoTemplate : public BrakkaKernel {
 public:
  BrakkaMonoStereoTemplate() : fStates(MakeStates(std::make_index_sequence<N>())) {}
  ChannelState& GetChannelState(int32_t channel) override { return fStates[size_t(channel)]; }
  int32_t GetChannelCount() const override { return N; }

 private:
  template <size_t... I>
  std::array<ChannelState, N> MakeStates(std::index_sequence<I...>) {
    return {((void)I, ChannelState(fEngine.GetFir()))...};
  }
  std::array<ChannelState, N> fStates;
};

class MonoKernel final : public BrakkaMonoStereoTemplate<1> {};
class StereoKernel final : public BrakkaMonoStereoTemplate<2> {};

}  // namespace brakka
