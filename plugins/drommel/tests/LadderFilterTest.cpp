// The ladder against its transfer function: four one-pole low-passes G (scipy's first-order
// Butterworth) in a loop with feedback k, H = G^4 / (1 - k·G^4); resonance 0 is the plain
// cascade. Also the pass-through before a rate, and stability where the cutoff passes half
// the rate.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "OvraneTestSupport.h"
#include "SynthFollower.h"

using namespace drommel;
namespace oracle = ovrane::oracle;

namespace {

std::vector<float> Filter(LadderFilter& f, const std::vector<float>& x, FilterRamps ramps) {
  std::vector<float> y(x.size());
  const float* in[1] = {x.data()};
  float* out[1] = {y.data()};
  ovrane::LadderState state;
  f.Process(in, out, &state, 1, ramps, 0, int32_t(x.size()));
  return y;
}

}  // namespace

TEST(DrommelLadder, ImpulseResponseMatchesTheTransferFunction) {
  oracle::TempDir dir;
  std::ostringstream script;
  script << "import numpy as np, sys\nfrom scipy import signal\nbad = 0\n";
  int index = 0;
  const int32_t n = 32768;
  for (double rate : {44100.0, 48000.0, 96000.0, 32000.0}) {
    for (double cutoff : {330.0, 1000.0, 5000.0, 20000.0}) {
      for (float resonance : {0.0f, 0.5f, 1.0f}) {
        const float k = -3.5f * resonance;
        LadderFilter f(rate, float(cutoff), k);
        f.SetSampleRate(rate, float(cutoff), k);
        std::vector<float> x(n, 0.0f);
        x[0] = 1.0f;
        const std::vector<float> y = Filter(f, x, {float(cutoff), 0.0f, k, 0.0f});
        const std::string file = dir.File("h" + std::to_string(index++));
        oracle::WriteFloats(file, y);
        // Cutoffs beyond 0.49 × the rate are held there.
        const double design = std::min(cutoff, 0.49 * rate);
        script << "h = np.fft.rfft(np.fromfile('" << file << "', dtype='<f4').astype(np.float64))\n"
               << "b, a = signal.butter(1, " << design << ", fs=" << rate << ")\n"
               << "_, g = signal.freqz(b, a, worN=np.fft.rfftfreq(" << n << ", 1.0 / " << rate
               << "), fs=" << rate << ")\n"
               << "r = g ** 4 / (1 - (" << k << ") * g ** 4)\n"
               << "err = np.max(np.abs(h - r))\n"
               << "if err > 1e-5:\n    print('" << cutoff << " Hz at " << rate << ", k " << k
               << "', err)\n    bad = 1\n";
      }
    }
  }
  script << "sys.exit(bad)\n";
  EXPECT_EQ(oracle::RunPython(script.str()), 0);
}

// Until the follower has a real rate the ladder's coefficients mean nothing: the mix passes
// bit for bit, and the stage states stay zero for when it starts.
TEST(DrommelLadder, PassesItsInputUntilTheRateIsSet) {
  LadderFilter f(45678.0, 20000.0f, -1.75f);
  EXPECT_FALSE(f.IsEnabled());
  std::mt19937 random(7);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  std::vector<float> x(4096);
  for (float& v : x) v = d(random);
  std::vector<float> y(x.size());
  const float* in[1] = {x.data()};
  float* out[1] = {y.data()};
  ovrane::LadderState state;
  for (int32_t b = 0; b < 4096; b += 512)
    f.Process(in, out, &state, 1, {500.0f, 1.0f, -3.5f, 0.0f}, b, 512);
  EXPECT_EQ(y, x);
  for (double s : state.s) EXPECT_EQ(s, 0.0);
  f.SetSampleRate(48000.0, 20000.0f, -1.75f);
  EXPECT_TRUE(f.IsEnabled());
}

// At rates up to 40 kHz the highest cutoffs reach half the rate; the strongest feedback on
// full-scale noise stays bounded.
TEST(DrommelLadder, StableWhereTheCutoffPassesHalfTheRate) {
  for (double rate : {16000.0, 22050.0, 32000.0, 40000.0}) {
    for (float cutoff : {0.45f * float(rate), 0.5f * float(rate), 20000.0f}) {
      LadderFilter f(rate, cutoff, -3.5f);
      f.SetSampleRate(rate, cutoff, -3.5f);
      std::mt19937 random(11);
      std::uniform_real_distribution<float> d(-1.0f, 1.0f);
      std::vector<float> x(static_cast<size_t>(rate));
      for (float& v : x) v = d(random);
      const std::vector<float> y = Filter(f, x, {cutoff, 0.0f, -3.5f, 0.0f});
      float peak = 0.0f;
      for (float v : y) peak = std::isfinite(v) ? std::max(peak, std::fabs(v)) : INFINITY;
      EXPECT_LT(peak, 10.0f) << cutoff << " Hz at " << rate;
    }
  }
}
