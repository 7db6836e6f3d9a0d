#pragma once
// The bridge's handle on one set-up VST 3 class: the module reference that keeps its code
// loaded, the plug-in provider that made and connected its component and edit controller,
// the component handler the controller reports edits to, the optional extension interfaces
// of both halves, and what the bridge needs to know of its buses. A wrapper is inactive after
// creation; the processor activates and deactivates it. It releases everything it holds in
// one order: handler unhooked, extensions, handler, provider (and with it the plug-in), and
// the module last.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cache/VST3Records.h"
#include "vst3/IPtr.h"
#include "vst3/Module.h"
#include "vst3/PlugProvider.h"

namespace bridge {
struct ChannelFormat;
class SpeakerArrangementArray;
}  // namespace bridge

namespace Steinberg::Vst {
class ZUNComponentHandler;
}

// What the effect that owns a wrapper hears of its plug-in's edits and restart requests.
// Calls come on whatever thread the plug-in's controller uses.
class VSTWrapperOwner {
 public:
  enum Gesture { kBeginGesture = 0, kEndGesture = 1 };
  // To the host through the automation manager (value 0).
  virtual void SendEditGesture(uint32_t id, Gesture gesture) = 0;
  virtual void MarkSettingsChanged() = 0;
  // Under the settings' lock; ids at or past the parameter count are ignored.
  virtual void MarkBeginEdit(uint32_t id) = 0;
  virtual void PerformEdit(uint32_t id, float value) = 0;
  virtual void SetLatencyChanged() = 0;
  virtual void RebuildMidiControllerMap() = 0;

 protected:
  ~VSTWrapperOwner() = default;
};

class VSTWrapper {
 public:
  enum Direction { kInput = 0, kOutput = 1 };

  // None when the module does not list the class as an audio module, or its set-up fails
  // (no component, no controller, or no audio processor). `owner` is null for a wrapper that
  // only answers questions about its class.
  static std::unique_ptr<VSTWrapper> Create(std::shared_ptr<VST3::Hosting::Module> module,
                                            const VST_Class_Spec& spec,
                                            VSTWrapperOwner* owner = nullptr);
  // The examiner's: a class its provider has already set up, shared with the provider's other
  // users (the wrapper lets go of it but does not tear it down). Raises std::runtime_error when
  // the class cannot be used. It has no owner and gives the controller no handler.
  VSTWrapper(std::shared_ptr<VST3::Hosting::Module> module, const VST_Class_Spec& spec,
             VST3::Hosting::ClassInfo classInfo,
             std::shared_ptr<Steinberg::Vst::PlugProvider> provider);
  ~VSTWrapper();
  VSTWrapper(const VSTWrapper&) = delete;
  VSTWrapper& operator=(const VSTWrapper&) = delete;

  const VST_Class_Spec& ClassSpec() const { return fClassSpec; }
  const VST3::Hosting::ClassInfo& ClassInfo() const { return fClassInfo; }
  std::string GetClassName() const { return fClassInfo.name(); }
  std::string GetVendor() const { return fClassInfo.vendor(); }
  std::string GetSdkVersion() const { return fClassInfo.sdkVersion(); }
  int32_t EventInputBus() const { return fEventInputBus; }    // -1: none
  int32_t EventOutputBus() const { return fEventOutputBus; }  // -1: none
  bool IsInstrument() const { return fIsInstrument; }

  Steinberg::Vst::IComponent* Component() const { return fProvider->getComponent(); }
  Steinberg::Vst::IEditController* Controller() const { return fProvider->getController(); }
  Steinberg::Vst::IAudioProcessor* AudioProcessor() const { return fAudioProcessor.get(); }
  Steinberg::Vst::IAudioPresentationLatency* Latency() const { return fLatency.get(); }
  Steinberg::Vst::IEditController2* Controller2() const { return fController2.get(); }
  Steinberg::Vst::IMidiMapping* MidiMapping() const { return fMidiMapping.get(); }
  Steinberg::Vst::IEditControllerHostEditing* HostEditing() const { return fHostEditing.get(); }
  VSTWrapperOwner* Owner() const { return fOwner; }
  bool IsActive() const { return fActive; }

