#include "shell/VSTWrapper.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "cache/ChannelFormats.h"
#include "shell/Locks.h"
#include "shell/ZUNApplication.h"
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
                                               const VST_Class_Spec& spec) {
  ZUNApplication::Get();
  const std::vector<VST3::Hosting::ClassInfo> classes = GetAudioModuleClasses(module);
  auto at = std::lower_bound(classes.begin(), classes.end(), spec.fClassID, ClassIDLess);
  if (at == classes.end() || ToClassID(at->ID()) != spec.fClassID) return nullptr;
  std::unique_ptr<VSTWrapper> wrapper(new VSTWrapper(std::move(module), spec, *at));
  if (!wrapper->Initialize()) return nullptr;
  return wrapper;
}

VSTWrapper::VSTWrapper(std::shared_ptr<VST3::Hosting::Module> module, const VST_Class_Spec& spec,
                       VST3::Hosting::ClassInfo classInfo)
    : fModule(std::move(module)), fClassSpec(spec), fClassInfo(std::move(classInfo)) {
  fProvider = std::make_shared<PlugProvider>(fModule->getFactory(), fClassInfo);
}

VSTWrapper::VSTWrapper(std::shared_ptr<VST3::Hosting::Module> module, const VST_Class_Spec& spec,
                       VST3::Hosting::ClassInfo classInfo, std::shared_ptr<PlugProvider> provider)
    : fModule(std::move(module)),
      fProvider(std::move(provider)),
      fClassSpec(spec),
      fClassInfo(std::move(classInfo)) {
  if (!fProvider || !Component() || !Controller() || !Inspect())
    throw std::runtime_error("the class cannot be initialised");
}

VSTWrapper::~VSTWrapper() {
  fAudioProcessor.reset();
  fProvider.reset();  // the last owner terminates and releases the controller and the component
  fModule.reset();    // last: the plug-in's code goes with it
}

bool VSTWrapper::Initialize() {
  // A provider that could not make a component or a controller sets nothing up.
  if (!fProvider->setupPlugin(ZUNApplication::Get()) || !Component() || !Controller()) return false;
  return Inspect();
}

bool VSTWrapper::Inspect() {
  fAudioProcessor = vst3::QueryInterface<IAudioProcessor>(Component());
  if (!fAudioProcessor) return false;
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
