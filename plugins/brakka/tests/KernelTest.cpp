// The fuzz kernels: the 16-sample delay of the decimating filter, silent and bypassed slices,
// the channels' separate states, ramps inside a slice and slices longer than the buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "BrakkaKernel.h"
#include "CircuitStages.h"

using namespace brakka;
using VexaPluginFramework::ChannelRecord;

namespace {

struct Params {
  ZunRampValue v[kParamCount];
  Params() {
    const float defaults[kParamCount] = {0, 0, 1, 0.5f, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0.5f, 0};
    for (int32_t p = 0; p < kParamCount; ++p) v[p] = {defaults[p], 0.0f};
  }
  Params& Set(int32_t id, float value, float step = 0.0f) {
    v[id] = {value, step};
    return *this;
  }
};

template <class K>
class Rig {
 public:
  explicit Rig(int32_t maxFrames = 256) {
    kernel.SetSampleRate(48000.0);
    kernel.SetMaxFrames(maxFrames);
  }
  static constexpr int32_t kChannels = std::is_same_v<K, StereoKernel> ? 2 : 1;

  // One slice of `in` (per channel), flagged silent where asked; returns the output.
  std::vector<std::vector<float>> Run(const std::vector<std::vector<float>>& in,
                                      const Params& params, bool silent = false,
                                      int32_t inputChannels = kChannels) {
    const int32_t n = static_cast<int32_t>(in[0].size());
    std::vector<std::vector<float>> inputs = in,
                                    out(kChannels, std::vector<float>(size_t(n), 7.0f));
    ChannelRecord input(inputChannels), output(kChannels);
    for (int32_t c = 0; c < inputChannels; ++c) {
      input.buffers[c] = inputs[size_t(c)].data();
      input.silent[c] = silent ? 1 : 0;
    }
    for (int32_t c = 0; c < kChannels; ++c) output.buffers[c] = out[size_t(c)].data();
    kernel.Process(&input, &output, nullptr, 0, nullptr, 0, params.v, 0, n);
    return out;
  }
  std::vector<float> RunMono(const std::vector<float>& in, const Params& params = Params(),
                             bool silent = false) {
    return Run(std::vector<std::vector<float>>(kChannels, in), params, silent)[0];
  }

  K kernel;
};

std::vector<float> Impulse(int32_t n, float height, int32_t at = 0) {
  std::vector<float> x(size_t(n), 0.0f);
  x[size_t(at)] = height;
  return x;
}

std::vector<float> Sine(int32_t n, double hz, float amplitude, int32_t from = 0) {
  std::vector<float> x(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i)
    x[size_t(i)] = amplitude * float(std::sin(2 * M_PI * hz * (from + i) / 48000.0));
  return x;
}

// The first index whose magnitude exceeds `floor`, or -1.
int32_t FirstAbove(const std::vector<float>& y, float floor) {
  for (size_t i = 0; i < y.size(); ++i)
    if (std::abs(y[i]) > floor) return int32_t(i);
  return -1;
}

float Peak(const std::vector<float>& y) {
  float peak = 0;
  for (float v : y) peak = std::max(peak, std::abs(v));
  return peak;
}

}  // namespace

// Each impulse's sound begins 16 samples late, with nothing before it, wherever the chain
// starts from cleared states: a new kernel, after a silent slice, after bypass.
TEST(BrakkaKernel, ImpulseComesOutSixteenSamplesLateFromClearedStates) {
  Rig<MonoKernel> rig;
  EXPECT_EQ(0, rig.kernel.GetReportedValue());
  const float height = 0.05f;
  auto check = [&](const char* when) {
    const std::vector<float> y = rig.RunMono(Impulse(128, height));
    const float peak = Peak(y);
    ASSERT_GT(peak, 1e-3f) << when;
    EXPECT_EQ(16, FirstAbove(y, 1e-7f * peak)) << when;
  };
  check("new kernel");
  EXPECT_EQ(16, rig.kernel.GetReportedValue());

  // A silent slice writes zeros at once whatever was on its way out.
  rig.RunMono(Sine(64, 440.0, 0.5f));
  const std::vector<float> quiet = rig.RunMono(Sine(64, 440.0, 0.5f), Params(), true);
  EXPECT_EQ(0.0f, Peak(quiet));
  check("after a silent slice");

  rig.RunMono(Sine(64, 440.0, 0.5f));
  const std::vector<float> in = Sine(64, 300.0, 0.25f);
  EXPECT_EQ(in, rig.RunMono(in, Params().Set(kBypassId, 1.0f)));
  check("after bypass");
  EXPECT_EQ(16, rig.kernel.GetReportedValue());
}