  // setupProcessing (32-bit samples), setActive, every bus on, setProcessing; a step 1 to 3
  // that fails is reported ("result == 0") and activation goes on.
  void Activate(int32_t processMode, int32_t maxSamplesPerBlock, double sampleRate);
  // setProcessing off, every bus off, setActive off.
  void Deactivate();
  // activateBus on every audio, then event bus, inputs before outputs; the calls that failed.
  int32_t ActivateAllBuses(bool state);
  // The summed channels of every audio bus but the first main one.
  int32_t GetAuxChannelCount(Direction direction);
  // The name of the auxiliary input bus that carries channel `channel` of the auxiliary
  // inputs counted together; empty past the last.
  std::string GetAuxInputBusName(int32_t channel);
  int32_t GetEventInputBusCount();
  // Track name, index and colour to a controller that listens for them; always false.
  bool SetChannelContext(const std::string& name, int32_t index, uint8_t red, uint8_t green,
                         uint8_t blue);

  // The controller's "editor" view; the caller owns it.
  vst3::IPtr<Steinberg::IPlugView> CreateEditorView();
  // The controller's text of a normalized value, UTF-8; {"", false} when it gives none or
  // the value is no number. A value beyond 0-1 is asked as its nearest end.
  std::pair<std::string, bool> GetParamValueString(uint32_t id, double value);
  // The controller's value of a text (at most 127 units); {0.0, false} when it gives none.
  std::pair<double, bool> GetParamValueByString(uint32_t id, const std::string& text);
  // From the component handler: the gesture to the owner's host and settings; nothing
  // without an owner.
  void BeginEdit(uint32_t id);
  void EndEdit(uint32_t id);

  Steinberg::tresult GetComponentState(Steinberg::IBStream* stream);
  Steinberg::tresult GetControllerState(Steinberg::IBStream* stream);
  // The component reads the stream, then the controller reads the same bytes again.
  Steinberg::tresult SetComponentState(Steinberg::IBStream* stream);
  Steinberg::tresult SetControllerState(Steinberg::IBStream* stream);
  // Asks the processor for the format's arrangements on the main buses (a mono input with a
  // stereo output is asked as stereo in), then reads them back: 1 when they differ; when they
  // match, 0 if the processor accepted the call or `force` is set, else 2.
  int32_t SetBusArrangement(const bridge::ChannelFormat& format, bool force);
  // The channel count of the first main audio bus of a direction, 0 when there is none.
  int32_t GetMainBusChannelCount(Direction direction);

 private:
  VSTWrapper(std::shared_ptr<VST3::Hosting::Module> module, const VST_Class_Spec& spec,
             VST3::Hosting::ClassInfo classInfo, VSTWrapperOwner* owner);
  bool Initialize();  // sets the provider's class up, then Inspect, then gives the handler
  bool Inspect();     // the audio processor, the extensions and the event buses of a set-up class
  // Every audio bus of a direction whose information can be read, in index order.
  std::vector<std::pair<int32_t, Steinberg::Vst::BusInfo>> AudioBuses(Direction direction);
  // One entry per audio bus of the direction: the first main bus gets `requested`, the others
  // keep what they have (0 when unreadable); without a main bus a non-zero request goes first.
  bridge::SpeakerArrangementArray MakeArrangementList(Direction direction, int64_t requested);
  bool MainBusHasArrangement(int64_t arrangement, Direction direction);
  int32_t FirstMainBus(Direction direction);  // -1: none

  std::shared_ptr<VST3::Hosting::Module> fModule;
  std::shared_ptr<Steinberg::Vst::PlugProvider> fProvider;
  Steinberg::Vst::ZUNComponentHandler* fHandler = nullptr;  // the wrapper's reference
  vst3::IPtr<Steinberg::Vst::IAudioProcessor> fAudioProcessor;
  vst3::IPtr<Steinberg::Vst::IAudioPresentationLatency> fLatency;
  vst3::IPtr<Steinberg::Vst::IEditController2> fController2;
  vst3::IPtr<Steinberg::Vst::IMidiMapping> fMidiMapping;
  vst3::IPtr<Steinberg::Vst::IEditControllerHostEditing> fHostEditing;
  vst3::IPtr<Steinberg::Vst::ChannelContext::IInfoListener> fInfoListener;
  VST_Class_Spec fClassSpec;
  VST3::Hosting::ClassInfo fClassInfo;
  VSTWrapperOwner* fOwner = nullptr;
  bool fActive = false;
  int32_t fEventInputBus = -1;
  int32_t fEventOutputBus = -1;
  bool fIsInstrument = false;
};

// The module's classes of category "Audio Module Class", sorted by class id without
// duplicates (the first listed stays); the factory is asked once per module path and process.
std::vector<VST3::Hosting::ClassInfo> GetAudioModuleClasses(
    const std::shared_ptr<VST3::Hosting::Module>& module);
