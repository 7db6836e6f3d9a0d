#include "VstTests.h"

#include <bit>
#include <cmath>
#include <set>
#include <string>

#include "ExaminerState.h"
#include "shell/BundleResources.h"
#include "shell/VST3EventList.h"
#include "shell/VST3ParameterChanges.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace examiner {

bool VstTestBase::setup() {
  if (!fProvider->getComponent() && !fProvider->setupPlugin(State().hostContext)) return false;
  fComponent = fProvider->getComponent();
  fController = fProvider->getController();
  return fComponent && fController;
}

bool VstTestBase::run(ITestResult*) { return true; }

bool VstTestBase::teardown() {
  if (!State().useGlobalInstance) fProvider->releasePlugIn();
  fComponent = nullptr;
  fController = nullptr;
  return true;
}

const char* VstTestBase::getDescription() {
  return "Sets the class up and tears it down; makes no further checks";
}

namespace {

constexpr int32 kMaxBlock = 1024;
constexpr int32 kBlock = 256;
constexpr double kSampleRate = 44100.0;

std::string Name(int32_t number) { return BundleResources::GetString(number).fText; }

// ---------------------------------------------------------------------------------------------
// General tests.

// Calls `check` (media type, direction, index) for every bus; false at the first false.
template <class Check>
bool EachBus(IComponent* component, Check check) {
  for (MediaType type : {kAudio, kEvent})
    for (BusDirection dir : {kInput, kOutput}) {
      const int32 count = component->getBusCount(type, dir);
      for (int32 i = 0; i < count; ++i)
        if (!check(type, dir, i)) return false;
    }
  return true;
}

std::string BusText(int32 index) { return "bus " + std::to_string(index); }

bool Fail(ITestResult* result, const std::string& message) {
  result->addErrorMessage(message);
  return false;
}

class ScanBusesTest final : public VstTestBase {
 public:
  using VstTestBase::VstTestBase;
  const char* getDescription() override {
    return "Every bus the component counts can be described";
  }
  bool run(ITestResult* result) override {
    return EachBus(fComponent, [&](MediaType type, BusDirection dir, int32 i) {
      BusInfo info{};
      if (fComponent->getBusInfo(type, dir, i, info) != kResultOk)
        return Fail(result, BusText(i) + " cannot be described");
      if (info.channelCount < 0) return Fail(result, BusText(i) + " has a negative channel count");
      return true;
    });
  }
};

class ScanParametersTest final : public VstTestBase {
 public:
  using VstTestBase::VstTestBase;
  const char* getDescription() override {
    return "Every parameter can be described, with its own id, a default within 0 to 1, a "
           "step count of 0 or more, and at most one bypass";
  }
  bool run(ITestResult* result) override {
    const int32 count = fController->getParameterCount();
    if (count < 0) return Fail(result, "negative parameter count");
    std::set<ParamID> ids;
    int bypasses = 0;
    for (int32 i = 0; i < count; ++i) {
      ParameterInfo info{};
      const std::string which = "parameter " + std::to_string(i);
      if (fController->getParameterInfo(i, info) != kResultOk)
        return Fail(result, which + " cannot be described");
      if (!ids.insert(info.id).second)
        return Fail(result, which + " repeats the id " + std::to_string(info.id));
      if (!(info.defaultNormalizedValue >= 0.0 && info.defaultNormalizedValue <= 1.0))
        return Fail(result, which + " has a default outside 0 to 1");
      if (info.stepCount < 0) return Fail(result, which + " has a negative step count");
      if (info.flags & ParameterInfo::kIsBypass) ++bypasses;
    }
    if (bypasses > 1) return Fail(result, "more than one bypass parameter");
    return true;
  }
};

class TerminateInitializeTest final : public VstTestBase {
 public:
  using VstTestBase::VstTestBase;
  const char* getDescription() override { return "The component terminates and initialises again"; }
  bool run(ITestResult* result) override {
    if (fComponent->terminate() != kResultOk) return Fail(result, "terminate failed");
    if (fComponent->initialize(State().hostContext) != kResultOk)
      return Fail(result, "initialize failed");
    return true;
  }
};

class ValidStateTransitionTest final : public VstTestBase {
 public:
  using VstTestBase::VstTestBase;
  const char* getDescription() override {
    return "Set up, activated, processing, stopped and deactivated three times, then "
           "terminated and initialised again";
  }
  bool run(ITestResult* result) override {
    auto processor = vst3::QueryInterface<IAudioProcessor>(fComponent);
    if (!processor) return false;
    for (int i = 0; i < 3; ++i) {
      ProcessSetup setup{kRealtime, kSample32, kMaxBlock, kSampleRate};
      if (processor->setupProcessing(setup) != kResultOk)
        return Fail(result, "setupProcessing failed");
      if (fComponent->setActive(true) != kResultOk) return Fail(result, "activation failed");
      const tresult start = processor->setProcessing(true);
      if (start != kResultOk && start != kNotImplemented)
        return Fail(result, "setProcessing (true) failed");
      processor->setProcessing(false);
      if (fComponent->setActive(false) != kResultOk) return Fail(result, "deactivation failed");
    }
    if (fComponent->terminate() != kResultOk ||
        fComponent->initialize(State().hostContext) != kResultOk)
      return Fail(result, "terminate and initialize failed");
    return true;
  }
};

class BusConsistencyTest final : public VstTestBase {
 public:
  using VstTestBase::VstTestBase;
  const char* getDescription() override {
    return "Every bus is described the same way when asked twice";
  }
  bool run(ITestResult* result) override {
    return EachBus(fComponent, [&](MediaType type, BusDirection dir, int32 i) {
      BusInfo a{}, b{};
      fComponent->getBusInfo(type, dir, i, a);
      fComponent->getBusInfo(type, dir, i, b);
      if (a.channelCount == b.channelCount && a.busType == b.busType && a.flags == b.flags &&
          std::u16string(reinterpret_cast<const char16_t*>(a.name)) ==
              std::u16string(reinterpret_cast<const char16_t*>(b.name)))
        return true;
      result->addErrorMessage(BusText(i) + " is described inconsistently");
      return false;
    });
  }
};

class BusActivationTest final : public VstTestBase {
 public:
  using VstTestBase::VstTestBase;
  const char* getDescription() override {
    return "Every bus can be activated and returned to its default activation";
  }
  bool run(ITestResult* result) override {
    return EachBus(fComponent, [&](MediaType type, BusDirection dir, int32 i) {
      BusInfo info{};
      fComponent->getBusInfo(type, dir, i, info);
      const bool byDefault = (info.flags & BusInfo::kDefaultActive) != 0;
      if (fComponent->activateBus(type, dir, i, true) == kResultOk &&
          fComponent->activateBus(type, dir, i, byDefault) == kResultOk)
        return true;
      result->addErrorMessage(BusText(i) + " cannot be activated");
      return false;
    });
  }
};

// ---------------------------------------------------------------------------------------------
// Processing tests.

// The buffers of every audio bus of one direction, in one sample size.
class BusBuffers {
 public:
  void Build(IComponent* component, IAudioProcessor* processor, BusDirection dir,
             int32 sampleSize) {
    fDouble = sampleSize == kSample64;
    const int32 count = std::max(component->getBusCount(kAudio, dir), 0);
    fBuses.assign(static_cast<size_t>(count), AudioBusBuffers{});
    fChannels.assign(static_cast<size_t>(count), {});
    fPointers.assign(static_cast<size_t>(count), {});
    for (int32 b = 0; b < count; ++b) {
      BusInfo info{};
      component->getBusInfo(kAudio, dir, b, info);
      int32 channels = info.channelCount;
      SpeakerArrangement arrangement = 0;
      if (processor->getBusArrangement(dir, b, arrangement) == kResultOk)
        channels = std::popcount(static_cast<uint64>(arrangement));
      auto& store = fChannels[static_cast<size_t>(b)];
      auto& pointers = fPointers[static_cast<size_t>(b)];
      store.assign(static_cast<size_t>(std::max(channels, 0)), std::vector<double>(kMaxBlock, 0.0));
      for (auto& channel : store) pointers.push_back(channel.data());
      AudioBusBuffers& bus = fBuses[static_cast<size_t>(b)];
      bus.numChannels = static_cast<int32>(store.size());
      bus.silenceFlags = 0;
      // 64-bit samples use the storage as it is; 32-bit ones its first half.
      bus.channelBuffers64 = reinterpret_cast<Sample64**>(pointers.data());
    }
  }
  void Clear() {
    for (auto& bus : fChannels)
      for (auto& channel : bus) std::fill(channel.begin(), channel.end(), 0.0);
  }
  bool Finite(int32 samples) const {
    for (const auto& bus : fChannels)
      for (const auto& channel : bus) {
        if (fDouble) {
          for (int32 i = 0; i < samples; ++i)
            if (!std::isfinite(channel[static_cast<size_t>(i)])) return false;
        } else {
          const auto* floats = reinterpret_cast<const float*>(channel.data());
          for (int32 i = 0; i < samples; ++i)
            if (!std::isfinite(floats[i])) return false;
        }
      }
    return true;
  }
  bool Silent(size_t bus, int32 samples) const {
    for (const auto& channel : fChannels[bus]) {
      const auto* floats = reinterpret_cast<const float*>(channel.data());
      for (int32 i = 0; i < samples; ++i)
        if (fDouble ? channel[static_cast<size_t>(i)] != 0.0 : floats[i] != 0.0f) return false;
    }
    return true;
  }
  AudioBusBuffers* Data() { return fBuses.empty() ? nullptr : fBuses.data(); }
  int32 Count() const { return static_cast<int32>(fBuses.size()); }
  AudioBusBuffers& Bus(size_t index) { return fBuses[index]; }

