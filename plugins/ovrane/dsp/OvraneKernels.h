#pragma once
// The Ovrane kernels: one voice per effect instance, in mono, mono to stereo or stereo.
// A kernel decides per slice whether the voice runs (a one-second tail after the input falls
// silent), passes the dry input when bypassed while the voice keeps running, and publishes
// six values for the editor.
#include <atomic>
#include <cstdint>
#include <vector>

#include "OvraneBass.h"
#include "core/kernel/Kernel.h"

namespace ovrane {

class OvraneBassKernel : public VexaPluginFramework::Kernel {
 public:
  OvraneBassKernel();

  void SampleRateChanged(double rate) override;
  void SetMaxFrames(int32_t frames) override;
  void TailEnded() override {}
  void Activated() override {}
  void Deactivated() override {}

  // Read-backs, from any thread: the values as the last slice left them.
  virtual int32_t GetPatternStep() const;
  virtual bool IsGateOpen() const;
  virtual int32_t GetEnvelope1Stage() const;
  virtual int32_t GetEnvelope2Stage() const;
  virtual bool IsEnvelope1Finished() const;
  virtual bool IsEnvelope2Finished() const;

  int32_t GetTailLeft() const { return fTailLeft; }
  int32_t GetMaxFrames() const { return fMaxFrames; }

 protected:
  virtual void AllocateVoice() = 0;
  virtual void SetVoiceSampleRate(double rate) = 0;

  // The common slice: `inputs` and `outputs` channels of the voice, `params` ramp entries.
  void ProcessSlice(OvraneBass& voice, int32_t inputs, int32_t outputs, int32_t params,
                    const VexaPluginFramework::ChannelRecord* input,
                    VexaPluginFramework::ChannelRecord* output, const ZunRampValue* rampValues,
                    int32_t offset, int32_t length);

  int32_t fMaxFrames = 0;
  int32_t fTailLength = 0;
  int32_t fTailLeft = 0;

 private:
  void Publish(const OvraneBass& voice);

  std::vector<float> fSilence;  // stands in for input channels the host did not give
  std::atomic<int32_t> fPatternStep{1};
  std::atomic<uint8_t> fGate{0};
  std::atomic<int32_t> fEnvelopeStage[2] = {0, 0};
  std::atomic<uint8_t> fEnvelopeFinished[2] = {0, 0};
};

// The voice is built for a placeholder rate; the real one arrives before any audio.
template <class Voice, int Inputs, int Outputs, int Params>
class OvraneKernelImp : public OvraneBassKernel {
 public:
  static constexpr double kPlaceholderRate = 45678.0;
  OvraneKernelImp() : fVoice(kPlaceholderRate) {}

  void Process(const VexaPluginFramework::ChannelRecord* input,
               VexaPluginFramework::ChannelRecord* output, VexaPluginFramework::ChannelRecord*,
               int32_t, VexaPluginFramework::ChannelRecord*, int32_t,
               const ZunRampValue* rampValues, int32_t offset, int32_t length) override {
    ProcessSlice(fVoice, Inputs, Outputs, Params, input, output, rampValues, offset, length);
  }
  const Voice& GetVoice() const { return fVoice; }

 protected:
  void AllocateVoice() override { fVoice.Allocate(fMaxFrames); }
  void SetVoiceSampleRate(double rate) override { fVoice.SetSampleRate(rate); }

 private:
  Voice fVoice;
};

// Parameter entries: ids 0 to 87, Bypass, and in the stereo-output variants the five pan or
// width parameters.
constexpr int kMonoParams = 89;
constexpr int kStereoParams = 94;

class MonoKernel final : public OvraneKernelImp<OvraneBassMonoFilter, 1, 1, kMonoParams> {};
class MonoToStereoKernel final
    : public OvraneKernelImp<OvraneBassMonoToStereoFilter, 1, 2, kStereoParams> {};
class StereoKernel final : public OvraneKernelImp<OvraneBassStereoFilter, 2, 2, kStereoParams> {};

}  // namespace ovrane