// Bypass is any value but 0, NaN included; an input list without channels is silence.
TEST(BrakkaKernel, BypassCopiesAndMissingInputIsSilence) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float bypass : {1.0f, 0.5f, -1.0f, nan}) {
    Rig<StereoKernel> rig;
    const std::vector<std::vector<float>> in = {Sine(100, 200.0, 0.3f), Sine(100, 900.0, 0.7f)};
    EXPECT_EQ(in, rig.Run(in, Params().Set(kBypassId, bypass))) << bypass;
    EXPECT_EQ(0, rig.kernel.GetReportedValue()) << "nothing processed yet";
  }
  Rig<StereoKernel> rig;
  const auto out = rig.Run({Sine(50, 200.0, 0.3f), Sine(50, 200.0, 0.3f)}, Params(), false, 0);
  for (const auto& channel : out) EXPECT_EQ(0.0f, Peak(channel));
}

// A parameter's value or step from the host that is not a finite number reads as 0: that slice
// sounds as it would with 0 there and the slices after it as they would anyway, never NaN (a
// NaN level, Attack, Tone or Res used to stay in the states until the input fell silent).
TEST(BrakkaKernel, NonFiniteParametersReadAsZero) {
  const float bad[] = {NAN, INFINITY, -INFINITY};
  const Params base = Params()
                          .Set(kAttackId, 0.6f, 1e-4f)
                          .Set(kToneId, 0.3f, -1e-4f)
                          .Set(kMid1LevelId, 0.8f)
                          .Set(kHiResId, 1.0f);
  for (int32_t id = 0; id < kParamCount; ++id) {
    if (id == kBypassId) continue;
    for (bool step : {false, true}) {
      for (float b : bad) {
        SCOPED_TRACE(std::to_string(id) + (step ? " step " : " value ") + std::to_string(b));
        const ZunRampValue good = base.v[id];
        Params broken = base, zero = base;
        broken.Set(id, step ? good.value : b, step ? b : good.reserved);
        zero.Set(id, step ? good.value : 0.0f, step ? 0.0f : good.reserved);
        Rig<StereoKernel> rig, reference;
        for (int32_t slice = 0; slice < 8; ++slice) {
          const std::vector<std::vector<float>> in = {Sine(200, 110.0, 0.6f, slice * 200),
                                                      Sine(200, 330.0, 0.2f, slice * 200)};
          const auto out = rig.Run(in, slice == 3 ? broken : base);
          ASSERT_EQ(out, reference.Run(in, slice == 3 ? zero : base)) << "slice " << slice;
          for (const auto& ch : out)
            ASSERT_TRUE(std::all_of(ch.begin(), ch.end(), [](float v) { return std::isfinite(v); }))
                << "slice " << slice;
        }
      }
    }
  }
}

// Stereo channels share coefficients and levels but keep their own states.
TEST(BrakkaKernel, StereoChannelsKeepTheirOwnStates) {
  Rig<StereoKernel> stereo;
  Rig<MonoKernel> left, right;
  const Params p = Params().Set(kAttackId, 0.7f).Set(kMid2ResId, 1.0f);
  for (int block = 0; block < 4; ++block) {
    const std::vector<float> a = Sine(64, 220.0, 0.4f, block * 64),
                             b = Sine(64, 1300.0, 0.1f, block * 64);
    const auto both = stereo.Run({a, b}, p);
    EXPECT_EQ(left.RunMono(a, p), both[0]);
    EXPECT_EQ(right.RunMono(b, p), both[1]);
  }
  const auto same = stereo.Run({Sine(64, 500.0, 0.2f), Sine(64, 500.0, 0.2f)}, p);
  EXPECT_NE(same[0], same[1]) << "the states differ after different inputs";
}

// Levels and the output factor shape the mix: all band levels 0, or output 0, give silence;
// a steady parameter given as a ramp with step 0 gives the steady form's samples.
TEST(BrakkaKernel, LevelsAndSteadyRamps) {
  struct Row {
    const char* what;
    Params params;
    bool silent;
  } rows[] = {
      {"bands off",
       Params().Set(kLoLevelId, 0).Set(kMid1LevelId, 0).Set(kMid2LevelId, 0).Set(kHiLevelId, 0),
       true},
      {"output 0", Params().Set(kFuzzOutputLevelId, 0), true},
      {"defaults", Params(), false},
      {"attack 1", Params().Set(kAttackId, 1), false},
  };
  for (const Row& row : rows) {
    Rig<MonoKernel> rig;
    const std::vector<float> y = rig.RunMono(Sine(256, 330.0, 0.3f), row.params);
    EXPECT_EQ(row.silent, Peak(y) == 0.0f) << row.what;
  }
}

