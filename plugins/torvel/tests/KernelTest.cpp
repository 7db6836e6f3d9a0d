// The kernel: tail, silence flags, bypass, the needle and the meter samplers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "Compressor1176Kernel.h"

namespace torvel {
namespace {

using VexaPluginFramework::ChannelRecord;

constexpr double kPi = 3.14159265358979323846;
const float kRestNeedle = static_cast<float>(MeterFilter::kRest);

struct Settings {
  float input = 5, output = 5, attack = 4, release = 4, ratio = 1, bypass = 0;
};

// A kernel as the framework drives it: rate, block size, activation, then slices.
class Rig {
 public:
  Rig(int32_t channels, double rate = 48000.0, int32_t block = 512)
      : fChannels(channels), fRate(rate), fBlock(block) {
    if (channels == 1)
      fKernel = std::make_unique<Compressor1176MonoKernel>();
    else
      fKernel = std::make_unique<Compressor1176StereoKernel>();
    fKernel->SetSampleRate(rate);
    fKernel->SetMaxFrames(block);
    fKernel->Activate();
    fIn.assign(size_t(channels), std::vector<float>(size_t(block)));
    fOut.assign(size_t(channels), std::vector<float>(size_t(block)));
  }

  Compressor1176Kernel& Kernel() { return *fKernel; }

  // One block: `signal` gives the sample of channel c at absolute frame n (0 for silence,
  // which is flagged). Returns whether the outputs were flagged silent.
  template <class Signal>
  bool Block(Signal signal, const Settings& s, bool silentInput = false) {
    ChannelRecord in(fChannels), out(fChannels);
    for (int32_t c = 0; c < fChannels; ++c) {
      for (int32_t i = 0; i < fBlock; ++i)
        fIn[size_t(c)][size_t(i)] = silentInput ? 0.0f : signal(c, fFrame + i);
      in.buffers[c] = fIn[size_t(c)].data();
      in.silent[c] = silentInput ? 1 : 0;
      out.buffers[c] = fOut[size_t(c)].data();
    }
    const ZunRampValue ramps[kCircuitControls] = {{s.input, 0},   {s.output, 0}, {s.attack, 0},
                                                  {s.release, 0}, {s.ratio, 0},  {s.bypass, 0}};
    fKernel->Process(&in, &out, nullptr, 0, nullptr, 0, ramps, 0, fBlock);
    fFrame += fBlock;
    bool silent = true;
    for (int32_t c = 0; c < fChannels; ++c) silent = silent && out.silent[c];
    return silent;
  }
  bool Silence(const Settings& s) {
    return Block([](int32_t, int64_t) { return 0.0f; }, s, true);
  }
  bool Tone(const Settings& s, float amplitude = 1.0f) {
    const double rate = fRate;
    return Block(
        [=](int32_t, int64_t n) {
          return amplitude * float(std::sin(2.0 * kPi * 1000.0 * double(n) / rate));
        },
        s);
  }

  const std::vector<std::vector<float>>& In() const { return fIn; }
  const std::vector<std::vector<float>>& Out() const { return fOut; }
  int32_t BlockSize() const { return fBlock; }