 private:
  bool fDouble = false;
  std::vector<AudioBusBuffers> fBuses;
  std::vector<std::vector<std::vector<double>>> fChannels;
  std::vector<std::vector<double*>> fPointers;
};

class VstProcessTest : public VstTestBase {
 public:
  VstProcessTest(ProviderPtr provider, int32 sampleSize)
      : VstTestBase(std::move(provider)), fSampleSize(sampleSize) {}

  const char* getDescription() override {
    return "Processes blocks of silence; each call succeeds and the output is finite";
  }

  bool setup() override {
    if (!VstTestBase::setup()) return false;
    fProcessor = vst3::QueryInterface<IAudioProcessor>(fComponent);
    if (!fProcessor) return false;
    fSupported = fProcessor->canProcessSampleSize(fSampleSize) == kResultOk;
    if (!fSupported) return true;
    PrepareBuses();
    ProcessSetup setup{kRealtime, fSampleSize, kMaxBlock, kSampleRate};
    if (fProcessor->setupProcessing(setup) != kResultOk) return false;
    fInputs.Build(fComponent, fProcessor.get(), kInput, fSampleSize);
    fOutputs.Build(fComponent, fProcessor.get(), kOutput, fSampleSize);
    if (fComponent->setActive(true) != kResultOk) return false;
    fActive = true;
    fProcessor->setProcessing(true);
    return true;
  }