// A ramp moves by its step per sample inside the slice: the ramped Tone and Attack equal, at
// each sample, a one-sample slice with the value reached there; Res changes only at slice
// starts.
TEST(BrakkaKernel, RampsMovePerSampleAndResOnlyAtSliceStarts) {
  const std::vector<float> x = Sine(48, 700.0, 0.2f);
  for (int32_t id : {kToneId, kAttackId, kLoLevelId, kFuzzOutputLevelId}) {
    Rig<MonoKernel> ramped, stepped;
    const float start = 0.2f, step = 0.01f;
    const std::vector<float> whole = ramped.RunMono(x, Params().Set(id, start, step));
    for (size_t i = 0; i < x.size(); ++i) {
      const float y = stepped.RunMono({x[i]}, Params().Set(id, start + float(i) * step))[0];
      EXPECT_NEAR(y, whole[i], 1e-6f * std::max(1.0f, std::abs(y))) << id << " at " << i;
    }
  }
  Rig<MonoKernel> a, b;
  const std::vector<float> ya =
      a.RunMono(Sine(200, 240.0, 0.05f), Params().Set(kLoResId, 0, 0.01f));
  const std::vector<float> yb = b.RunMono(Sine(200, 240.0, 0.05f), Params().Set(kLoResId, 0));
  EXPECT_EQ(ya, yb);
}

// Slices longer than the announced block run in pieces with the same result, and a new
// block size changes nothing in the sound or the latency.
TEST(BrakkaKernel, BlockSizesDoNotChangeTheSound) {
  const std::vector<float> x = Sine(600, 180.0, 0.5f);
  const Params p = Params().Set(kAttackId, 0.4f).Set(kHiResId, 1);
  Rig<MonoKernel> big(1024), small(100), changing(50);
  const std::vector<float> want = big.RunMono(x, p);
  EXPECT_EQ(want, small.RunMono(x, p));
  std::vector<float> got = changing.RunMono(std::vector<float>(x.begin(), x.begin() + 300), p);
  changing.kernel.SetMaxFrames(512);
  const std::vector<float> rest = changing.RunMono(std::vector<float>(x.begin() + 300, x.end()), p);
  got.insert(got.end(), rest.begin(), rest.end());
  EXPECT_EQ(want, got);
  EXPECT_EQ(16, changing.kernel.GetReportedValue());
}

// A sample that is not a number, or an infinite one, enters the circuit as silence: the rest of
// the slice and the slices after it sound as if it had been 0, in every channel that had it.
TEST(BrakkaKernel, NonFiniteSamplesEnterAsSilence) {
  const float bad[] = {NAN, -NAN, INFINITY, -INFINITY};
  const Params p = Params().Set(kAttackId, 0.8f).Set(kToneId, 0.9f).Set(kHiResId, 1);
  Rig<StereoKernel> broken, clean;
  for (int32_t slice = 0; slice < 6; ++slice) {
    std::vector<std::vector<float>> in = {Sine(200, 110.0, 0.6f, slice * 200),
                                          Sine(200, 330.0, 0.2f, slice * 200)};
    const std::vector<std::vector<float>> zeroed = [&] {
      auto z = in;
      if (slice < 4) z[size_t(slice % 2)][size_t(30 * slice + 5)] = 0.0f;
      return z;
    }();
    if (slice < 4) in[size_t(slice % 2)][size_t(30 * slice + 5)] = bad[slice];
    EXPECT_EQ(broken.Run(in, p), clean.Run(zeroed, p)) << "slice " << slice;
  }
}

