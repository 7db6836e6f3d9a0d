// The band-limited rectangle and sawtooth oscillators: table-pair selection, shape handling,
// the eight render operations against the frame-by-frame rule, and the levels and directions
// the waveforms have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GeneratorReference.h"
#include "qz7/engine/oscillators/BLOscillators.h"

using namespace VEXA_QXR_Lumora;
using namespace qz7test;

namespace {

enum class Kind { kRect, kSaw };

std::unique_ptr<BLPhaseCombinedSampledOsc> Make(Kind kind) {
  if (kind == Kind::kRect) return std::make_unique<BLRectangleOsc>();
  return std::make_unique<BLSawtoothOsc>();
}

const char* Name(Kind kind) { return kind == Kind::kRect ? "rectangle" : "sawtooth"; }

// Table T at phase p by linear interpolation between the samples at ceil(L·p) - 1 and ceil.
float Read(const BLWave* t, float p) {
  const float x = t->LengthAsFloat() * p;
  const float c = std::ceil(x);
  const float u = c - x;
  const auto i = static_cast<long>(c);
  return t->Samples()[i] * (1.0f - u) + t->Samples()[i - 1] * u;
}

// The one-sample value: both tables at a and at b = frac(a + w), crossfaded, gain, offset.
float Value(const BLPhaseCombinedSampledOsc& osc, float a) {
  float b = a + osc.GetWidth();
  b = b - std::trunc(b);
  const float lo = Read(osc.GetLo(), a) - Read(osc.GetLo(), b);
  const float hi = Read(osc.GetHi(), a) - Read(osc.GetHi(), b);
  const float m = osc.GetWeight();
  return (lo * (1.0f - m) + hi * m) * osc.GetGain() + osc.GetOffset();
}

// The largest step between neighbouring samples of the pair, as it reaches the output.
float Steepness(const BLPhaseCombinedSampledOsc& osc) {
  float step = 0.0f;
  for (const BLWave* t : {osc.GetLo(), osc.GetHi()})
    for (uint64_t j = 0; j < t->Length(); ++j)
      step = std::max(step, std::fabs(t->Samples()[j + 1] - t->Samples()[j]));
  return 2.0f * step * osc.GetGain();
}

const qz7::BLOscTables& Store(Kind kind) {
  Make(kind);  // builds the process-wide set when it is not ready
  return kind == Kind::kRect ? qz7::RectangleTables() : qz7::SawtoothTables();
}

}  // namespace

TEST(QZ7BLOsc, TablePairFollowsTheIncrement) {
  for (Kind kind : {Kind::kRect, Kind::kSaw}) {
    auto osc = Make(kind);
    const qz7::BLOscTables& store = Store(kind);
    const float* lim = store.GetLimits();
    const uint32_t n = store.GetCount();
    ASSERT_EQ(n, 185u);
    const WaveTable& t = store.GetTables();
    EXPECT_TRUE(std::isnan(osc->GetLower()));
    osc->SetSampleRate(1.0f);  // the frequency is then the increment itself

    const struct {
      float inc;
      uint32_t lo, hi;
      float weight, lower, upper;
    } rows[] = {
        {lim[0] * 0.5f, 0, 0, 1.0f, 0.0f, lim[0]},
        {lim[0], 0, 0, 1.0f, 0.0f, lim[0]},
        {lim[100], 99, 100, 1.0f, lim[99], lim[100]},
        {(lim[40] + lim[41]) * 0.5f, 40, 41, 0.5f, lim[40], lim[41]},
        {lim[184], 183, 184, 1.0f, lim[183], lim[184]},
        {0.75f, 184, 184, 1.0f, lim[184], INFINITY},
    };
    for (const auto& r : rows) {
      osc->SetFrequency(r.inc);
      EXPECT_EQ(osc->GetLo(), t[r.lo]) << Name(kind) << " " << r.inc;
      EXPECT_EQ(osc->GetHi(), t[r.hi]) << Name(kind) << " " << r.inc;
      EXPECT_NEAR(osc->GetWeight(), r.weight, 1e-5f) << Name(kind) << " " << r.inc;
      EXPECT_EQ(osc->GetLower(), r.lower);
      EXPECT_EQ(osc->GetUpper(), r.upper);
    }

    // Crossing a limit upwards: m near 1 on one pair, near 0 on the next, whose lo is the
    // previous hi.
    osc->SetFrequency(std::nextafter(lim[60], 0.0f));
    const BLWave* hiBefore = osc->GetHi();
    EXPECT_GT(osc->GetWeight(), 0.999f);
    osc->SetFrequency(std::nextafter(lim[60], 1.0f));
    EXPECT_EQ(osc->GetLo(), hiBefore);
    EXPECT_LT(osc->GetWeight(), 0.001f);
  }
}

