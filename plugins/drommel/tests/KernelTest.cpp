// The kernels as the framework drives them: pass-through before a rate and a block size,
// bypass bit for bit, silence and the one-second tail, long slices, and the trigger indicator
// on a plucked note (sox) against the level worked out by scipy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FollowerTestSupport.h"
#include "OvraneTestSupport.h"
#include "SynthFollowerKernel.h"

using namespace drommel;
using drommel::testing::Bus;
using drommel::testing::Settings;
using ovrane::RampPair;
namespace oracle = ovrane::oracle;

namespace {

template <class K>
void Start(K& kernel, double rate, int32_t maxFrames) {
  kernel.SetSampleRate(rate);
  kernel.SetMaxFrames(maxFrames);
  kernel.Activate();
}

void Noise(Bus& bus, uint32_t seed, float amplitude = 0.5f) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> d(-amplitude, amplitude);
  for (auto& channel : bus.data)
    for (float& v : channel) v = d(random);
  bus.Flag(amplitude == 0.0f);
}

void Process(SynthFollowerKernel& k, Bus& in, Bus& out, const std::vector<ZunRampValue>& params,
             int32_t offset, int32_t length) {
  k.Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), offset, length);
}

// Raw float32 samples, as sox writes them.
std::vector<float> ReadFloats(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  std::vector<float> x(size_t(file.tellg()) / sizeof(float));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(x.data()), std::streamsize(x.size() * sizeof(float)));
  return x;
}

}  // namespace

// Before the framework has announced the rate and the block size the input passes unchanged.
TEST(DrommelKernel, PassesTheInputUntilRateAndBlockSizeAreKnown) {
  struct Case {
    const char* what;
    bool rate, frames;
  } cases[] = {{"neither", false, false}, {"rate only", true, false}, {"size only", false, true}};
  for (const Case& c : cases) {
    StereoKernel k;
    if (c.rate) k.SetSampleRate(48000.0);
    if (c.frames) k.SetMaxFrames(256);
    Bus in(2, 300), out(2, 300);
    Noise(in, 3);
    const auto params = Settings().Host();
    Process(k, in, out, params, 0, 300);
    EXPECT_EQ(out.data, in.data) << c.what;
    EXPECT_EQ(out.record.silent[0], 0) << c.what;
  }
}

// Bypassed, the output is the input bit for bit, whatever the settings, while the follower
// keeps running: its trigger indicator still follows the input.
TEST(DrommelKernel, BypassIsBitExact) {
  const Settings settings[] = {
      Settings(),
      Settings().Set(kSubOctaveGain, 1.0f).Set(kOctaveGain, 1.0f).Set(kSquareGain, 1.0f),
      Settings().Set(kResonance, 1.0f).Set(kMasterVolume, 1.0f).Set(kTriggerLevel, 0.0f),
  };
  for (const Settings& base : settings) {
    for (float bypass : {1.0f, NAN}) {
      Settings s = base;
      s.Set(kBypass, bypass);
      MonoKernel mono;
      StereoKernel stereo;
      Start(mono, 48000.0, 512);
      Start(stereo, 48000.0, 512);
      for (SynthFollowerKernel* k :
           {static_cast<SynthFollowerKernel*>(&mono), static_cast<SynthFollowerKernel*>(&stereo)}) {
        const int channels = k == &mono ? 1 : 2;
        Bus in(channels, 512), out(channels, 512);
        for (uint32_t slice = 0; slice < 8; ++slice) {
          Noise(in, slice + 1);
          Process(*k, in, out, s.Host(), 0, 512);
          EXPECT_EQ(out.data, in.data) << "slice " << slice;
        }
        EXPECT_TRUE(k->GetTriggerIndicator());
      }
    }
  }
}

