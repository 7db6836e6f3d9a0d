#pragma once
// The bridge's real-time processor: each host render call becomes one process call of the
// VST 3 plug-in. The host's buffers are lent to the plug-in through the process data, the
// automation manager writes the block's parameter changes, host MIDI becomes events, and the
// plug-in's output buffers, MIDI and output parameter changes go back to the host or wait for
// the effect's idle work. The audio thread never waits: the processor's lock and the MIDI
// endpoint's lock are only tried there.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/ZunEffectInterfaces.h"
#include "shell/ControllerChanges.h"
#include "shell/Locks.h"
#include "shell/ObjectModel.h"
#include "shell/ZUNProcessData.h"
#include "shell/ZunVST3MIDIOut.h"
#include "shell/ZunVST3MIDISend.h"
#include "shell/ZunVSTAutomationMgr.h"

class VSTWrapper;
namespace VexaPluginFramework {
class ZunPluginMIDI;
}

// What the processor needs of the bridge effect that owns it.
class ZunVST3ProcOwner {
 public:
  virtual IZunEffect* EffectInterface() = 0;
  virtual VSTWrapper* Wrapper() = 0;
  virtual ZunVSTAutomationMgr& AutomationMgr() = 0;
  virtual VexaPluginFramework::ZunPluginMIDI* MidiEndpoint() = 0;  // may be null
  // The current map; the effect swaps it atomically.
  virtual std::shared_ptr<const VST_MIDI::ControllerToParamMap> ControllerMap() = 0;
  virtual bool InstanceNamed() = 0;
  virtual bool AllowsPrefetch() = 0;  // the class's vendor rule
  virtual void SetLatencyChanged() = 0;
  virtual void SetDiscardPending() = 0;
  virtual void ProcessorGone() = 0;
  // The host's buffer size changed: the plug-in and the processor are re-set to it.
  virtual void HostBlockSizeChanged() = 0;
  // What the plug-in is set up for at most; blocks are never longer than it.
  virtual int32_t MaxBlockSize() const = 0;

 protected:
  ~ZunVST3ProcOwner() = default;
};

class ZunVST3SupportProc final
    : public bridge::HostObject<IZunEffectProc, bridge::kZunEffectProcIID> {
 public:
  // Host processing-callback selectors the processor asks.
  enum Selector : int32_t {
    kAnnounceAuxOutput = 6,
    kAskPrefetch = 8,
    kAnnounceAuxInput = 10,
    kNameAuxInput = 12,
    kCompensatesLatency = ZunContextQuery::kCompensatesLatency,
  };
  // Nodes of 64 output changes made beforehand for the audio thread.
  static constexpr int32_t kReservedNodes = 16;
  // MIDI ports whose note state the audio thread can keep without allocating.
  static constexpr int32_t kMidiPortRoom = 16;
  enum Command : int32_t {
    kReportLatency = 0,
    kBlockSizeChanged = ZunProcQuery::kBlockSizeChanged,
    kTail = 2,
    kRestart = 4,
    kAllNotesOff = 6
  };

  // The owner activates the wrapper afterwards. Raises -108 when the aux arrays cannot be had.
  ZunVST3SupportProc(ZunVST3ProcOwner& owner, IZunProcessingContext* callback, int32_t numIns,
                     int32_t numOuts, int32_t blockSize, uint64_t hostHandle);

  // IZunEffectProc
  IZunEffect* GetEffect() override { return fOwner.EffectInterface(); }
  int32_t GetReportedValue() override { return fLatency.load(std::memory_order_acquire); }
  void Slot6(intptr_t, intptr_t, intptr_t) override {}
  void Render(VexaErrorInfo* error, float** buffers, uint64_t* status,
              IZunTimeline* timeline) override;
  bool Query(int32_t command, intptr_t argument, void* out) override;
  float* TakeAuxOutput(VexaErrorInfo* error, int32_t channel, uint32_t* status) override;

  // For re-configuring the plug-in from another thread: waits until no render call is inside
  // the plug-in; render calls until ResumeRendering pass silence without calling it.
  void HoldRendering();
  void ResumeRendering();
  bool UpdateLatency();  // true when the plug-in's latency changed
  void UpdateProcessMode();
  void ReleaseUntakenAuxOutputs();
  // The host took its buffers back: the aux pointers it lent are forgotten, not given back.
  void ForgetAuxBuffers();
  int32_t ProcessMode() const { return fProcessMode; }
  int32_t SampleTimeOffset() const { return fSampleTimeOffset; }
  int32_t BlockSize() const { return fBlockSize; }
  void SetBlockSize(int32_t samples) { fBlockSize = samples; }
  double BlockStart() const { return fBlockStart.load(std::memory_order_acquire); }
  Steinberg::Vst::ZUNProcessData& Data() { return *fData; }
  bridge::ControllerChanges& OutputChanges() { return fOutputChanges; }
  const bridge::ZunVST3MIDIOut& MidiOut() const { return fMidiOut; }

 private:
  ~ZunVST3SupportProc() override;
  void RenderBlock(float** buffers, IZunTimeline* timeline);
  void DeliverMidiInput(IZunTimeline* timeline, double blockStart);
  bool TakeResetRequest();
  bool Ask(int32_t selector, intptr_t word, void* out);

  ZunVST3ProcOwner& fOwner;
  IZunProcessingContext* fCallback;
  VSTWrapper* fVST;
  ZunVSTAutomationMgr& fAutomationMgr;
  uint64_t fHostHandle;
  int32_t fNumIns, fNumOuts;
  std::unique_ptr<Steinberg::Vst::ZUNProcessData> fData;
  // Written by the main thread's set-up and idle work, read by each render call.
  std::atomic<int32_t> fBlockSize;
  std::vector<float*> fAuxInputs, fAuxOutputs;
  std::vector<uint32_t> fAuxInputFlags, fAuxOutputFlags;
  // The host's status words (one per channel slot, as many as the larger of inputs and
  // outputs), low halves, for one block.
  std::vector<uint32_t> fFlags;
  std::atomic<int32_t> fLatency{0};
  std::atomic<int32_t> fSampleTimeOffset{0};
  CriticalSectionHolder fLock;
  bool fResetPending = false;
  // Set while a render call runs, or while a restart re-activates the plug-in; a render that
  // finds a restart under way gives silence.
  std::atomic<int32_t> fActivity{0};
  std::atomic<double> fBlockStart{0.0};
  std::atomic<int32_t> fProcessMode{0};
  bridge::ControllerChanges fOutputChanges;
  bridge::ZunVST3MIDISend fMidiIn;
  bridge::ZunVST3MIDIOut fMidiOut;
};
