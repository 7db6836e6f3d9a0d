#pragma once
// The test product's description: a gain kernel in three variants (mono, stereo, mono to
// stereo), a parameter of each kind the framework serves, and the bypass. Tests, later
// framework layers and vexahost use it.
#include <atomic>
#include <memory>

#include "core/kernel/Kernel.h"
#include "core/params/Param.h"
#include "core/params/ParamDef.h"
#include "core/plugin/PluginVariantMgr.h"
#include "core/presets/BinaryPresetFormat.h"

namespace testproduct {

constexpr uint32_t kProductCode = VexaPluginFramework::MakeFourCC('T', 'e', 's', 't');

enum ParamId : int32_t {
  kGain = 1,     // ramped, 0..2, default 1 (the kernel's gain)
  kMode = 2,     // enumerated: "Clean", "Warm", "Hot"
  kPan = 3,      // ramped, stereo variants only
  kDrive = 4,    // ramped, host type 12 (a double in the host's form)
  kSteps = 5,    // persistent, listed, stepped but not ramped, host type 0 (int32)
  kLabel = 6,    // persistent, not listed, host type 11 (a number as text)
  kMeter = 900,  // kernel data: the number of slices processed
  kBypass = 32766,
};

// The mono-to-stereo variant also takes MIDI (one bundle, "Notes").
enum VariantId : int32_t { kMonoVariant = 0, kStereoVariant = 1, kMonoToStereoVariant = 2 };

// Output = input × gain, slice by slice, reading the gain from the ramp values; the input
// itself while the bypass ramp (when the variant has one) is not 0.
class GainKernel : public VexaPluginFramework::Kernel {
 public:
  // `bypassRamp`: the bypass's place among the variant's ramps, -1 for none.
  explicit GainKernel(int32_t bypassRamp = -1) : fBypassRamp(bypassRamp) {}
  void SampleRateChanged(double) override {}
  void SetMaxFrames(int32_t frames) override { fMaxFrames = frames; }
  void TailEnded() override {}
  void Process(const VexaPluginFramework::ChannelRecord* input,
               VexaPluginFramework::ChannelRecord* output, VexaPluginFramework::ChannelRecord*,
               int32_t, VexaPluginFramework::ChannelRecord*, int32_t,
               const ZunRampValue* rampValues, int32_t offset, int32_t length) override;
  void Activated() override {}
  void Deactivated() override {}
  // Every MIDI event is wanted; the processor reports the note-ons received so far.
  int32_t GetMIDIFlags(int32_t) override { return 0x7FFFFFFF; }
  void HandleMIDI(int32_t bundle, const Midi::MidiEvent* events, int32_t count,
                  int32_t sliceLength) override;

  // Read by the editor's poll on the GUI thread while the audio thread counts.
  int32_t SlicesProcessed() const { return fSlices.load(std::memory_order_relaxed); }
  int32_t MaxFrames() const { return fMaxFrames; }

 private:
  std::atomic<int32_t> fSlices{0};
  int32_t fNotes = 0;
  int32_t fMaxFrames = 0;
  int32_t fBypassRamp;
};

// A setting whose value is a byte block, for tests of the framework's non-scalar roads; the
// test product itself has none. Its editor proxy is none.
class BlobParam : public VexaPluginFramework::Param {
 public:
  BlobParam(const VexaPluginFramework::ParamDef* def,
            VexaPluginFramework::KernelToRendererInterface* owner,
            VexaPluginFramework::Kernel* kernel)
      : Param(owner, kernel), fDef(def) {}
  int32_t GetId() const override { return fDef->GetId(); }
  void SetValueBytes(const void* data, int32_t length) override;
  void GetValueBytes(std::vector<uint8_t>& out) const override { out = fBytes; }
  const VexaPluginFramework::ParamDef* GetParamDef() const override { return fDef; }

 private:
  const VexaPluginFramework::ParamDef* fDef;
  std::vector<uint8_t> fBytes;
};

class BlobParamDef : public VexaPluginFramework::ParamDef {
 public:
  explicit BlobParamDef(int32_t id)
      : ParamDef(id, u"Blob", VexaPluginFramework::kParamPersistent, -1) {}
  std::unique_ptr<VexaPluginFramework::Param> NewParam(
      VexaPluginFramework::KernelToRendererInterface* owner,
      VexaPluginFramework::Kernel* kernel) const override {
    return std::make_unique<BlobParam>(this, owner, kernel);
  }
  std::unique_ptr<VexaPluginFramework::ParamProxy> NewProxy(
      VexaPluginFramework::EditorToHostInterface*) const override;
  int32_t GetValueSize() const override { return 0; }
};

// `ui`: the editor factory (none: the product has no editor).
std::unique_ptr<VexaPluginFramework::PluginVariantMgr> MakeTestProduct(
    std::shared_ptr<VexaPluginFramework::PluginUIFactory> ui = nullptr);

}  // namespace testproduct
