// The editor polls the kernel's read-backs on its idle tick while the audio thread renders.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "EditorTestSupport.h"
#include "MainPane.h"
#include "ModulatorPages.h"
#include "PaneBuilding.h"

using namespace ovrane;
using namespace ovrane::test;

// The editor polls the kernel on its own thread while the audio thread renders: the pattern
// lamp moves with the pattern.
TEST(OvraneMainPane, PatternLampMovesWhileAudioRenders) {
  struct KernelHost : RecordingHost {
    const OvraneBassKernel* kernel = nullptr;
    double ReadValue(int32_t id) override {
      if (id >= param::kCurrentPatternStep && id <= param::kEnvelope2Finished)
        return Product().GetScalarParamDef(id)->GetManipulator()->GetValue(
            const_cast<OvraneBassKernel*>(kernel));
      return RecordingHost::ReadValue(id);
    }
  };
  MonoToStereoKernel kernel;
  kernel.SetSampleRate(48000.0);
  kernel.SetMaxFrames(256);
  kernel.Activate();
  std::vector<ZunRampValue> params(94, ZunRampValue{0.0f, 0.0f});
  for (const auto& [id, def] : Product().GetVariant(1).GetParams()) {
    const int32_t index = Product().GetVariant(1).GetRampIndex(id);
    if (index >= 0)
      params[size_t(index)].value =
          float(dynamic_cast<const VexaPluginFramework::ScalarParamDef*>(def)->GetDefault());
  }
  params[param::kPatternSpeed].value = 0;  // a 64th note a step
  kernel.fTimeInfo.flag = 1;               // the transport runs

  EditorHarness h(kMonoToStereoVariant);
  KernelHost host;
  host.kernel = &kernel;
  host.values = h.host.values;
  h.editor =
      std::make_unique<VexaPluginFramework::ParamProxyEditor>(&host, Product().GetVariant(1));
  h.proxies = h.editor->GetParamProxyMgr();
  auto* main = AdoptSubpane(
      *h.root, std::make_unique<MainPane>(Product().FindVariant(1), h.root.get(), h.proxies));
  main->GetTabSwitcher()->Show(2);
  PatternStepsPane& steps = *main->GetPatternPane()->GetSteps();

  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> in(256), l(256), r(256);
    VexaPluginFramework::ChannelRecord input(1), output(2);
    input.buffers[0] = in.data();
    output.buffers[0] = l.data();
    output.buffers[1] = r.data();
    for (int slice = 0; !done.load() && slice < 4000; ++slice) {
      for (int i = 0; i < 256; ++i)
        in[size_t(i)] =
            0.5f * std::sin(2.0f * float(M_PI) * 110.0f * float(slice * 256 + i) / 48000.0f);
      kernel.Process(&input, &output, nullptr, 0, nullptr, 0, params.data(), 0, 256);
      kernel.fTimeInfo.Advance(256);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  std::set<int> seen;
  for (int tick = 0; tick < 400 && seen.size() < 4; ++tick) {
    h.root->Idle();
    const int step = steps.GetCurrentStep();
    ASSERT_GE(step, -1);
    ASSERT_LT(step, 16);
    if (step >= 0) seen.insert(step);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  done = true;
  audio.join();
  EXPECT_GE(seen.size(), 4u) << "the lamp moved from step to step";
}
