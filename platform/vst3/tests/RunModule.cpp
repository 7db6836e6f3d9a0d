// vst3_run_module BUNDLE: loads a module, sets its first effect class up and runs one block
// of silence through it, saying on stdout how far it got. Exit code 0 when the block was
// processed, 2 when the module or the class could not be set up, 3 when processing failed.
#include <cstdio>
#include <vector>

#include "vst3/HostClasses.h"
#include "vst3/Module.h"
#include "vst3/PlugProvider.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

class Host : public vst3::Object<IHostApplication> {
 public:
  tresult getName(String128 name) override {
    name[0] = 0;
    return kResultOk;
  }
  tresult createInstance(TUID cid, TUID iid, void** obj) override {
    return CreateHostInstance(cid, iid, obj);
  }
};

int Run(const char* path) {
  std::string error;
  auto module = VST3::Hosting::Module::create(path, error);
  if (!module) {
    std::printf("load failed: %s\n", error.c_str());
    return 2;
  }
  std::printf("loaded\n");
  std::fflush(stdout);
  for (const auto& info : module->getFactory().classInfos()) {
    if (info.category() != kVstAudioEffectClass) continue;
    auto host = vst3::IPtr<IHostApplication>::Adopt(new Host());
    PlugProvider provider(module->getFactory(), info);
    if (!provider.setupPlugin(host.get())) {
      std::printf("setup failed\n");
      return 2;
    }
    std::printf("set up\n");
    auto processor = vst3::QueryInterface<IAudioProcessor>(provider.getComponent());
    if (!processor) return 2;
    ProcessSetup setup{kRealtime, kSample32, 64, 48000.0};
    processor->setupProcessing(setup);
    provider.getComponent()->setActive(true);
    processor->setProcessing(true);

    std::vector<float> in(128, 0.0f), out(128, 0.0f);
    float* inputs[2] = {in.data(), in.data() + 64};
    float* outputs[2] = {out.data(), out.data() + 64};
    AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = 2;
    inBus.channelBuffers32 = inputs;
    outBus.numChannels = 2;
    outBus.channelBuffers32 = outputs;
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = 64;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    tresult result = processor->process(data);
    std::printf("process %d\n", result);

    processor->setProcessing(false);
    provider.getComponent()->setActive(false);
    return result == kResultOk ? 0 : 3;
  }
  std::printf("no effect class\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vst3_run_module BUNDLE\n");
    return 2;
  }
  return Run(argv[1]);
}
