// The editor reads the trigger indicator on its own thread while the audio thread renders
// notes and silences.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "FollowerTestSupport.h"
#include "SynthFollowerKernel.h"

using namespace drommel;
using drommel::testing::Bus;
using drommel::testing::Settings;

TEST(DrommelKernelThreads, EditorReadsTheIndicatorWhileAudioRenders) {
  StereoKernel k;
  k.SetSampleRate(48000.0);
  k.SetMaxFrames(256);
  k.Activate();
  std::atomic<bool> done{false};
  int seenOpen = 0, seenClosed = 0;
  std::thread editor([&] {
    while (!done.load()) (k.GetTriggerIndicator() ? seenOpen : seenClosed)++;
  });
  Bus in(2, 256), out(2, 256);
  const auto params = Settings().Host();
  for (int slice = 0; slice < 2000; ++slice) {
    const bool note = (slice / 100) % 2 == 0;
    for (auto& channel : in.data)
      for (int i = 0; i < 256; ++i)
        channel[size_t(i)] =
            note ? 0.5f * std::sin(2.0f * float(M_PI) * 55.0f * float(slice * 256 + i) / 48000.0f)
                 : 0.0f;
    in.Flag(!note);
    k.Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, 256);
  }
  done = true;
  editor.join();
  EXPECT_GT(seenOpen + seenClosed, 0);
}