 private:
  int32_t fChannels;
  double fRate;
  int32_t fBlock;
  int64_t fFrame = 0;
  std::unique_ptr<Compressor1176Kernel> fKernel;
  std::vector<std::vector<float>> fIn, fOut;
};

TEST(Kernel, TenSecondsOfTailThenSilentAndStill) {
  Rig rig(1);
  Settings s;
  for (int b = 0; b < 20; ++b) EXPECT_FALSE(rig.Tone(s));
  // 480000 frames of tail at 48 kHz: 938 blocks of 512 still sound.
  int sounding = 0;
  for (int b = 0; b < 1000; ++b) {
    if (!rig.Silence(s)) {
      ++sounding;
    } else {
      for (float v : rig.Out()[0]) ASSERT_EQ(0.0f, v) << "block " << b;
    }
  }
  EXPECT_EQ(938, sounding);
  EXPECT_EQ(0, rig.Kernel().GetTailRemaining());
  // Sound again restarts the tail.
  EXPECT_FALSE(rig.Tone(s));
  EXPECT_EQ(rig.Kernel().GetTailFrames(), rig.Kernel().GetTailRemaining());
}

// The circuit's filters ring down through the tail: their output must reach zero without
// passing through subnormal numbers (slow on the audio thread, and a host may flag them).
TEST(Kernel, TheTailRingsDownWithoutSubnormals) {
  for (int32_t channels : {1, 2}) {
    Rig rig(channels);
    Settings s;
    s.input = 7, s.output = 2, s.attack = 3, s.release = 6, s.ratio = 9;
    for (int b = 0; b < 10; ++b) rig.Tone(s, 0.1f);
    for (int b = 0; b < 940; ++b) {
      rig.Silence(s);
      for (const auto& ch : rig.Out())
        for (float v : ch)
          ASSERT_NE(FP_SUBNORMAL, std::fpclassify(v)) << channels << " channels, block " << b;
    }
  }
}

TEST(Kernel, BypassGivesTheInputBackExactlyWhileTheCircuitRunsOn) {
  for (int32_t channels : {1, 2}) {
    Rig rig(channels);
    Settings s;
    s.input = 9;
    s.bypass = 1;
    for (int b = 0; b < 10; ++b) {
      EXPECT_FALSE(rig.Tone(s, 0.7f));
      EXPECT_EQ(rig.In(), rig.Out()) << channels << " channels, block " << b;
    }
    // Bypassed in the tail: the silent input, flagged silent.
    EXPECT_TRUE(rig.Silence(s));
    EXPECT_EQ(rig.In(), rig.Out());
    EXPECT_GT(rig.Kernel().GetTailRemaining(), 0);
    // Back from bypass the circuit has followed the signal: no burst of gain.
    s.bypass = 0;
    EXPECT_FALSE(rig.Tone(s, 0.7f));
    float peak = 0;
    for (const auto& ch : rig.Out())
      for (float v : ch) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 2.0f);
    EXPECT_GT(peak, 0.01f);
  }
}

TEST(Kernel, MeterIntervalFollowsTheRate) {
  struct Row {
    double rate;
    uint32_t interval;
  };
  // 1/240 s; never below one frame.
  const Row rows[] = {{48000, 200}, {44100, 183}, {96000, 400}, {192000, 800}, {239, 1}, {100, 1}};
  for (const Row& r : rows) {
    Rig rig(1, r.rate, 63);
    EXPECT_EQ(r.interval, rig.Kernel().GetMeterInterval()) << r.rate;
    // The ring moves at any rate, one entry per interval.
    const uint32_t h = rig.Kernel().OpenMeterSampler();
    for (int b = 0; b < 20; ++b) rig.Silence(Settings{});
    // Entries at frames interval, 2·interval, ... up to the last frame, 1259.
    EXPECT_EQ((1259 / r.interval) % kMeterRingSize, rig.Kernel().ReadMeterData(h).index) << r.rate;
  }
}

TEST(Kernel, ANewSamplerRestsUntilDataArrives) {
  Rig rig(2);
  const uint32_t first = rig.Kernel().OpenMeterSampler();
  const uint32_t second = rig.Kernel().OpenMeterSampler();
  EXPECT_EQ(first + 1, second);
  const MeterData d = rig.Kernel().ReadMeterData(first);
  for (float v : d.values) EXPECT_EQ(kRestNeedle, v);
  EXPECT_EQ(0u, d.index);
}

TEST(Kernel, EverySamplerGetsEveryUpdate) {
  Rig rig(1);
  Compressor1176Kernel& k = rig.Kernel();
  const uint32_t editor = k.OpenMeterSampler();
  const uint32_t mini = k.OpenMeterSampler();
  Settings s;
  s.input = 9;
  for (int round = 0; round < 3; ++round) {
    rig.Tone(s);
    const MeterData a = k.ReadMeterData(editor);
    const MeterData b = k.ReadMeterData(mini);
    EXPECT_EQ(a.index, b.index) << round;
    for (int i = 0; i < kMeterRingSize; ++i) EXPECT_EQ(a.values[i], b.values[i]) << round;
    // One entry every 200 frames.
    EXPECT_EQ(uint32_t(512 * (round + 1) / 200) % kMeterRingSize, a.index) << round;
  }
  // A read without new data gives the same ring again.
  const MeterData again = k.ReadMeterData(editor);
  EXPECT_EQ(k.ReadMeterData(mini).index, again.index);
}

TEST(Kernel, HandlesThatAreNotOpen) {
  Rig rig(1);
  Compressor1176Kernel& k = rig.Kernel();
  const uint32_t h = k.OpenMeterSampler();
  k.CloseMeterSampler(h);
  k.CloseMeterSampler(h);   // a second close does nothing
  k.CloseMeterSampler(77);  // nor does one of a handle never given
  rig.Tone(Settings{});
  for (uint32_t handle : {h, 77u}) {
    const MeterData d = k.ReadMeterData(handle);
    for (float v : d.values) EXPECT_EQ(kRestNeedle, v);
    EXPECT_EQ(0u, d.index);
  }
  // Handles are not reused, and the count of open samplers stayed right.
  EXPECT_EQ(h + 1, k.OpenMeterSampler());
}

float Mean(const MeterData& d) {
  float sum = 0;
  for (float v : d.values) sum += v;
  return sum / kMeterRingSize;
}

TEST(Kernel, TheNeedleInGainReductionMode) {
  Rig rig(1);
  Compressor1176Kernel& k = rig.Kernel();
  const uint32_t h = k.OpenMeterSampler();
  Settings s;
  // No reduction (the tail of silence after the rate change): 1.12 through the needle's
  // gain of 1.110417.
  for (int b = 0; b < 200; ++b) rig.Silence(s);
  MeterData d = k.ReadMeterData(h);
  for (float v : d.values) EXPECT_NEAR(1.12 * MeterFilter::kScale, v, 1e-3);
  // The same reading once the tail is over.
  for (int b = 0; b < 900; ++b) rig.Silence(s);
  ASSERT_EQ(0, k.GetTailRemaining());
  for (int b = 0; b < 100; ++b) rig.Silence(s);
  d = k.ReadMeterData(h);
  for (float v : d.values) EXPECT_NEAR(1.12 * MeterFilter::kScale, v, 1e-3);
  // Gain reduction pulls the needle down.
  s.input = 9;
  for (int b = 0; b < 50; ++b) rig.Tone(s);
  EXPECT_LT(Mean(k.ReadMeterData(h)), 0.9f);
}

TEST(Kernel, BypassedTheNeedleFallsToRest) {
  Rig rig(2);
  Compressor1176Kernel& k = rig.Kernel();
  k.SetMeterMode(kMeterPlus4);
  const uint32_t h = k.OpenMeterSampler();
  Settings s;
  s.input = 9;
  for (int b = 0; b < 50; ++b) rig.Tone(s);
  EXPECT_GT(Mean(k.ReadMeterData(h)), 0.5f);
  s.bypass = 1;
  for (int b = 0; b < 300; ++b) rig.Tone(s);
  EXPECT_TRUE(k.IsMeterAtRest());
  const MeterData d = k.ReadMeterData(h);
  for (float v : d.values) EXPECT_EQ(kRestNeedle, v);
}

TEST(Kernel, LevelModesReadTheOutput) {
  // +4 dB reads higher than +8 dB for the same output.
  float reading[2];
  for (int m = 0; m < 2; ++m) {
    Rig rig(1);
    rig.Kernel().SetMeterMode(m == 0 ? kMeterPlus4 : kMeterPlus8);
    const uint32_t h = rig.Kernel().OpenMeterSampler();
    Settings s;
    s.output = 3;
    for (int b = 0; b < 60; ++b) rig.Tone(s, 0.3f);
    reading[m] = Mean(rig.Kernel().ReadMeterData(h));
  }
  EXPECT_GT(reading[0], reading[1]);
  EXPECT_GT(reading[1], kRestNeedle);
}

// The ring's frame counters wrap after 2^32 frames (about a day at 48 kHz): the entries keep
// their spacing across the wrap.
TEST(MeterRing, CountersWrap) {
  std::vector<double> values(512);
  for (size_t i = 0; i < values.size(); ++i) values[i] = double(i);
  MeterSlot wrapped, plain;
  wrapped.interval = plain.interval = 200;
  wrapped.total = std::numeric_limits<uint32_t>::max() - 300;
  wrapped.last = wrapped.total - 50;
  plain.total = 1000;
  plain.last = 950;
  for (int slice = 0; slice < 12; ++slice) {
    AdvanceMeterRing(wrapped, values.data(), 512);
    AdvanceMeterRing(plain, values.data(), 512);
    ASSERT_EQ(plain.index, wrapped.index) << slice;
    for (int i = 0; i < kMeterRingSize; ++i) ASSERT_EQ(plain.ring[i], wrapped.ring[i]) << slice;
  }
  EXPECT_LT(wrapped.total, 10000u);  // it did wrap
  // The entries fall at 150, 350, then 38, 238, 438 of the next slice, and so on.
  MeterSlot fresh;
  fresh.interval = 200;
  fresh.last = 0;
  fresh.total = 0;
  AdvanceMeterRing(fresh, values.data(), 512);
  EXPECT_EQ(2u, fresh.index);
  EXPECT_EQ(200.0f, fresh.ring[1]);
  EXPECT_EQ(400.0f, fresh.ring[2]);
}

}  // namespace
}  // namespace torvel