  bool teardown() override {
    if (fActive) {
      fProcessor->setProcessing(false);
      fComponent->setActive(false);
      fActive = false;
    }
    fProcessor.reset();
    return VstTestBase::teardown();
  }

  bool run(ITestResult* result) override {
    if (!Supported(result)) return true;
    for (int i = 0; i < 3; ++i)
      if (!ProcessChecked(result, kBlock)) return false;
    return true;
  }

 protected:
  virtual void PrepareBuses() {}

  bool Supported(ITestResult* result) {
    if (fSupported) return true;
    result->addMessage(fSampleSize == kSample64 ? "64-bit processing not supported"
                                                : "32-bit processing not supported");
    return false;
  }

  tresult Process(int32 samples, IParameterChanges* changes = nullptr) {
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = fSampleSize;
    data.numSamples = samples;
    data.numInputs = fInputs.Count();
    data.numOutputs = fOutputs.Count();
    data.inputs = fInputs.Data();
    data.outputs = fOutputs.Data();
    data.inputParameterChanges = changes ? changes : fNoChanges.get();
    data.outputParameterChanges = fOutputChanges.get();
    data.inputEvents = fEvents.get();
    fOutputChanges->Clear();
    return fProcessor->process(data);
  }

  // One block of silence: the call succeeds and the output is finite.
  bool ProcessChecked(ITestResult* result, int32 samples, IParameterChanges* changes = nullptr) {
    fInputs.Clear();
    fOutputs.Clear();
    if (Process(samples, changes) != kResultOk)
      return Fail(result, "process failed for a block of " + std::to_string(samples));
    if (!fOutputs.Finite(samples)) return Fail(result, "output is not finite");
    return true;
  }

