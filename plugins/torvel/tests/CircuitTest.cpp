// The limiter as a whole: gain reduction with a ratio button in and none without, recovery,
// the linked side chain, slicing, and finite output everywhere in the controls' ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "Circuit1176.h"

namespace torvel {
namespace {

constexpr double kRate = 48000.0;
constexpr int32_t kMaxBlock = 4096;
constexpr double kPi = 3.14159265358979323846;

struct Controls {
  float input = 5, output = 5, attack = 4, release = 4, ratio = 1;
};

using Signal = std::vector<std::vector<float>>;  // per channel

struct Result {
  Signal out;
  std::vector<float> cv;
};

std::vector<float> Tone(double seconds, float amplitude, double hz = 1000.0) {
  std::vector<float> x(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < x.size(); ++i)
    x[i] = amplitude * static_cast<float>(std::sin(2.0 * kPi * hz * double(i) / kRate));
  return x;
}

std::vector<float> Then(std::vector<float> a, const std::vector<float>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Renders `in` through `circuit` in blocks of `block` frames (the first `lead` frames as one).
Result Render(Circuit1176& circuit, const Signal& in, Controls k, int32_t block, int32_t lead = 0) {
  const int32_t channels = circuit.GetChannelCount();
  const size_t frames = in[0].size();
  Result r;
  r.out.assign(static_cast<size_t>(channels), std::vector<float>(frames));
  r.cv.resize(frames);
  const RampPair controls[kCircuitControls] = {{k.input, 0},   {k.output, 0}, {k.attack, 0},
                                               {k.release, 0}, {k.ratio, 0},  {0, 0}};
  for (size_t at = 0; at < frames;) {
    const int32_t want = at == 0 && lead > 0 ? lead : block;
    const int32_t n =
        static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(want), frames - at));
    const float* src[2];
    float* dst[2];
    for (int32_t c = 0; c < channels; ++c) {
      src[c] = in[static_cast<size_t>(c)].data() + at;
      dst[c] = r.out[static_cast<size_t>(c)].data() + at;
    }
    circuit.Process(src, dst, controls, n, MeterFeed{});
    std::copy(circuit.GetControlVoltages(), circuit.GetControlVoltages() + n,
              r.cv.begin() + long(at));
    at += static_cast<size_t>(n);
  }
  return r;
}

Result RenderFresh(const Signal& in, Controls k, int32_t block = 512, double rate = kRate) {
  Circuit1176 circuit(static_cast<int32_t>(in.size()));
  circuit.SetSampleRate(rate);
  circuit.SetMaxFrames(kMaxBlock);
  return Render(circuit, in, k, block);
}

double Rms(const std::vector<float>& x, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(x[i]) * x[i];
  return std::sqrt(sum / double(to - from));
}

TEST(Circuit, WithoutARatioButtonTheGateRests) {
  // "No Compression": the detector sees nothing, the gate stays at its rest voltage and the
  // FET near 290.7 kΩ, however loud the input.
  Controls k;
  k.input = 9, k.ratio = 0;
  const Result r = RenderFresh({Tone(0.5, 1.0f)}, k);
  for (size_t i = 0; i < r.cv.size(); ++i) {
    ASSERT_NEAR(kRestVoltage, r.cv[i], 1e-6) << "frame " << i;
    ASSERT_NEAR(290.7e3, FetResistance(r.cv[i]), 100.0) << "frame " << i;
  }
}

TEST(Circuit, TheFourButtonReducesGainAndLetsGoAfterTheTone) {
  const size_t toneEnd = static_cast<size_t>(0.5 * kRate);
  const std::vector<float> in = Then(Tone(0.5, 1.0f), std::vector<float>(size_t(3.5 * kRate)));
  Controls k;
  k.input = 9, k.ratio = 1, k.release = 7;
  const Result limited = RenderFresh({in}, k);
  k.ratio = 0;
  const Result open = RenderFresh({in}, k);

  const float peak = *std::max_element(limited.cv.begin(), limited.cv.begin() + long(toneEnd));
  EXPECT_GT(peak, kRestVoltage + 0.2);
  EXPECT_LT(FetResistance(peak), 0.5 * FetResistance(static_cast<float>(kRestVoltage)));
  // The tone's last 100 ms come out at least 6 dB below the unlimited circuit's.
  const size_t from = toneEnd - size_t(0.1 * kRate);
  EXPECT_LT(Rms(limited.out[0], from, toneEnd), 0.5 * Rms(open.out[0], from, toneEnd));
  // After the tone the gate falls steadily and is back at rest 3.5 seconds later.
  for (size_t i = toneEnd + size_t(0.1 * kRate); i < in.size(); i += size_t(0.05 * kRate))
    ASSERT_LT(limited.cv[i], limited.cv[i - size_t(0.05 * kRate)]) << "frame " << i;
  EXPECT_NEAR(kRestVoltage, limited.cv.back(), 0.01);
}

TEST(Circuit, OneSideChainReducesBothChannelsEqually) {
  // A loud tone on the left, the same tone 40 dB down on the right: the right channel gets the
  // left's gain reduction, so the two outputs keep their ratio while the right comes out well
  // below what it gives on its own.
  const std::vector<float> loud = Tone(0.5, 1.0f);
  std::vector<float> quiet = loud;
  for (float& v : quiet) v *= 0.01f;
  Controls k;
  k.input = 9, k.ratio = 1;
  const Result stereo = RenderFresh({loud, quiet}, k);
  const Result alone = RenderFresh({quiet}, k);

  const size_t from = size_t(0.3 * kRate), to = loud.size();
  double worst = 0, scale = 0;
  for (size_t i = from; i < to; ++i) {
    worst = std::max(worst, std::fabs(double(stereo.out[1][i]) - 0.01 * stereo.out[0][i]));
    scale = std::max(scale, std::fabs(double(stereo.out[1][i])));
  }
  EXPECT_LT(worst, 1e-3 * scale);
  EXPECT_LT(Rms(stereo.out[1], from, to), 0.5 * Rms(alone.out[0], from, to));
  // The same tone on the right alone limits the right channel only as much as the left did.
  const Result swapped = RenderFresh({quiet, loud}, k);
  for (size_t i = from; i < to; i += 97) ASSERT_EQ(stereo.cv[i], swapped.cv[i]) << i;
}

TEST(Circuit, SlicingAfterTheControlsSettleChangesNothing) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> noise(-0.8f, 0.8f);
  for (int32_t channels : {1, 2}) {
    Signal in(static_cast<size_t>(channels), std::vector<float>(size_t(0.5 * kRate)));
    for (auto& ch : in)
      for (float& v : ch) v = noise(rng);
    Controls k;
    k.input = 8, k.output = 6, k.attack = 2, k.release = 6, k.ratio = 9;
    auto run = [&](int32_t block) {
      Circuit1176 circuit(channels);
      circuit.SetSampleRate(kRate);
      circuit.SetMaxFrames(kMaxBlock);
      return Render(circuit, in, k, block, 4096);  // the knobs glide to their places in the lead
    };
    const Result reference = run(512);
    for (int32_t block : {1, 3, 64, 4096}) {
      const Result r = run(block);
      ASSERT_EQ(reference.out, r.out) << channels << " channels, blocks of " << block;
      ASSERT_EQ(reference.cv, r.cv) << channels << " channels, blocks of " << block;
    }
  }
}