// A setting's value or step from the host that is not a finite number reads as 0: that slice
// sounds as it would with 0 there and the slices after it as they would anyway, never NaN (a
// gain or the sweep rate used to leave the voices and the ladder at NaN for good).
TEST(DrommelKernel, NonFiniteSettingsReadAsZero) {
  const float bad[] = {NAN, INFINITY, -INFINITY};
  const Settings base = Settings()
                            .Set(kSubOctaveGain, 0.6f)
                            .Set(kOctaveGain, 0.5f)
                            .Set(kSquareGain, 0.4f)
                            .Set(kSweepRate, 0.3f, 1e-5f)
                            .Set(kResonance, 0.7f);
  const int32_t frames = 480, badSlice = 6;
  Bus in(2, frames);
  for (int32_t entry = 0; entry < kBypass; ++entry) {
    for (bool step : {false, true}) {
      for (float b : bad) {
        SCOPED_TRACE(std::to_string(entry) + (step ? " step " : " value ") + std::to_string(b));
        const RampPair good = base.p[size_t(entry)];
        Settings broken = base, zero = base;
        broken.Set(entry, step ? good.value : b, step ? b : good.change);
        zero.Set(entry, step ? good.value : 0.0f, step ? 0.0f : good.change);
        StereoKernel k, reference;
        Start(k, 48000.0, frames);
        Start(reference, 48000.0, frames);
        Bus out(2, frames), expected(2, frames);
        for (int32_t slice = 0; slice < 30; ++slice) {
          // A note from slice 2 to 14: the bad slice comes while the sweep runs.
          const float amplitude = slice >= 2 && slice < 14 ? 0.5f : 0.001f;
          for (auto& ch : in.data)
            for (int32_t i = 0; i < frames; ++i)
              ch[size_t(i)] =
                  amplitude *
                  float(std::sin(2 * M_PI * 110.0 * double(slice * frames + i) / 48000.0));
          in.Flag(false);
          Process(k, in, out, (slice == badSlice ? broken : base).Host(), 0, frames);
          Process(reference, in, expected, (slice == badSlice ? zero : base).Host(), 0, frames);
          ASSERT_EQ(out.data, expected.data) << "slice " << slice;
          for (const auto& ch : out.data)
            ASSERT_TRUE(std::all_of(ch.begin(), ch.end(), [](float v) { return std::isfinite(v); }))
                << "slice " << slice;
        }
      }
    }
  }
}

// After the input falls silent the follower renders one second more (audible, flagged so),
// then rests: the outputs are left as they are and flagged silent. Bypassed during the tail,
// the outputs hold the silent input.
TEST(DrommelKernel, OneSecondTailThenRest) {
  for (bool bypassed : {false, true}) {
    MonoKernel k;
    Start(k, 8000.0, 100);  // a one-second tail is 8000 frames
    const auto params = Settings().Set(kBypass, bypassed ? 1.0f : 0.0f).Host();
    Bus in(1, 100), out(1, 100);
    Noise(in, 5);
    Process(k, in, out, params, 0, 100);
    EXPECT_EQ(k.GetTailLeft(), 8000);
    Noise(in, 6, 0.0f);
    int32_t audible = 0, written = 0;
    for (int slice = 0; slice < 100; ++slice) {
      std::fill(out.data[0].begin(), out.data[0].end(), 7.0f);
      Process(k, in, out, params, 0, 100);
      const bool touched = out.data[0][0] != 7.0f;
      if (touched) written += 100;
      if (!out.record.silent[0]) audible += 100;
      if (bypassed && touched) {
        EXPECT_EQ(out.data, in.data) << "slice " << slice;
      }
    }
    EXPECT_EQ(written, 8000) << bypassed;
    EXPECT_EQ(audible, bypassed ? 0 : 8000) << bypassed;
    EXPECT_EQ(k.GetTailLeft(), 0);
    // Sound again: the tail is full again.
    Noise(in, 7);
    Process(k, in, out, params, 0, 100);
    EXPECT_EQ(k.GetTailLeft(), 8000);
  }
}

// A slice longer than the announced block size, at an offset into the host's buffer, equals
// the same frames given in block-sized slices with the ramps moved on.
TEST(DrommelKernel, LongSlicesRunInPieces) {
  Settings s = Settings().Set(kSubOctaveGain, 0.7f).Set(kSquareGain, 0.4f);
  s.Set(kResonance, 0.2f, 0.0005f).Set(kMasterVolume, 0.3f, 0.0002f).Set(kTriggerLevel, 0.1f);
  MonoKernel whole, pieces;
  Start(whole, 44100.0, 128);
  Start(pieces, 44100.0, 128);
  const int32_t offset = 40, length = 1000;
  Bus in(1, offset + length), outWhole(1, offset + length), outPieces(1, offset + length);
  Noise(in, 9);
  Process(whole, in, outWhole, s.Host(), offset, length);
  for (int32_t done = 0; done < length; done += 128) {
    Settings moved = s;
    for (auto& r : moved.p) r.value = r.At(done);
    Process(pieces, in, outPieces, moved.Host(), offset + done, std::min(128, length - done));
  }
  EXPECT_EQ(outWhole.data, outPieces.data);
}