  int32 fSampleSize;
  bool fSupported = false;
  bool fActive = false;
  vst3::IPtr<IAudioProcessor> fProcessor;
  BusBuffers fInputs;
  BusBuffers fOutputs;
  vst3::IPtr<VST3ParameterSet> fNoChanges =
      vst3::IPtr<VST3ParameterSet>::Adopt(new VST3ParameterSet());
  vst3::IPtr<VST3ParameterSet> fOutputChanges =
      vst3::IPtr<VST3ParameterSet>::Adopt(new VST3ParameterSet());
  vst3::IPtr<VST3EventList> fEvents = vst3::IPtr<VST3EventList>::Adopt(new VST3EventList());
};

class SilenceFlagsTest final : public VstProcessTest {
 public:
  using VstProcessTest::VstProcessTest;
  const char* getDescription() override {
    return "Processes with every pattern of input silence flags; each call succeeds and no "
           "output flag names a channel the bus lacks";
  }
  bool run(ITestResult* result) override {
    if (!Supported(result)) return true;
    const int32 channels = fInputs.Count() > 0 ? std::min(fInputs.Bus(0).numChannels, 4) : 0;
    for (uint64 flags = 0; flags < (uint64{1} << channels); ++flags) {
      fInputs.Clear();
      fInputs.Bus(0).silenceFlags = flags;
      if (Process(kBlock) != kResultOk)
        return Fail(result, "process failed with input silence flags " + std::to_string(flags));
      for (int32 b = 0; b < fOutputs.Count(); ++b) {
        const AudioBusBuffers& bus = fOutputs.Bus(static_cast<size_t>(b));
        if (bus.numChannels < 64 && (bus.silenceFlags >> bus.numChannels) != 0)
          return Fail(result, "output silence flags beyond the bus's channels");
      }
    }
    if (fInputs.Count() > 0) fInputs.Bus(0).silenceFlags = 0;
    return true;
  }
};

class SilenceProcessingTest final : public VstProcessTest {
 public:
  using VstProcessTest::VstProcessTest;
  const char* getDescription() override {
    return "Processes silent inputs flagged silent; each call succeeds and the output is finite";
  }
  bool run(ITestResult* result) override {
    if (!Supported(result)) return true;
    for (int32 b = 0; b < fInputs.Count(); ++b) {
      AudioBusBuffers& bus = fInputs.Bus(static_cast<size_t>(b));
      bus.silenceFlags = bus.numChannels >= 64 ? ~uint64{0} : (uint64{1} << bus.numChannels) - 1;
    }
    for (int i = 0; i < 3; ++i)
      if (!ProcessChecked(result, kBlock)) return false;
    for (int32 b = 0; b < fOutputs.Count(); ++b)
      if (fOutputs.Silent(static_cast<size_t>(b), kBlock) &&
          fOutputs.Bus(static_cast<size_t>(b)).silenceFlags == 0)
        result->addMessage("silent output without silence flags");
    return true;
  }
};

// Flushing parameters: a call of no samples, (1) without buses, (2) with buses of no
// channels, (3) without buses and without changes.
class FlushParamTest final : public VstProcessTest {
 public:
  FlushParamTest(ProviderPtr provider, int32 sampleSize, int kind)
      : VstProcessTest(std::move(provider), sampleSize), fKind(kind) {}
  const char* getDescription() override {
    return "Processes no samples to flush parameter changes; the call succeeds";
  }
  bool run(ITestResult* result) override {
    if (!Supported(result)) return true;
    auto changes = vst3::IPtr<VST3ParameterSet>::Adopt(new VST3ParameterSet());
    if (fKind != 3) {
      const int32 count = fController->getParameterCount();
      for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (fController->getParameterInfo(i, info) != kResultOk ||
            !(info.flags & ParameterInfo::kCanAutomate))
          continue;
        int32 index = 0;
        changes->Add(info.id, index)->addPoint(0, info.defaultNormalizedValue, index);
        break;
      }
    }
    std::vector<AudioBusBuffers> in(static_cast<size_t>(fInputs.Count()), AudioBusBuffers{});
    std::vector<AudioBusBuffers> out(static_cast<size_t>(fOutputs.Count()), AudioBusBuffers{});
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = fSampleSize;
    data.numSamples = 0;
    if (fKind == 2) {
      data.numInputs = static_cast<int32>(in.size());
      data.numOutputs = static_cast<int32>(out.size());
      data.inputs = in.empty() ? nullptr : in.data();
      data.outputs = out.empty() ? nullptr : out.data();
    }
    data.inputParameterChanges = changes.get();
    if (fProcessor->process(data) != kResultOk) return Fail(result, "flushing parameters failed");
    return true;
  }