TEST(Circuit, AFreshCircuitStartsAtItsControlsNotAtTheDefaults) {
  // Quiet output, hot input: a glide from the default positions would start loud.
  Controls k;
  k.input = 9, k.output = 1, k.attack = 6, k.release = 2, k.ratio = 0;
  const std::vector<float> tone = Tone(0.05, 0.5f);
  Circuit1176 fresh(1), settled(1);
  for (Circuit1176* c : {&fresh, &settled}) {
    c->SetSampleRate(kRate);
    c->SetMaxFrames(kMaxBlock);
  }
  Render(settled, {std::vector<float>(size_t(0.5 * kRate))}, k, 512);  // glides on silence
  const Result a = Render(fresh, {tone}, k, 512);
  const Result b = Render(settled, {tone}, k, 512);
  EXPECT_EQ(b.out, a.out);
}

// Every control at the ends of its range (and beyond, where a value can arrive from an old
// preset), with loud noise at three rates: the output stays finite and bounded.
TEST(Circuit, FiniteAtTheEndsOfEveryControl) {
  struct Row {
    const char* what;
    Controls k;
  };
  auto with = [](auto set) {
    Controls k;
    set(k);
    return k;
  };
  const Row rows[] = {
      {"input 1", with([](Controls& k) { k.input = 1; })},
      {"input 9", with([](Controls& k) { k.input = 9; })},
      {"output 1", with([](Controls& k) { k.output = 1; })},
      {"output 9, input 9", with([](Controls& k) { k.output = 9, k.input = 9; })},
      {"attack 0", with([](Controls& k) { k.attack = 0, k.input = 9; })},
      {"attack 7", with([](Controls& k) { k.attack = 7, k.input = 9; })},
      {"release 1", with([](Controls& k) { k.release = 1, k.input = 9; })},
      {"release 7", with([](Controls& k) { k.release = 7, k.input = 9; })},
      {"all buttons", with([](Controls& k) { k.ratio = 5, k.input = 9; })},
      {"ratio 15, fastest",
       with([](Controls& k) { k.ratio = 15, k.attack = 7, k.release = 7, k.input = 9; })},
      {"ratio 99", with([](Controls& k) { k.ratio = 99, k.input = 9; })},
      {"all at the top", with([](Controls& k) {
         k = {9, 9, 7, 7, 15};
       })},
      {"all at the bottom", with([](Controls& k) {
         k = {1, 1, 0, 1, 0};
       })},
  };
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
  for (double rate : {44100.0, 96000.0, 192000.0})
    for (const Row& row : rows) {
      Signal in(2, std::vector<float>(size_t(0.2 * rate)));
      for (auto& ch : in)
        for (float& v : ch) v = noise(rng);
      const Result r = RenderFresh(in, row.k, 512, rate);
      for (const auto& ch : r.out)
        for (float v : ch)
          ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 1e3)
              << row.what << " at " << rate << ": " << v;
      for (float v : r.cv) ASSERT_TRUE(std::isfinite(v)) << row.what << " at " << rate;
    }
}

TEST(Circuit, NonFiniteInputIsReadAsSilence) {
  std::vector<float> in = Tone(0.1, 0.5f);
  in[100] = std::numeric_limits<float>::quiet_NaN();
  in[200] = std::numeric_limits<float>::infinity();
  Controls k;
  k.input = 9;
  const Result r = RenderFresh({in}, k);
  for (float v : r.out[0]) ASSERT_TRUE(std::isfinite(v));
  for (float v : r.cv) ASSERT_TRUE(std::isfinite(v));
  EXPECT_GT(Rms(r.out[0], in.size() / 2, in.size()), 0.01);
}

}  // namespace
}  // namespace torvel
