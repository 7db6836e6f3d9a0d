#pragma once
// The timecode generator's kernel. Every slice it takes the frame rate and the frame offset
// from the host or from the settings, decides from the generator mode and the transport
// whether timecode runs, stands still on one frame or is silent, relocates the generator when
// the host's position jumps, and writes the timecode (scaled by the output level) or, bypassed,
// the input. Its state reaches the editor through a lock-free two-slot hand-off: the audio
// thread publishes, the editor's thread copies out with GetGUIData, and neither ever waits.
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/kernel/Kernel.h"
#include "dsp/LTCGenerator.h"
#include "dsp/TikkatGUIData.h"

namespace Tikkat {

// The values of the variant's parameters, in the order the kernel receives them.
enum KernelInput : int32_t {
  kInFrameRate = 0,
  kInFrameRateSource,
  kInGeneratorMode,
  kInFrameOffset,
  kInFrameOffsetSource,
  kInOutputLevel,
  kInBypass,
  kKernelInputs
};

enum GeneratorMode : int32_t { kSynchronize = 0, kStillframe = 1, kFreewheel = 2 };

// Frame-rate setting (0 to 8) to format index.
inline constexpr int32_t kCustomFormatMap[9] = {1, 2, 3, 5, 4, 6, 7, 9, 8};

class TikkatKernel : public VexaPluginFramework::Kernel {
 public:
  using GUIData = TikkatParams::Settings::GUIData;

  TikkatKernel();
  ~TikkatKernel() override;

  void SampleRateChanged(double rate) override;
  void SetMaxFrames(int32_t frames) override;
  void TailEnded() override;
  void Activated() override;
  void Deactivated() override;

  // The editor's thread: the latest published state, copied into a cache of the kernel's own.
  GUIData& GetGUIData();

  const LTCGenerator& GetGenerator() const { return *fGenerator; }
  int32_t GetMaxFrames() const { return fMaxFrames; }

 protected:
  // Steps of a slice.
  // The framework reads the host's transport once per block and moves the record's position
  // on by every slice: the host's timecode, and the position of a host that stands, belong to
  // `blockStart`, the record's position at the block's first sample.
  void UpdateFromSettings(const ZunRampValue* values, double blockStart);
  void Transport(bool playing, double position, double blockStart);
  void Publish();

  // Hooks for the channel builds.
  virtual void MaxFramesChanged() = 0;
  virtual void RateChanged() = 0;
  virtual void WasActivated() = 0;
  virtual void WasDeactivated() = 0;
  virtual void Reserved() = 0;
  virtual void TailHasEnded() = 0;

  std::unique_ptr<LTCGenerator> fGenerator;
  bool fGeneratorActive = false;

 private:
  // Hand-off state bits.
  static constexpr int32_t kFrontSlot = 1, kReading = 2, kWriting = 4, kSwapPending = 8;

  int32_t fMaxFrames = 0;
  double fLastHostPosition;  // at the start of the previous slice's block
  int32_t fSettingsOffset = 0;
  int32_t fHostOffset = -1;
  int32_t fFormatIndex = -1;
  int32_t fHostFormatIndex = -1;
  int32_t fMode = kSynchronize;
  int32_t fOffsetSource = 0;
  GUIData fGUICache;
  GUIData fSlots[2];
  std::atomic<int32_t> fState{0};
  int32_t fLastPublishedFrame = 0;
  bool fPlaying = false;
  bool fDirty = true;
};

// The mono build the variant makes: one channel in, one out.
class TikkatMonoKernel final : public TikkatKernel {
 public:
  void Process(const VexaPluginFramework::ChannelRecord* input,
               VexaPluginFramework::ChannelRecord* output, VexaPluginFramework::ChannelRecord*,
               int32_t, VexaPluginFramework::ChannelRecord*, int32_t,
               const ZunRampValue* rampValues, int32_t offset, int32_t length) override;

 protected:
  void MaxFramesChanged() override {}
  void RateChanged() override {}
  void WasActivated() override {}
  void WasDeactivated() override {}
  void Reserved() override {}
  void TailHasEnded() override {}
};

}  // namespace Tikkat
