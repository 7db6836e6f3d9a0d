#pragma once
// One host-format effect instance of a bridged VST 3 class. It owns the VST 3 instance while
// the host processes with it (and one second longer, so that a new processor re-uses it), the
// settings with their automation manager, and for classes with MIDI the host MIDI endpoint.
// Work that must not run on the audio thread happens in its idle chore on the host's main
// thread: latency news, block sizes, parameter changes for the plug-in's controller, and the
// release of an idle instance.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "cache/ClassInfo.h"
#include "host/IVexaIdleChore.h"
#include "host/ZunEffectInterfaces.h"
#include "shell/ObjectModel.h"
#include "shell/PendingParameterEvents.h"
#include "shell/VSTWrapper.h"
#include "shell/ZunVST3EffectLink.h"
#include "shell/ZunVST3SupportProc.h"

class ZunVST3SupportClass;
class ZunVST3SupportPane;
class ZunVST3SupportSettings;
namespace VexaPluginFramework {
class ZunPluginHostMIDI;
}

class ZunVST3SupportEffect final : public bridge::HostObject<IZunEffect, bridge::kZunEffectIID>,
                                   public ZunVST3EffectLink,
                                   public ZunVST3ProcOwner,
                                   public VSTWrapperOwner {
 public:
  static constexpr int64_t kReleaseDelayTicks = 60;

  // Raises an error record when the settings cannot be made.
  ZunVST3SupportEffect(ZunVST3SupportClass& object, const bridge::ChannelFormat& format,
                       int32_t creationValue);

  // IZunEffect
  void Open(const HostTextRecord* name) override;     // SetInstanceName
  void Close(intptr_t, intptr_t, intptr_t) override;  // ClearInstance
  void SetName(const HostTextRecord* name) override;  // RenameInstance
  IZunEffectClass* GetClass() override;
  IZunEffectSettings* GetSettings() override;
  IZunEffectPane* GetView(VexaErrorInfo* error) override;
  IZunEffectProc* CreateProc(VexaErrorInfo* error, IZunProcessingContext* callback,
                             int32_t mode) override;
  int32_t GetMode() override { return fCreationValue; }
  int32_t GetVariantID() override { return fFormat.fIndex; }
  int32_t GetExtraOutputCount() override { return GetTotalChannelCount(); }
  void GetParameterText(int32_t id, double value, HostTextRecord* text) override;
  uint8_t IsOpen() override { return fInstanceNamed ? 1 : 0; }
  void ForwardToKernel(intptr_t, intptr_t, intptr_t) override {}
  bool HandleRequest(int32_t type, intptr_t record1, void* record2) override;

  // From the class.
  void OnClassEvent(int32_t event);
  void ReleaseInstanceIfIdle();
  int32_t GetTotalChannelCount();
  void IdleWork();

  // ZunVST3EffectLink
  ZunVST3SupportClass& SupportClass() override { return fClass; }
  uint64_t HostHandle() override { return fHostHandle; }
  void* HostEffect() override { return static_cast<IZunEffect*>(this); }
  double EditSampleTime() override;
  void FlushHostEdits() override { FlushParameterEvents(); }

  // ZunVST3ProcOwner
  IZunEffect* EffectInterface() override { return this; }
  VSTWrapper* Wrapper() override { return fVST.get(); }
  ZunVSTAutomationMgr& AutomationMgr() override;
  VexaPluginFramework::ZunPluginMIDI* MidiEndpoint() override;
  std::shared_ptr<const VST_MIDI::ControllerToParamMap> ControllerMap() override {
    return fControllerMap.load(std::memory_order_acquire);
  }
  bool InstanceNamed() override { return fInstanceNamed; }
  bool AllowsPrefetch() override;
  void SetLatencyChanged() override { fLatencyChanged.exchange(1); }
  void SetDiscardPending() override { fDiscardPending.exchange(1); }
  void ProcessorGone() override;
  void HostBlockSizeChanged() override { ConfigureInstance(fCallback); }

  // VSTWrapperOwner
  void SendEditGesture(uint32_t id, Gesture gesture) override;
  void MarkSettingsChanged() override;
  void MarkBeginEdit(uint32_t id) override;
  void PerformEdit(uint32_t id, float value) override;
  void RebuildMidiControllerMap() override { RebuildControllerMap(); }

  ZunVST3SupportProc* Processor() const { return fProc; }
  ZunVST3SupportPane* Pane() const { return fPane; }
  void PaneGone(ZunVST3SupportPane* pane);
  ZunVST3SupportSettings& Settings() { return *fSettings; }
  int32_t MaxBlockSize() const override { return fMaxBlockSize; }
  int64_t ReleaseTick() const { return fReleaseTick; }
  size_t PendingEvents() const { return fPending.Size(); }

 private:
  class Idler;
  ~ZunVST3SupportEffect() override;
  // Each IZunEffect slot the class's wrapper answers through it.
  IZunEffectProc* MakeProc(IZunProcessingContext* callback);
  int32_t HostBlockSize(IZunProcessingContext* callback);
  int32_t ComputeMaxBlockSize(IZunProcessingContext* callback);
  void ConfigureInstance(IZunProcessingContext* callback);
  void UpdateBlockSizes();
  void SampleRateChanged();
  void OpenMIDIEndpoint();
  void CloseMIDIEndpoint();
  void RebuildControllerMap();
  void FlushParameterEvents();

  void OpenPaneView();
  void ClosePaneView();

  ZunVST3SupportPane* fPane = nullptr;  // the host's; cleared by the pane when it goes
  ZunVST3SupportClass& fClass;
  VexaCOM::IVexaUnknown* fClient = nullptr;
  ZunVST3SupportSettings* fSettings = nullptr;  // referenced
  uint64_t fHostHandle = 0;
  ZunVST3SupportProc* fProc = nullptr;  // the host's
  std::string fInstanceName;
  int32_t fInstanceNameFlag = 1;
  int32_t fCreationValue = 0;
  int32_t fMaxBlockSize = 0;
  int32_t fHostMidiOffset = 0;
  bool fInstanceNamed = true;
  std::unique_ptr<VSTWrapper> fVST;
  bridge::ChannelFormat fFormat;
  std::unique_ptr<VexaPluginFramework::ZunPluginHostMIDI> fMidi;
  // Read by every render call: an atomic that takes no mutex.
  std::atomic<std::shared_ptr<const VST_MIDI::ControllerToParamMap>> fControllerMap;
  PendingParameterEvents fPending;
  std::atomic<bool> fMidiOpen{false};  // read by the processor on the audio thread
  bool fMidiDoomed = false;            // cleared instance: the endpoint goes with the processor
  Idler* fIdler = nullptr;
  std::atomic<int32_t> fLatencyChanged{0}, fViewRefresh{0}, fDiscardPending{0};
  int32_t fConfigured = 0;
  int64_t fReleaseTick = -1;
  int32_t fBlockSize = 512;
  int32_t fMidiLead = 0;
  double fSampleRate = 0.0;
  IZunProcessingContext* fCallback = nullptr;
  int32_t fTotalChannels = 0;
};
