#pragma once
// The bridge's handle on one set-up VST 3 class: the module reference that keeps its code
// loaded, the plug-in provider that made and connected its component and edit controller,
// the component's audio processor, and what the bridge needs to know of its buses. A wrapper
// is inactive from creation to destruction here; it releases everything it holds, the
// provider (and with it the plug-in) before the module.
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

class VSTWrapper {
 public:
  enum Direction { kInput = 0, kOutput = 1 };

  // None when the module does not list the class as an audio module, or its set-up fails.
  static std::unique_ptr<VSTWrapper> Create(std::shared_ptr<VST3::Hosting::Module> module,
                                            const VST_Class_Spec& spec);
  // The examiner's: a class its provider has already set up, shared with the provider's other
  // users (the wrapper lets go of it but does not tear it down). Raises std::runtime_error when
  // the class cannot be used.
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

  // The controller's "editor" view; the caller owns it.
  vst3::IPtr<Steinberg::IPlugView> CreateEditorView();
  // The controller's text of a normalized value, UTF-8; {"", false} when it gives none.
  std::pair<std::string, bool> GetParamValueString(uint32_t id, double value);
  // Asks the processor for the format's arrangements on the main buses (a mono input with a
  // stereo output is asked as stereo in), then reads them back: 1 when they differ; when they
  // match, 0 if the processor accepted the call or `force` is set, else 2.
  int32_t SetBusArrangement(const bridge::ChannelFormat& format, bool force);
  // The channel count of the first main audio bus of a direction, 0 when there is none.
  int32_t GetMainBusChannelCount(Direction direction);

 private:
  VSTWrapper(std::shared_ptr<VST3::Hosting::Module> module, const VST_Class_Spec& spec,
             VST3::Hosting::ClassInfo classInfo);
  bool Initialize();  // sets the provider's class up, then Inspect
  bool Inspect();     // the audio processor and the event buses of a set-up class
  // One entry per audio bus of the direction: the first main bus gets `requested`, the others
  // keep what they have (0 when unreadable); without a main bus a non-zero request goes first.
  bridge::SpeakerArrangementArray MakeArrangementList(Direction direction, int64_t requested);
  bool MainBusHasArrangement(int64_t arrangement, Direction direction);
  int32_t FirstMainBus(Direction direction);  // -1: none

  std::shared_ptr<VST3::Hosting::Module> fModule;
  std::shared_ptr<Steinberg::Vst::PlugProvider> fProvider;
  vst3::IPtr<Steinberg::Vst::IAudioProcessor> fAudioProcessor;
  VST_Class_Spec fClassSpec;
  VST3::Hosting::ClassInfo fClassInfo;
  int32_t fEventInputBus = -1;
  int32_t fEventOutputBus = -1;
  bool fIsInstrument = false;
};

// The module's classes of category "Audio Module Class", sorted by class id without
// duplicates (the first listed stays); the factory is asked once per module path and process.
std::vector<VST3::Hosting::ClassInfo> GetAudioModuleClasses(
    const std::shared_ptr<VST3::Hosting::Module>& module);
