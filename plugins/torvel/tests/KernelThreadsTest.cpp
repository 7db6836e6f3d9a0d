// The meter crosses threads: the editor and the mini display read it, change the meter mode
// and open and close samplers while the audio thread renders.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "Compressor1176Kernel.h"

namespace torvel {
namespace {

using VexaPluginFramework::ChannelRecord;

TEST(KernelThreads, ReadersSeeWholeRingsWhileAudioRuns) {
  Compressor1176StereoKernel kernel;
  constexpr int32_t kBlock = 256;
  kernel.SetSampleRate(48000.0);
  kernel.SetMaxFrames(kBlock);
  kernel.Activate();

  std::atomic<bool> done{false};
  std::atomic<int> reads{0};
  std::atomic<bool> bad{false};
  std::thread editor([&] {
    int round = 0;
    while (!done.load()) {
      const uint32_t a = kernel.OpenMeterSampler();
      const uint32_t b = kernel.OpenMeterSampler();
      kernel.SetMeterMode(1 + round % 3);
      for (int i = 0; i < 20; ++i) {
        for (uint32_t h : {a, b}) {
          const MeterData d = kernel.ReadMeterData(h);
          if (d.index >= uint32_t(kMeterRingSize)) bad = true;
          for (float v : d.values)
            if (!(v >= float(MeterFilter::kRest) && v <= float(MeterFilter::kTop))) bad = true;
          ++reads;
        }
        std::this_thread::yield();
      }
      kernel.CloseMeterSampler(a);
      kernel.CloseMeterSampler(b);
      ++round;
    }
  });

  std::vector<float> in[2], out[2];
  for (int c = 0; c < 2; ++c) in[c].resize(kBlock), out[c].resize(kBlock);
  const ZunRampValue ramps[kCircuitControls] = {{9, 0}, {5, 0}, {6, 0}, {5, 0}, {1, 0}, {0, 0}};
  int64_t frame = 0;
  for (int block = 0; block < 1500 || reads.load() < 200; ++block) {
    const bool quiet = (block / 100) % 3 == 2;
    ChannelRecord inRecord(2), outRecord(2);
    for (int c = 0; c < 2; ++c) {
      for (int32_t i = 0; i < kBlock; ++i)
        in[c][size_t(i)] =
            quiet ? 0.0f
                  : float(std::sin(2 * 3.14159265358979 * 440.0 * double(frame + i) / 48000.0));
      inRecord.buffers[c] = in[c].data();
      inRecord.silent[c] = quiet;
      outRecord.buffers[c] = out[c].data();
    }
    kernel.Process(&inRecord, &outRecord, nullptr, 0, nullptr, 0, ramps, 0, kBlock);
    frame += kBlock;
  }
  done = true;
  editor.join();
  EXPECT_FALSE(bad.load());
}

}  // namespace
}  // namespace torvel
