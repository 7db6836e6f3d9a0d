#pragma once
// The Drommel kernels: one follower per effect instance, mono or stereo. A kernel runs the
// follower on every slice while there is sound and for one second after the input falls
// silent, passes the dry input when bypassed (the follower keeps running, so its states stay
// warm), and exposes the follower's gate as the trigger indicator.
#include <cstdint>
#include <vector>

#include "SynthFollower.h"
#include "core/kernel/Kernel.h"

namespace drommel {

class SynthFollowerKernel : public VexaPluginFramework::Kernel {
 public:
  static constexpr double kPlaceholderRate = 45678.0;

  // The framework's rate; the tail becomes one second of it.
  void SampleRateChanged(double rate) override;
  void SetMaxFrames(int32_t frames) override;
  void TailEnded() override {}
  void Activated() override {}
  void Deactivated() override {}
  void Process(const VexaPluginFramework::ChannelRecord* input,
               VexaPluginFramework::ChannelRecord* output, VexaPluginFramework::ChannelRecord*,
               int32_t, VexaPluginFramework::ChannelRecord*, int32_t,
               const ZunRampValue* rampValues, int32_t offset, int32_t length) override;

  // The gate as the last segment began, from any thread.
  virtual bool GetTriggerIndicator() const = 0;

  int32_t GetMaxFrames() const { return fMaxFrames; }
  int32_t GetTailLength() const { return fTailLength; }
  int32_t GetTailLeft() const { return fTailLeft; }

 protected:
  virtual SynthFollower& GetFollower() = 0;
  virtual int32_t GetChannelCount() const = 0;
  virtual void ApplyMaxFrames() = 0;
  virtual void ApplySampleRate(double rate) = 0;

  int32_t fMaxFrames = 0;
  int32_t fTailLength = 0;
  int32_t fTailLeft = 0;

 private:
  bool fRateKnown = false;
  std::vector<float> fSilence;  // stands in for input channels the host did not give
};

// A kernel over its follower class. A product whose followers are tuned otherwise gives its
// own kernel base (derived from SynthFollowerKernel) so that its parameters bind to its kernels.
template <class Follower, int Channels, class Base = SynthFollowerKernel>
class SynthFollowerKernelImp : public Base {
 public:
  SynthFollowerKernelImp() : fFollower(SynthFollowerKernel::kPlaceholderRate) {}
  bool GetTriggerIndicator() const override { return fFollower.GetGate(); }
  const Follower& GetFollowerObject() const { return fFollower; }

 protected:
  SynthFollower& GetFollower() override { return fFollower; }
  int32_t GetChannelCount() const override { return Channels; }
  void ApplyMaxFrames() override { fFollower.SetMaxBlockLength(this->fMaxFrames); }
  void ApplySampleRate(double rate) override { fFollower.SetSampleRate(rate); }

 private:
  Follower fFollower;
};

class MonoKernel final : public SynthFollowerKernelImp<SynthFollowerMonoFilter, 1> {};
class StereoKernel final : public SynthFollowerKernelImp<SynthFollowerStereoFilter, 2> {};

}  // namespace drommel
