// The editor reads the kernel's six read-backs on its own thread while the audio thread
// renders: plain values without a lock, never a torn or out-of-range one.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "OvraneKernels.h"

using namespace ovrane;
using VexaPluginFramework::ChannelRecord;

TEST(OvraneKernelThreads, ReadBacksWhileRendering) {
  StereoKernel kernel;
  kernel.SetSampleRate(48000.0);
  kernel.SetMaxFrames(256);
  kernel.Activate();
  std::vector<ZunRampValue> params(94, ZunRampValue{0.0f, 0.0f});
  for (int i : {0, 6, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 23, 24})
    params[size_t(i)].value = 0.5f;
  for (int i : {1, 2, 3, 4, 9}) params[size_t(i)].value = 1.0f;
  params[5].value = params[7].value = std::log2(20000.0f);
  params[25].value = 3.5f;
  params[26].value = 15.0f;
  params[27].value = 2.0f;
  params[28].value = params[29].value = 50.5f;
  for (int k = 0; k < 16; k += 2) params[size_t(30 + k)].value = 1.0f;
  params[83].value = 4.0f;
  kernel.fTimeInfo.flag = 1;

  std::atomic<bool> done{false};
  std::atomic<int> bad{0};
  std::thread editor([&] {
    while (!done.load()) {
      const int32_t step = kernel.GetPatternStep();
      const int32_t s1 = kernel.GetEnvelope1Stage(), s2 = kernel.GetEnvelope2Stage();
      if (step < 1 || step > 16 || s1 < 0 || s1 > 5 || s2 < 0 || s2 > 5) ++bad;
      (void)kernel.IsGateOpen();
      (void)kernel.IsEnvelope1Finished();
      (void)kernel.IsEnvelope2Finished();
    }
  });
  std::vector<float> l(256), r(256), ol(256), orr(256);
  ChannelRecord in(2), out(2);
  in.buffers[0] = l.data();
  in.buffers[1] = r.data();
  out.buffers[0] = ol.data();
  out.buffers[1] = orr.data();
  for (int slice = 0; slice < 400; ++slice) {
    const bool note = (slice / 20) % 2 == 0;
    for (int i = 0; i < 256; ++i)
      l[size_t(i)] = r[size_t(i)] =
          note ? 0.5f * std::sin(2.0f * float(M_PI) * 110.0f * float(slice * 256 + i) / 48000.0f)
               : 0.0f;
    in.silent[0] = in.silent[1] = note ? 0 : 1;
    kernel.Process(&in, &out, nullptr, 0, nullptr, 0, params.data(), 0, 256);
    kernel.fTimeInfo.Advance(256);
  }
  done = true;
  editor.join();
  EXPECT_EQ(bad.load(), 0);
}