TEST(QZ7BLOsc, ShapeSetsWidthOffsetAndGain) {
  const struct {
    Kind kind;
    float shape, width, offset, gain;
  } rows[] = {
      {Kind::kRect, 0.5f, 0.5f, 0.0f, 1.0f},        {Kind::kRect, 0.25f, 0.75f, -0.5f, 1.0f},
      {Kind::kRect, 0.0f, 0.995f, -0.99f, 1.0f},    {Kind::kRect, 1.0f, 0.005f, 0.99f, 1.0f},
      {Kind::kRect, NAN, 0.995f, -0.99f, 1.0f},     {Kind::kSaw, 0.5f, 0.5f, 0.0f, 1.0f},
      {Kind::kSaw, 0.0f, 0.999f, 0.0f, 250.25026f}, {Kind::kSaw, 1.0f, 0.001f, 0.0f, 250.25026f},
      {Kind::kSaw, 0.75f, 0.25f, 0.0f, 1.3333334f},
  };
  for (const auto& r : rows) {
    auto osc = Make(r.kind);
    osc->SetShape(r.shape);
    EXPECT_NEAR(osc->GetWidth(), r.width, 1e-6f) << Name(r.kind) << " " << r.shape;
    EXPECT_NEAR(osc->GetOffset(), r.offset, 1e-6f) << Name(r.kind) << " " << r.shape;
    EXPECT_NEAR(osc->GetGain(), r.gain, r.gain * 1e-4f) << Name(r.kind) << " " << r.shape;
  }
}

TEST(QZ7BLOsc, EveryRenderFollowsTheFrameRule) {
  const struct {
    Kind kind;
    float shape, rate, frequency;
    int frames;
    std::vector<int> resets;
    float depth;
  } cases[] = {
      {Kind::kRect, 0.25f, 48000.0f, 750.0f, 700, {0, 5, 100, 101, 333}, 0.7f},
      {Kind::kRect, 0.5f, 44100.0f, 440.0f, 1200, {600}, 1.5f},
      {Kind::kRect, 0.1f, 44100.0f, 3001.0f, 500, {17}, 2.5f},
      {Kind::kRect, 0.7f, 44100.0f, 25.0f, 3000, {1000}, 0.3f},
      {Kind::kSaw, 0.5f, 48000.0f, 375.0f, 700, {250}, 0.5f},
      {Kind::kSaw, 0.1f, 44100.0f, 261.63f, 1000, {3, 600}, 2.0f},
      {Kind::kSaw, 0.95f, 96000.0f, 5000.0f, 800, {}, 1.0f},
  };
  for (const auto& c : cases) {
    const int n = c.frames;
    std::vector<uint8_t> reset(static_cast<size_t>(n), 0);
    for (int r : c.resets) reset[size_t(r)] = 1;
    std::vector<float> fm(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) fm[size_t(i)] = std::sin(0.03f * float(i));
    for (int variant = 0; variant < 8; ++variant) {
      const std::string what = std::string(Name(c.kind)) + " " + VariantName(variant) + " at " +
                               std::to_string(c.frequency);
      auto osc = Make(c.kind);
      osc->SetSampleRate(c.rate);
      osc->SetFrequency(c.frequency);
      osc->SetShape(c.shape);
      osc->SetPhase(0.3f);
      const BLPhaseCombinedSampledOsc& o = *osc;
      const Block ref = Reference([&](float p) { return Value(o, p); }, 0.3f,
                                  osc->GetPhaseIncrement(), n, variant, fm, c.depth, reset, true);
      const Block got = Call(*osc, n, variant, fm, c.depth, reset);
      if (variant == 0 || variant == kSync) {
        // Runs: the phase drifts by the rounding of up to one period of additions.
        const float drift = float(osc->GetLo()->Length()) * (osc->GetPeriod() + 4.0f) * 1.2e-7f;
        ExpectClose(ref, got, Steepness(o) * drift + 1e-5f, what);
      } else {
        ExpectSame(ref, got, what);
      }
    }
  }
}

