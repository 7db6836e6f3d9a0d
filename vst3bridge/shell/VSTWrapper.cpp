#include "shell/VSTWrapper.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "cache/ChannelFormats.h"
#include "cache/ClassInfo.h"
#include "shell/HostReports.h"
#include "shell/Locks.h"
#include "shell/ZUNApplication.h"
#include "shell/ZUNComponentHandler.h"
#include "vst3/HostClasses.h"
#include "vst3/Text.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

ClassID ToClassID(const VST3::UID& uid) {
  ClassID id{};
  std::copy_n(reinterpret_cast<const uint8_t*>(uid.data()), 16, id.begin());
  return id;
}

bool ClassIDLess(const VST3::Hosting::ClassInfo& a, const ClassID& b) {
  return CompareClassIDs(ToClassID(a.ID()), b) < 0;
}

struct AudioModuleClasses {
  std::string fPath;
  std::vector<VST3::Hosting::ClassInfo> fClasses;
};

// Never shrinks; lives until the process ends.
std::vector<AudioModuleClasses>& ClassCache() {
  static auto* cache = new std::vector<AudioModuleClasses>();
  return *cache;
}

VexaMutexLite& ClassCacheMutex() {
  static auto* mutex = new VexaMutexLite();
  return *mutex;
}

}  // namespace