namespace {

// The larger pole magnitude of 1 + a1/z + a2/z^2, from the quadratic's roots in long double
// (the cancelling root is taken as a2 over the other).
long double LargestPole(float a1, float a2) {
  const long double p = a1, q = a2, disc = p * p - 4 * q;
  if (disc < 0) return std::sqrt(q);
  const long double big = -(p + std::copysign(std::sqrt(disc), p)) / 2;
  return std::max(std::abs(big), big == 0 ? 0.0L : std::abs(q / big));
}

// The tone network's digital coefficients straight from the circuit: the analog prototype
// through the bilinear transform at 2R, in double, each rounded to float.
SecondOrder ToneByFormula(double rate, float darkness) {
  const double ra = 2200, rb = 2200, rc = 39000, rd = 22000, rp = 100000;
  const double ca = double(5e-6f), cb = double(5e-9f), cc = double(5e-9f);
  const double r1 = float(ra + darkness * rp), r2 = float(rb + darkness * rp);
  const double p0 = -rd, p1 = -rd * (cc * rc + ca * r1), p2 = -rd * ca * cc * r1 * rc;
  const double d0 = rc, d1 = rc * r1 * (ca + cb + cc) + rc * r2 * cc + rd * r1 * cb,
               d2 = rc * r1 * cc * (cb * (rd + r2) + ca * r2);
  const double b = 2 * rate, g = 1 / (d0 + d1 * b + d2 * b * b);
  return {float((p0 + p1 * b + p2 * b * b) * g), float((2 * p0 - 2 * p2 * b * b) * g),
          float((p0 - p1 * b + p2 * b * b) * g), float((2 * d0 - 2 * d2 * b * b) * g),
          float((d0 - d1 * b + d2 * b * b) * g)};
}

}  // namespace

// The tone section keeps both poles inside the unit circle at every rate from 1 kHz to 768 kHz
// and every Tone, steady or on the way of a ramp (rounding its coefficients to float once put
// the low pole on or outside the circle from about 220 kHz up).
TEST(BrakkaToneStage, StableAtEveryRateAndTone) {
  const double rates[] = {1000,   8000,   22050,  44100,  48000,  96000,  192000, 200000, 220000,
                          250000, 300000, 352800, 384000, 500000, 600000, 705600, 768000};
  for (double rate : rates) {
    int unstable = 0;
    for (int i = 0; i <= 1000; ++i) {
      const float tone = float(i) / 1000.0f;
      const SecondOrder k = ToneCoefficients(rate, 1.0f - tone);
      unstable += LargestPole(k.a1, k.a2) < 1 ? 0 : 1;
      // A ramp passes darkness values between the float ones.
      if (i == 1000) continue;
      const SecondOrder r = ToneCoefficients(rate, (double(i) + 0.37) / 1000.0);
      unstable += LargestPole(r.a1, r.a2) < 1 ? 0 : 1;
    }
    EXPECT_EQ(0, unstable) << rate << " Hz";
  }
}

// Wherever the rounded section was stable the coefficients are the circuit's, rounded, to the
// bit: every Tone at the usual rates.
TEST(BrakkaToneStage, CoefficientsAreTheRoundedCircuitUpTo192k) {
  for (double rate : {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0}) {
    for (int i = 0; i <= 200; ++i) {
      const float darkness = 1.0f - float(i) / 200.0f;
      const SecondOrder got = ToneCoefficients(rate, darkness),
                        want = ToneByFormula(rate, darkness);
      ASSERT_EQ((std::vector<float>{want.b0, want.b1, want.b2, want.a1, want.a2}),
                (std::vector<float>{got.b0, got.b1, got.b2, got.a1, got.a2}))
          << rate << " Hz, darkness " << darkness;
    }
  }
}

// At 768 kHz with every parameter at its default, a second of a steady tone stays bounded and
// centred (it used to drift to the +-12 clip).
TEST(BrakkaToneStage, DefaultsAt768kStayBounded) {
  const double rate = 768000;
  MonoKernel kernel;
  kernel.SetSampleRate(rate);
  kernel.SetMaxFrames(4096);
  std::vector<float> in(4096), out(4096);
  double sum = 0, peak = 0;
  int64_t counted = 0;
  for (int64_t start = 0; start < int64_t(rate); start += 4096) {
    for (int64_t i = 0; i < 4096; ++i)
      in[size_t(i)] = 0.3f * float(std::sin(2 * M_PI * 220.0 * double(start + i) / rate));
    ChannelRecord input(1), output(1);
    input.buffers[0] = in.data();
    output.buffers[0] = out.data();
    kernel.Process(&input, &output, nullptr, 0, nullptr, 0, Params().v, 0, 4096);
    for (float v : out) peak = std::max(peak, double(std::abs(v)));
    if (start >= int64_t(rate) / 2) {
      for (float v : out) sum += v;
      counted += 4096;
    }
  }
  EXPECT_LT(peak, 3.0);
  EXPECT_LT(std::abs(sum / double(counted)), 0.02);
}