 private:
  int fKind;
};

class VariableBlockSizeTest final : public VstProcessTest {
 public:
  using VstProcessTest::VstProcessTest;
  const char* getDescription() override {
    return "Processes blocks of sizes from 1 to the maximum; each call succeeds and the output "
           "is finite";
  }
  bool run(ITestResult* result) override {
    if (!Supported(result)) return true;
    for (int32 samples : {1, 7, 64, 129, kMaxBlock, 3, 500, 2})
      if (!ProcessChecked(result, samples)) return false;
    return true;
  }
};

class SpeakerArrangementTest final : public VstProcessTest {
 public:
  SpeakerArrangementTest(ProviderPtr provider, int32 sampleSize, SpeakerArrangement arrangement)
      : VstProcessTest(std::move(provider), sampleSize), fArrangement(arrangement) {}
  const char* getDescription() override {
    return "Asks for the arrangement on every main bus; when the class takes it, it reports "
           "it back and processes silence into finite output";
  }
  bool run(ITestResult* result) override {
    if (!Supported(result)) return true;
    if (!fAccepted) {
      result->addMessage("arrangement not supported");
      return true;
    }
    for (BusDirection dir : {kInput, kOutput}) {
      const int32 count = fComponent->getBusCount(kAudio, dir);
      for (int32 i = 0; i < count; ++i) {
        BusInfo info{};
        SpeakerArrangement now = 0;
        if (fComponent->getBusInfo(kAudio, dir, i, info) == kResultOk && info.busType == kMain &&
            (fProcessor->getBusArrangement(dir, i, now) != kResultOk || now != fArrangement))
          return Fail(result, "the arrangement taken is not the one reported");
      }
    }
    for (int i = 0; i < 3; ++i)
      if (!ProcessChecked(result, kBlock)) return false;
    return true;
  }

 protected:
  void PrepareBuses() override {
    std::vector<SpeakerArrangement> lists[2];
    for (BusDirection dir : {kInput, kOutput}) {
      const int32 count = fComponent->getBusCount(kAudio, dir);
      for (int32 i = 0; i < count; ++i) {
        BusInfo info{};
        SpeakerArrangement now = 0;
        fComponent->getBusInfo(kAudio, dir, i, info);
        fProcessor->getBusArrangement(dir, i, now);
        lists[dir].push_back(info.busType == kMain ? fArrangement : now);
      }
    }
    fAccepted = fProcessor->setBusArrangements(
                    lists[kInput].data(), static_cast<int32>(lists[kInput].size()),
                    lists[kOutput].data(), static_cast<int32>(lists[kOutput].size())) == kResultOk;
  }

 private:
  SpeakerArrangement fArrangement;
  bool fAccepted = false;
};