// Every road carries only the phase across blocks, so a block cut as a host cuts it gives the
// same samples bit for bit (runs included: else the pitch depends on the host's block size);
// a cycle shorter than a frame still moves on; stray phases and increments never read outside
// a table.
TEST(QZ7BLOsc, SplitBlocksShortPeriodsAndStrayPhases) {
  const int n = 900;
  std::vector<float> fm(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) fm[size_t(i)] = std::sin(0.011f * float(i));
  std::vector<uint8_t> reset(static_cast<size_t>(n), 0);
  reset[10] = reset[500] = 1;
  for (Kind kind : {Kind::kRect, Kind::kSaw}) {
    for (int variant = 0; variant < 8; ++variant) {
      auto whole = Make(kind), split = Make(kind);
      for (auto* o : {whole.get(), split.get()}) {
        o->SetSampleRate(44100.0f);
        o->SetFrequency(987.77f);
        o->SetShape(0.3f);
      }
      const Block one = Call(*whole, n, variant, fm, 1.7f, reset);
      const Block parts =
          CallSplit(*split, n, variant, fm, 1.7f, reset, [](int size) { return size * 2 + 3; });
      ExpectSame(one, parts, std::string(Name(kind)) + " " + VariantName(variant));
    }

    for (float frequency : {60000.0f, 200000.0f, NAN, INFINITY}) {
      auto osc = Make(kind);
      osc->SetSampleRate(44100.0f);
      osc->SetFrequency(frequency);
      for (int variant = 0; variant < 8; ++variant) {
        const Block b = Call(*osc, 64, variant, fm, 1.0f, reset);
        if (!std::isfinite(frequency)) continue;
        for (float v : b.out) EXPECT_TRUE(std::isfinite(v)) << frequency;
      }
    }
    auto osc = Make(kind);
    for (float phase : {-3.7f, 1.0f, 2.5f, 1e30f, NAN}) {
      osc->SetPhase(phase);
      EXPECT_TRUE(std::isfinite(osc->ValueAtPhase())) << phase;
    }
  }
}

// With the set's own scale: a square of about ±0.85, a quarter-width pulse high for the first
// quarter of each cycle, a triangle of about ±1.5, ramps falling at shape 0.1 and rising at 0.9.
TEST(QZ7BLOsc, LevelsAndDirections) {
  const int period = 400, n = 4 * period;
  auto render = [&](Kind kind, float shape) {
    auto osc = Make(kind);
    osc->SetSampleRate(44100.0f);
    osc->SetFrequency(44100.0f / float(period));
    osc->SetShape(shape);
    std::vector<float> out(static_cast<size_t>(n));
    osc->Render(out.data(), nullptr, n);
    return out;
  };
  const std::vector<float> square = render(Kind::kRect, 0.5f);
  EXPECT_NEAR(square[size_t(period / 4)], 0.85f, 0.01f);
  EXPECT_NEAR(square[size_t(3 * period / 4)], -0.85f, 0.01f);

  const std::vector<float> pulse = render(Kind::kRect, 0.25f);
  int high = 0;
  for (int i = 0; i < period; ++i) high += pulse[size_t(i)] > 0.0f;
  EXPECT_NEAR(high, period * 0.25, 2.0);
  EXPECT_GT(pulse[size_t(period / 8)], 0.5f);
  EXPECT_LT(pulse[size_t(period / 2)], -0.5f);

  const std::vector<float> triangle = render(Kind::kSaw, 0.5f);
  const auto [lo, hi] = std::minmax_element(triangle.begin(), triangle.end());
  EXPECT_NEAR(*hi, 1.5f, 0.05f);
  EXPECT_NEAR(*lo, -1.5f, 0.05f);

  for (const auto& [shape, falling] : {std::pair{0.1f, true}, std::pair{0.9f, false}}) {
    const std::vector<float> ramp = render(Kind::kSaw, shape);
    int down = 0;
    for (int i = 1; i < n; ++i) down += ramp[size_t(i)] < ramp[size_t(i - 1)];
    if (falling)
      EXPECT_GT(down, n * 8 / 10) << shape;
    else
      EXPECT_LT(down, n * 2 / 10) << shape;
  }
}