std::vector<VST3::Hosting::ClassInfo> GetAudioModuleClasses(
    const std::shared_ptr<VST3::Hosting::Module>& module) {
  if (!module) return {};
  VexaMutexLite& mutex = ClassCacheMutex();
  mutex.Lock();
  struct Unlock {
    VexaMutexLite& mutex;
    ~Unlock() { mutex.Unlock(); }
  } unlock{mutex};

  std::vector<AudioModuleClasses>& cache = ClassCache();
  const std::string& path = module->getPath();
  auto at = std::lower_bound(
      cache.begin(), cache.end(), path,
      [](const AudioModuleClasses& e, const std::string& p) { return e.fPath < p; });
  if (at != cache.end() && at->fPath == path) return at->fClasses;

  std::vector<VST3::Hosting::ClassInfo> classes;
  for (const VST3::Hosting::ClassInfo& info : module->getFactory().classInfos()) {
    if (info.category() != kVstAudioEffectClass) continue;
    const ClassID id = ToClassID(info.ID());
    auto place = std::lower_bound(classes.begin(), classes.end(), id, ClassIDLess);
    if (place != classes.end() && ToClassID(place->ID()) == id) continue;
    classes.insert(place, info);
  }
  cache.insert(at, AudioModuleClasses{path, classes});
  return classes;
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<VSTWrapper> VSTWrapper::Create(std::shared_ptr<VST3::Hosting::Module> module,
                                               const VST_Class_Spec& spec, VSTWrapperOwner* owner) {
  ZUNApplication::Get();
  const std::vector<VST3::Hosting::ClassInfo> classes = GetAudioModuleClasses(module);
  auto at = std::lower_bound(classes.begin(), classes.end(), spec.fClassID, ClassIDLess);
  if (at == classes.end() || ToClassID(at->ID()) != spec.fClassID) return nullptr;
  std::unique_ptr<VSTWrapper> wrapper(new VSTWrapper(std::move(module), spec, *at, owner));
  if (!wrapper->Initialize()) return nullptr;
  return wrapper;
}

VSTWrapper::VSTWrapper(std::shared_ptr<VST3::Hosting::Module> module, const VST_Class_Spec& spec,
                       VST3::Hosting::ClassInfo classInfo, VSTWrapperOwner* owner)
    : fModule(std::move(module)),
      fClassSpec(spec),
      fClassInfo(std::move(classInfo)),
      fOwner(owner) {
  fProvider = std::make_shared<PlugProvider>(fModule->getFactory(), fClassInfo);
  fHandler = new ZUNComponentHandler(this);
}

VSTWrapper::VSTWrapper(std::shared_ptr<VST3::Hosting::Module> module, const VST_Class_Spec& spec,
                       VST3::Hosting::ClassInfo classInfo, std::shared_ptr<PlugProvider> provider)
    : fModule(std::move(module)),
      fProvider(std::move(provider)),
      fClassSpec(spec),
      fClassInfo(std::move(classInfo)) {
  if (!fProvider || !Component() || !Controller() || !Inspect())
    throw std::runtime_error("the class cannot be initialised");
  fHandler = new ZUNComponentHandler(this);
}

VSTWrapper::~VSTWrapper() {
  if (fActive) Deactivate();
  // Late calls from the plug-in find no wrapper.
  fHandler->ClearWrapper();
  fAudioProcessor.reset();
  fLatency.reset();
  fController2.reset();
  fMidiMapping.reset();
  fHostEditing.reset();
  fInfoListener.reset();
  fHandler->release();
  fProvider.reset();  // the last owner terminates and releases the controller and the component
  fModule.reset();    // last: the plug-in's code goes with it
}

bool VSTWrapper::Initialize() {
  // A provider that could not make a component or a controller sets nothing up.
  if (!fProvider->setupPlugin(static_cast<IHostApplication*>(ZUNApplication::Get())) ||
      !Component() || !Controller())
    return false;
  if (!Inspect()) return false;
  Controller()->setComponentHandler(fHandler);
  return true;
}

bool VSTWrapper::Inspect() {
  fAudioProcessor = vst3::QueryInterface<IAudioProcessor>(Component());
  if (!fAudioProcessor) return false;
  fLatency = vst3::QueryInterface<IAudioPresentationLatency>(Component());
  fController2 = vst3::QueryInterface<IEditController2>(Controller());
  fMidiMapping = vst3::QueryInterface<IMidiMapping>(Controller());
  fHostEditing = vst3::QueryInterface<IEditControllerHostEditing>(Controller());
  fInfoListener = vst3::QueryInterface<ChannelContext::IInfoListener>(Controller());
  for (auto [direction, bus] : {std::pair{kInput, &fEventInputBus}, {kOutput, &fEventOutputBus}}) {
    const int32 count = Component()->getBusCount(kEvent, direction);
    for (int32 i = 0; i < count; ++i) {
      BusInfo info{};
      if (Component()->getBusInfo(kEvent, direction, i, info) == kResultOk) {
        *bus = i;
        break;
      }
    }
  }
  fIsInstrument = fEventInputBus >= 0 && GetMainBusChannelCount(kInput) == 0;
  return true;
}

void VSTWrapper::Activate(int32_t processMode, int32_t maxSamplesPerBlock, double sampleRate) {
  ProcessSetup setup{processMode, kSample32, maxSamplesPerBlock, sampleRate};
  if (fAudioProcessor->setupProcessing(setup) != kResultOk) bridge::ReportAssert("result == 0");
  if (Component()->setActive(true) != kResultOk) bridge::ReportAssert("result == 0");
  if (ActivateAllBuses(true) != 0) bridge::ReportAssert("result == 0");
  fAudioProcessor->setProcessing(true);
  fActive = true;
}

void VSTWrapper::Deactivate() {
  fAudioProcessor->setProcessing(false);
  if (ActivateAllBuses(false) != 0) bridge::ReportAssert("result == 0");
  Component()->setActive(false);
  fActive = false;
}

int32_t VSTWrapper::ActivateAllBuses(bool state) {
  int32_t failed = 0;
  for (MediaType media : {kAudio, kEvent})
    for (BusDirection direction : {kInput, kOutput}) {
      const int32 count = Component()->getBusCount(media, direction);
      for (int32 i = 0; i < count; ++i)
        if (Component()->activateBus(media, direction, i, state) != kResultOk) ++failed;
    }
  return failed;
}

std::vector<std::pair<int32_t, BusInfo>> VSTWrapper::AudioBuses(Direction direction) {
  std::vector<std::pair<int32_t, BusInfo>> buses;
  const int32 count = Component()->getBusCount(kAudio, direction);
  for (int32 i = 0; i < count; ++i) {
    BusInfo info{};
    if (Component()->getBusInfo(kAudio, direction, i, info) == kResultOk)
      buses.emplace_back(i, info);
  }
  return buses;
}

int32_t VSTWrapper::GetAuxChannelCount(Direction direction) {
  int32_t sum = 0;
  bool mainMet = false;
  for (const auto& [index, info] : AudioBuses(direction)) {
    if (info.busType == kMain && !mainMet) {
      mainMet = true;
      continue;
    }
    sum += info.channelCount;
  }
  return sum;
}

std::string VSTWrapper::GetAuxInputBusName(int32_t channel) {
  bool mainMet = false;
  for (const auto& [index, info] : AudioBuses(kInput)) {
    if (info.busType == kMain && !mainMet) {
      mainMet = true;
      continue;
    }
    if (channel < info.channelCount) return vst3::ToUtf8(info.name, 128);
    channel -= info.channelCount;
  }
  return {};
}

int32_t VSTWrapper::GetEventInputBusCount() { return Component()->getBusCount(kEvent, kInput); }

bool VSTWrapper::SetChannelContext(const std::string& name, int32_t index, uint8_t red,
                                   uint8_t green, uint8_t blue) {
  if (!fInfoListener) return false;
  vst3::IPtr<IAttributeList> list = HostAttributeList::make();
  char16_t wide[256];
  bridge::Utf8ToWideBuffer(name, wide, 256);
  list->setString(ChannelContext::kChannelNameKey, wide);
  list->setInt(ChannelContext::kChannelIndexKey, static_cast<int64>(index));
  const int64 color = int64{0xFF} << 24 | int64{red} << 16 | int64{green} << 8 | int64{blue};
  list->setInt(ChannelContext::kChannelColorKey, color);
  fInfoListener->setChannelContextInfos(list.get());
  return false;
}

std::pair<double, bool> VSTWrapper::GetParamValueByString(uint32_t id, const std::string& text) {
  String128 wide{};
  bridge::Utf8ToWideBuffer(text, wide, 128);
  ParamValue value = 0.0;
  if (Controller()->getParamValueByString(id, wide, value) != kResultOk) return {0.0, false};
  return {value, true};
}

void VSTWrapper::BeginEdit(uint32_t id) {
  if (!fOwner) return;
  fOwner->SendEditGesture(id, VSTWrapperOwner::kBeginGesture);
  fOwner->MarkSettingsChanged();
  fOwner->MarkBeginEdit(id);
}

void VSTWrapper::EndEdit(uint32_t id) {
  if (!fOwner) return;
  fOwner->SendEditGesture(id, VSTWrapperOwner::kEndGesture);
  fOwner->MarkSettingsChanged();
}

tresult VSTWrapper::GetComponentState(IBStream* stream) { return Component()->getState(stream); }

tresult VSTWrapper::GetControllerState(IBStream* stream) { return Controller()->getState(stream); }

tresult VSTWrapper::SetComponentState(IBStream* stream) {
  int64 start = 0;
  if (stream) stream->tell(&start);
  Component()->setState(stream);
  if (stream) stream->seek(start, IBStream::kIBSeekSet, nullptr);
  return Controller()->setComponentState(stream);
}

tresult VSTWrapper::SetControllerState(IBStream* stream) { return Controller()->setState(stream); }

int32_t VSTWrapper::FirstMainBus(Direction direction) {
  const int32 count = Component()->getBusCount(kAudio, direction);
  for (int32 i = 0; i < count; ++i) {
    BusInfo info{};
    if (Component()->getBusInfo(kAudio, direction, i, info) == kResultOk && info.busType == kMain)
      return i;
  }
  return -1;
}

int32_t VSTWrapper::GetMainBusChannelCount(Direction direction) {
  const int32_t bus = FirstMainBus(direction);
  if (bus < 0) return 0;
  BusInfo info{};
  Component()->getBusInfo(kAudio, direction, bus, info);
  return info.channelCount;
}

vst3::IPtr<IPlugView> VSTWrapper::CreateEditorView() {
  return vst3::IPtr<IPlugView>::Adopt(Controller()->createView(ViewType::kEditor));
}

std::pair<std::string, bool> VSTWrapper::GetParamValueString(uint32_t id, double value) {
  // A plug-in's normalized values lie in 0-1 whatever the host asks: one beyond gets its end's
  // text, one that is no number none.
  if (std::isnan(value)) return {"", false};
  value = std::clamp(value, 0.0, 1.0);
  String128 text{};
  if (Controller()->getParamStringByValue(id, value, text) != kResultOk) return {"", false};
  return {vst3::ToUtf8(text, 128), true};
}

bridge::SpeakerArrangementArray VSTWrapper::MakeArrangementList(Direction direction,
                                                                int64_t requested) {
  const int32 count = std::max(Component()->getBusCount(kAudio, direction), 0);
  std::vector<int64_t> entries;
  bool mainMet = false;
  for (int32 i = 0; i < count; ++i) {
    BusInfo info{};
    SpeakerArrangement current = 0;
    if (Component()->getBusInfo(kAudio, direction, i, info) != kResultOk ||
        fAudioProcessor->getBusArrangement(direction, i, current) != kResultOk) {
      entries.push_back(0);
    } else if (info.busType == kMain && !mainMet) {
      mainMet = true;
      entries.push_back(requested);
    } else {
      entries.push_back(static_cast<int64_t>(current));
    }
  }
  if (!mainMet && requested != 0) entries.insert(entries.begin(), requested);
  bridge::SpeakerArrangementArray list;
  list.Resize(static_cast<int32_t>(entries.size()));
  std::copy(entries.begin(), entries.end(), list.Data());
  return list;
}

bool VSTWrapper::MainBusHasArrangement(int64_t arrangement, Direction direction) {
  const int32_t bus = FirstMainBus(direction);
  if (bus < 0) return arrangement == 0;
  SpeakerArrangement current = 0;
  return fAudioProcessor->getBusArrangement(direction, bus, current) == kResultOk &&
         static_cast<int64_t>(current) == arrangement;
}

int32_t VSTWrapper::SetBusArrangement(const bridge::ChannelFormat& format, bool force) {
  int64_t input = format.inSpeakerArrangement;
  const int64_t output = format.outSpeakerArrangement;
  if (input == static_cast<int64_t>(SpeakerArr::kMono) &&
      output == static_cast<int64_t>(SpeakerArr::kStereo))
    input = static_cast<int64_t>(SpeakerArr::kStereo);
  bridge::SpeakerArrangementArray inputs = MakeArrangementList(kInput, input);
  bridge::SpeakerArrangementArray outputs = MakeArrangementList(kOutput, output);
  static_assert(sizeof(SpeakerArrangement) == sizeof(int64_t));
  const tresult result = fAudioProcessor->setBusArrangements(
      reinterpret_cast<SpeakerArrangement*>(inputs.Data()), inputs.Count(),
      reinterpret_cast<SpeakerArrangement*>(outputs.Data()), outputs.Count());
  if (!MainBusHasArrangement(input, kInput) || !MainBusHasArrangement(output, kOutput)) return 1;
  if (force) return 0;
  return result != kResultOk ? 2 : 0;
}