class AutomationTest final : public VstProcessTest {
 public:
  AutomationTest(ProviderPtr provider, int32 sampleSize, bool subBlock)
      : VstProcessTest(std::move(provider), sampleSize), fSubBlock(subBlock) {}
  const char* getDescription() override {
    return "Processes blocks while every automatable parameter sweeps from 0 to 1, one value "
           "per block or several within it; each call succeeds and the output is finite";
  }
  bool run(ITestResult* result) override {
    if (!Supported(result)) return true;
    std::vector<ParamID> ids;
    const int32 count = fController->getParameterCount();
    for (int32 i = 0; i < count && ids.size() < 256; ++i) {
      ParameterInfo info{};
      if (fController->getParameterInfo(i, info) == kResultOk &&
          (info.flags & ParameterInfo::kCanAutomate) && !(info.flags & ParameterInfo::kIsReadOnly))
        ids.push_back(info.id);
    }
    auto changes = vst3::IPtr<VST3ParameterSet>::Adopt(new VST3ParameterSet());
    constexpr int kBlocks = 4;
    const int points = fSubBlock ? 4 : 1;
    for (int block = 0; block < kBlocks; ++block) {
      changes->Clear();
      for (ParamID id : ids) {
        int32 index = 0;
        IParamValueQueue* queue = changes->Add(id, index);
        for (int p = 0; p < points; ++p) {
          const double value = static_cast<double>(block * points + p) / (kBlocks * points - 1);
          int32 pointIndex = 0;
          queue->addPoint(p * (kBlock / points), value, pointIndex);
        }
      }
      if (!ProcessChecked(result, kBlock, changes.get())) return false;
    }
    return true;
  }

 private:
  bool fSubBlock;
};

}  // namespace

void AddGeneralTests(TestSuite& suite, const ProviderPtr& provider,
                     std::unique_ptr<ITest> infoTest) {
  auto plain = [&] { return std::make_unique<VstTestBase>(provider); };
  suite.addTest(Name(569), plain());
  suite.addTest(Name(564), std::make_unique<ScanBusesTest>(provider));
  suite.addTest(Name(565), std::make_unique<ScanParametersTest>(provider));
  suite.addTest(Name(566), plain());
  suite.addTest(Name(570), plain());
  suite.addTest(Name(571), plain());
  suite.addTest(Name(563), std::make_unique<TerminateInitializeTest>(provider));
  suite.addTest(Name(572), plain());
  suite.addTest(Name(574), std::make_unique<ValidStateTransitionTest>(provider));
  suite.addTest(Name(577), std::make_unique<BusConsistencyTest>(provider));
  suite.addTest(Name(584), std::make_unique<BusActivationTest>(provider));
  suite.addTest(Name(588), plain());
  suite.addTest(Name(562), plain());
  suite.addTest(Name(567), plain());
  suite.addTest(Name(568), plain());
  suite.addTest(Name(590), std::move(infoTest));
}

void AddPrecisionTests(TestSuite& suite, const ProviderPtr& provider, int32 size) {
  suite.addTest(Name(573), std::make_unique<VstProcessTest>(provider, size));
  suite.addTest(Name(579), std::make_unique<SilenceFlagsTest>(provider, size));
  suite.addTest(Name(580), std::make_unique<SilenceProcessingTest>(provider, size));
  suite.addTest(Name(581), std::make_unique<FlushParamTest>(provider, size, 1));
  suite.addTest(Name(582), std::make_unique<FlushParamTest>(provider, size, 2));
  suite.addTest(Name(583), std::make_unique<FlushParamTest>(provider, size, 3));
  suite.addTest(Name(586), std::make_unique<VariableBlockSizeTest>(provider, size));
  // Process Format: the sample size is what every test here already varies.
  suite.addTest(Name(587), std::make_unique<VstTestBase>(provider));
  suite.addTest(Name(591),
                std::make_unique<SpeakerArrangementTest>(provider, size, SpeakerArr::kStereo));
  suite.addTest(Name(592),
                std::make_unique<SpeakerArrangementTest>(provider, size, SpeakerArr::kMono));
  suite.addTest(Name(593), std::make_unique<AutomationTest>(provider, size, false));
  suite.addTest(Name(594), std::make_unique<AutomationTest>(provider, size, true));
}

}  // namespace examiner
