// One effect class that misbehaves in one way, chosen when the module is built:
//   VEXA_FAULT_CRASH  traps (an illegal instruction) in initialize
//   VEXA_FAULT_HANG   says so on stdout and never returns from initialize
//   VEXA_FAULT_EXIT   ends the process through the runtime's exit in initialize (with 7, or the
//                     code VEXA_TEST_EXIT_CODE names); with VEXA_TEST_EXIT_ON_RELEASE set, works
//                     and exits so when the class object is destroyed instead
//   VEXA_FAULT_FLOOD  writes megabytes to stdout and stderr in initialize, then works
//   VEXA_FAULT_FAIL   fails every process call
//   VEXA_FAULT_STUBBORN  keeps stereo and refuses every bus arrangement, even stereo
// With VEXA_TEST_REFUSE_INITIALIZE set, any of them refuses to initialise instead.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TestModules.h"
#include "kit/Kit.h"

namespace {

using namespace vst3kit;
using namespace vst3test;

class Faulty final : public SingleEffect {
 public:
  Faulty() : SingleEffect("faulty") {
    fBuses.addAudio(kInput, u"In", SpeakerArr::kStereo);
    fBuses.addAudio(kOutput, u"Out", SpeakerArr::kStereo);
    fParams.add({1, u"Gain", u"", 0, 0.5, ParameterInfo::kCanAutomate, 0.0, 2.0, "%.2f"});
  }
#if defined(VEXA_FAULT_EXIT)
  ~Faulty() override {
    if (std::getenv(kExitOnReleaseVariable)) std::exit(ExitCode());
  }
#endif
  static FUnknown* Create() { return static_cast<IComponent*>(new Faulty()); }

#if defined(VEXA_FAULT_STUBBORN)
  tresult setBusArrangements(SpeakerArrangement*, int32 numIns, SpeakerArrangement*,
                             int32 numOuts) override {
    Log("faulty.setBusArrangements %d %d -> %d", numIns, numOuts, kResultFalse);
    return kResultFalse;
  }
#endif

 protected:
  tresult onInitialize() override {
    if (std::getenv(kRefuseInitializeVariable)) return kResultFalse;
#if defined(VEXA_FAULT_CRASH)
    __builtin_trap();
#elif defined(VEXA_FAULT_HANG)
    std::fputs("faulty: hanging in initialize\n", stdout);
    std::fflush(stdout);
    for (;;) pause();
#elif defined(VEXA_FAULT_EXIT)
    if (!std::getenv(kExitOnReleaseVariable)) std::exit(ExitCode());
#elif defined(VEXA_FAULT_FLOOD)
    Flood(stdout, kFloodStdoutBytes);
    Flood(stderr, kFloodStderrBytes);
#endif
    return kResultOk;
  }

  tresult processBlock(ProcessData& data) override {
#if defined(VEXA_FAULT_FAIL)
    (void)data;
    return kInternalError;
#else
    return SingleEffect::processBlock(data);
#endif
  }

 private:
  [[maybe_unused]] static int ExitCode() {
    const char* code = std::getenv(kExitCodeVariable);
    return code ? std::atoi(code) : kExitBundleCode;
  }
  [[maybe_unused]] static void Flood(FILE* stream, int bytes) {
    const std::string line = std::string(63, 'x') + '\n';
    for (int written = 0; written < bytes; written += static_cast<int>(line.size()))
      std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
  }
};

}  // namespace

const vst3kit::ModuleDescription& vst3kit::Describe() {
  static const ModuleDescription module{
      "Vexa Test Modules",
      "https://vexa.invalid/faulty",
      "modules@vexa.invalid",
      PFactoryInfo::kUnicode,
      2,
      {
          {kFaultyId, PClassInfo::kManyInstances, kVstAudioEffectClass, u"Vexa Faulty Effect", 0,
           "Fx", u"", u"1.0.0", u"VST 3.6.9", &Faulty::Create},
      },
  };
  return module;
}