// In stereo both channels trigger from the louder one: a note on either channel alone opens
// the gate.
TEST(DrommelKernel, StereoTriggersFromEitherChannel) {
  for (int loud : {0, 1}) {
    StereoKernel k;
    Start(k, 48000.0, 480);
    Bus in(2, 480), out(2, 480);
    const auto params = Settings().Host();
    for (int slice = 0; slice < 10; ++slice) {
      for (int i = 0; i < 480; ++i) {
        in.data[size_t(loud)][size_t(i)] =
            0.5f * std::sin(2.0f * float(M_PI) * 55.0f * float(slice * 480 + i) / 48000.0f);
        in.data[size_t(1 - loud)][size_t(i)] = 0.0f;
      }
      in.Flag(false);
      Process(k, in, out, params, 0, 480);
    }
    EXPECT_TRUE(k.GetTriggerIndicator()) << loud;
  }
}

// A plucked bass note sets the trigger indicator once, when the level passes the trigger
// level, and clears it once, when the level falls below half of it. The level is worked out
// by scipy from the note: the input stage (second-order and first-order 700 Hz low-passes)
// and a one-pole smoothing of |x| at 20 Hz.
TEST(DrommelKernel, PluckedNoteTriggersOnce) {
  oracle::TempDir dir;
  const double rate = 48000.0;
  const std::string note = dir.File("pluck.raw"), frames = dir.File("frames.txt");
  const std::string sox = "sox -n -r 48000 -c 1 -t f32 '" + note + "' synth 4 pluck A1 2>&1";
  ASSERT_EQ(std::system(sox.c_str()), 0);
  std::vector<float> x = ReadFloats(note);
  x.insert(x.begin(), 2400, 0.0f);  // quiet first
  ASSERT_GT(x.size(), 100000u);

  struct Case {
    float setting, threshold;
  } cases[] = {{1.0f, 0.25f}, {0.5f, 0.04f}};
  for (const Case& c : cases) {
    // The oracle's frames where the level first passes the trigger level, and then first
    // falls below half of it.
    std::ostringstream script;
    script << "import numpy as np\nfrom scipy import signal\n"
           << "fs = " << rate << "\n"
           << "x = np.fromfile('" << note << "', dtype='<f4').astype(np.float64)\n"
           << "x = np.concatenate([np.zeros(2400), x])\n"
           << "b, a = signal.butter(2, 700, fs=fs)\nx = signal.lfilter(b, a, x)\n"
           << "b, a = signal.butter(1, 700, fs=fs)\nx = signal.lfilter(b, a, x)\n"
           << "c = np.cos(2 * np.pi * 20 / fs)\np = (2 - c) - np.sqrt((2 - c) ** 2 - 1)\n"
           << "level = signal.lfilter([1 - p], [1, -p], np.abs(x))\n"
           << "t = " << c.threshold << "\n"
           << "on = int(np.argmax(level > t))\n"
           << "off = on + int(np.argmax(level[on:] < 0.5 * t))\n"
           << "open('" << frames << "', 'w').write('%d %d' % (on, off))\n";
    ASSERT_EQ(oracle::RunPython(script.str()), 0);
    int32_t on = 0, off = 0;
    std::ifstream(frames) >> on >> off;
    ASSERT_GT(off, on);
    ASSERT_LT(off, int32_t(x.size()) - 1000);

    MonoKernel k;
    const int32_t slice = 256;
    Start(k, rate, slice);
    const auto params = Settings().Set(kTriggerLevel, c.setting).Host();
    Bus in(1, slice), out(1, slice);
    std::vector<int32_t> opened, closed;  // first frames of the slices where it changed
    bool was = false;
    for (int32_t start = 0; start + slice <= int32_t(x.size()); start += slice) {
      std::copy_n(x.begin() + start, slice, in.data[0].begin());
      in.Flag(false);
      Process(k, in, out, params, 0, slice);
      const bool now = k.GetTriggerIndicator();
      if (now != was) (now ? opened : closed).push_back(start);
      was = now;
    }
    ASSERT_EQ(opened.size(), 1u) << c.threshold;
    ASSERT_EQ(closed.size(), 1u) << c.threshold;
    // Each change lands in the slice that holds the oracle's frame (a frame of slack at the
    // slice's edges for rounding).
    EXPECT_LE(opened[0] - 1, on) << c.threshold;
    EXPECT_LT(on, opened[0] + slice + 1) << c.threshold;
    EXPECT_LE(closed[0] - 1, off) << c.threshold;
    EXPECT_LT(off, closed[0] + slice + 1) << c.threshold;
  }
}
