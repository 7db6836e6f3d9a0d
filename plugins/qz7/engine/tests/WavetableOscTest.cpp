// The wavetable oscillators against a reference written here from the contract: the warp W,
// the linear read of a cycle, the frame pair and weight from the position, the level pair and
// weight from the increment; every render road, Tick and ValueAtPhase, before and after the
// upper levels arrive, and silence without a table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GeneratorReference.h"
#include "Numpy.h"
#include "WavetableFixtures.h"
#include "qz7/engine/oscillators/WavetableOsc.h"

using namespace VEXA_QXR_Lumora;
using namespace qz7test;

namespace {

double Warp(double shape, double p) {
  const double a = shape / 2;
  if (p < a) return 0.25 / a * p;
  if (p < 1 - a) return 0.25 + (p - a) * 0.5 / (1 - 2 * a);
  return 0.75 + (p - (1 - a)) * 0.25 / a;
}

// Linear read of frame f of level n at warped phase w, wrapping around the cycle by index.
double Read(const MultiResWavetable& t, uint32_t n, uint32_t f, double w) {
  const float* s = t.FramePointer(n, f);
  const auto c = static_cast<int64_t>(t.Cycle());
  const double x = w * static_cast<double>(c);
  const double up = std::ceil(x);
  const double u = up - x;
  auto at = [&](int64_t i) { return static_cast<double>(s[((i % c) + c) % c]); };
  return at(static_cast<int64_t>(up)) * (1 - u) + at(static_cast<int64_t>(up) - 1) * u;
}

struct Choice {
  uint32_t k;
  double weightB;
};

Choice Frames(const MultiResWavetable& t, double position) {
  const double last = t.Frames() - 1.0;
  if (position >= 1) return {t.Frames() - 2, 1.0};
  const double x = position * last;
  const double k = std::floor(x);
  return {static_cast<uint32_t>(k), x - k};
}

// The value at phase p of levels n (weight 1 - g) and upper (weight g).
double Value(const MultiResWavetable& t, double shape, double position, uint32_t n, uint32_t upper,
             double g, double p) {
  const Choice c = Frames(t, position);
  const double w = Warp(shape, p);
  auto level = [&](uint32_t l) {
    return Read(t, l, c.k, w) * (1 - c.weightB) + Read(t, l, c.k + 1, w) * c.weightB;
  };
  return level(upper) * g + level(n) * (1 - g);
}

template <class Osc>
void Tune(Osc& osc, float inc, float shape, float position) {
  osc.SetSampleRate(1.0f);
  osc.SetFrequency(inc);
  osc.SetShape(shape);
  osc.SetWavePosition(position);
}

// Every road of `osc` against the rule with `value`, from phase 0.3, in one block and split.
void ExpectRoads(Generator& osc, const std::function<float(float)>& value, float depth,
                 const std::string& what) {
  const int n = 700;
  std::vector<uint8_t> reset(n, 0);
  reset[0] = reset[333] = reset[334] = 1;
  std::vector<float> fm(n);
  for (int i = 0; i < n; ++i) fm[size_t(i)] = 1.6f * std::sin(0.013f * float(i));
  const float inc = osc.GetPhaseIncrement();
  for (int variant = 0; variant < 8; ++variant) {
    const std::string name = what + " " + VariantName(variant);
    osc.SetPhase(0.3f);
    const Block ref = Reference(value, 0.3f, inc, n, variant, fm, depth, reset, false);
    ExpectClose(ref, Call(osc, n, variant, fm, depth, reset), 2e-4f, name);
    osc.SetPhase(0.3f);
    ExpectClose(ref, CallSplit(osc, n, variant, fm, depth, reset, [](int s) { return 2 * s + 3; }),
                2e-4f, name + " split");
  }
  osc.SetPhase(0.95f);
  const float ticked = osc.Tick();
  const float p = FractionalPart(0.95f + inc);
  EXPECT_NEAR(ticked, value(p), 2e-4f) << what << " Tick";
  EXPECT_EQ(osc.GetPhase(), p);
}

}  // namespace

TEST(QZ7WavetableOsc, FramePairFromThePosition) {
  MultiResWavetable table(Fixture("five.wavetable"));
  table.LoadFile();
  struct Row {
    float position;
    int32_t k;
    float weightB;
  };
  const Row rows[] = {{0.0f, 0, 0.0f},  {0.5f, 2, 0.0f},   {0.625f, 2, 0.5f}, {0.3f, 1, 0.2f},
                      {1.0f, 3, 1.0f},  {0.99f, 3, 0.96f}, {0.25f, 1, 0.0f},  {0.1f, 0, 0.4f},
                      {-2.0f, 0, 0.0f}, {1.5f, 3, 1.0f}};
  AliasedWavetableOsc aliased(&table);
  MultiResWavetableOsc multi(&table);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.position);
    aliased.SetWavePosition(r.position);
    multi.SetWavePosition(r.position);
    EXPECT_EQ(aliased.GetFrameIndex(), r.k);
    EXPECT_EQ(multi.GetFrameIndex(), r.k);
    EXPECT_NEAR(aliased.GetFrameWeightB(), r.weightB, 1e-6f);
    EXPECT_NEAR(multi.GetFrameWeightB(), r.weightB, 1e-6f);
  }
}

// A position reached from inside the previous frame interval plays the same frame mixture as
// the same position set afresh: frame k + weight B is position·(F - 1), also where that product
// rounds onto a whole frame (3/7 of an eight-frame factory table).
TEST(QZ7WavetableOsc, FrameMixtureDoesNotDependOnTheApproach) {
  const char* dir = std::getenv("QZ7_FACTORY_WAVETABLES");
  ASSERT_NE(dir, nullptr);
  MultiResWavetable table(std::string(dir) + "/Basic Shapes.wavetable");
  table.LoadFile();
  const uint32_t frames = table.Frames();
  ASSERT_GT(frames, 2u);
  const double last = frames - 1.0;
  for (uint32_t k = 1; k + 1 < frames; ++k) {
    float position = static_cast<float>(k) / static_cast<float>(last);
    for (int below = 0; below < 4; ++below, position = std::nextafter(position, 0.0f)) {
      SCOPED_TRACE(position);
      const float from = (static_cast<float>(k) - 0.5f) / static_cast<float>(last);
      AliasedWavetableOsc aliased(&table);
      MultiResWavetableOsc multi(&table);
      aliased.SetWavePosition(from);
      multi.SetWavePosition(from);
      aliased.SetWavePosition(position);
      multi.SetWavePosition(position);
      const double want = static_cast<double>(position) * last;
      EXPECT_NEAR(aliased.GetFrameIndex() + double(aliased.GetFrameWeightB()), want, 1e-5);
      EXPECT_NEAR(multi.GetFrameIndex() + double(multi.GetFrameWeightB()), want, 1e-5);
    }
  }
}

// Level pair and weight across the limits 0.01, 0.02, 0.04 of a three-level table.
TEST(QZ7WavetableOsc, LevelsFromTheIncrement) {
  MultiResWavetable table(Fixture("s16le.wavetable"));
  table.LoadFile();
  table.RequestLoad();
  WaitForWorker(table);
  struct Row {
    float inc;
    int32_t level;
    float g;
  };
  const Row rows[] = {{0.005f, 0, 0.0f},   {0.01f, 0, 0.0f}, {0.015f, 0, 0.5f}, {0.02f, 0, 1.0f},
                      {0.03f, 1, 0.5f},    {0.04f, 1, 1.0f}, {0.05f, 2, 0.0f},  {0.45f, 2, 0.0f},
                      {0.0125f, 0, 0.25f}, {0.001f, 0, 0.0f}};
  MultiResWavetableOsc osc(&table);
  osc.SetSampleRate(1.0f);
  // In order and back, so that both the full selection and the weight-only update are met.
  // On a limit, level n at weight 1 and level n + 1 alone are the same sound: the pair kept
  // from the previous increment may be either, so the mixture n + g is what is compared.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < std::size(rows); ++i) {
      const Row& r = rows[pass ? std::size(rows) - 1 - i : i];
      SCOPED_TRACE(r.inc);
      osc.SetFrequency(r.inc);
      EXPECT_NEAR(float(osc.GetLevel()) + osc.GetLevelWeight(), float(r.level) + r.g, 1e-4f);
      if (pass == 0) {
        EXPECT_EQ(osc.GetLevel(), r.level);
      }
    }
  table.ReleaseUse();
  WaitForWorker(table);
}

TEST(QZ7WavetableOsc, RoadsPlayTheRightFramesWeightsAndLevels) {
  MultiResWavetable table(Fixture("s16le.wavetable"));
  table.LoadFile();
  table.RequestLoad();
  WaitForWorker(table);
  ASSERT_TRUE(table.UpperLevelsLoaded());
  struct Case {
    float shape;
    float position;
    float inc;
    uint32_t level, upper;  // the levels the multi-resolution oscillator mixes
    double g;
    float depth;
  };
  const Case cases[] = {
      {0.5f, 0.0f, 0.0071f, 0, 0, 0.0, 0.9f},    {0.2f, 0.4f, 0.015f, 0, 1, 0.5, 0.5f},
      {0.0f, 0.8f, 0.03f, 1, 2, 0.5, 1.2f},      {1.0f, 1.0f, 0.052f, 2, 2, 0.0, 0.3f},
      {0.75f, 0.55f, 0.0125f, 0, 1, 0.25, 2.0f},
  };
  for (const Case& c : cases) {
    const std::string what = "shape " + std::to_string(c.shape) + " position " +
                             std::to_string(c.position) + " inc " + std::to_string(c.inc);
    MultiResWavetableOsc multi(&table);
    Tune(multi, c.inc, c.shape, c.position);
    ASSERT_EQ(multi.GetLevel(), static_cast<int32_t>(c.level)) << what;
    // Limits 0.01 · 2^n: level n fades into n + 1 over [0.01 · 2^n, 0.01 · 2^(n + 1)].
    const double low = 0.01 * (1 << c.level);
    const double g = (static_cast<double>(multi.GetPhaseIncrement()) - low) / low;
    const double weight = c.upper == c.level ? 0.0 : g;
    EXPECT_NEAR(weight, c.g, 1e-3) << what;
    ExpectRoads(
        multi,
        [&](float p) {
          return float(Value(table, c.shape, c.position, c.level, c.upper, weight, p));
        },
        c.depth, "multi " + what);
    EXPECT_NEAR(multi.ValueAtPhase(),
                Value(table, c.shape, c.position, c.level, c.upper, weight, multi.GetPhase()),
                2e-4);

    // The aliased oscillator plays level 0 at every pitch.
    AliasedWavetableOsc aliased(&table);
    Tune(aliased, c.inc, c.shape, c.position);
    ExpectRoads(
        aliased, [&](float p) { return float(Value(table, c.shape, c.position, 0, 0, 0.0, p)); },
        c.depth, "aliased " + what);
  }
  table.ReleaseUse();
  WaitForWorker(table);
}

// A high note before the upper levels arrive plays level 0, and takes the upper levels at its
// next frame-pair change; a one-level table plays level 0 at every pitch.
TEST(QZ7WavetableOsc, LevelZeroUntilUpperLevelsArrive) {
  MultiResWavetable table(Fixture("s32be.wavetable"));
  table.LoadFile();
  MultiResWavetableOsc osc(&table);
  Tune(osc, 0.03f, 0.5f, 0.2f);
  ExpectRoads(
      osc, [&](float p) { return float(Value(table, 0.5, 0.2, 0, 0, 0.0, p)); }, 1.0f, "before");
  table.RequestLoad();
  WaitForWorker(table);
  osc.SetWavePosition(0.9f);  // another pair: the pointers are taken again
  const double g = (double(osc.GetPhaseIncrement()) - 0.02) / 0.02;
  ExpectRoads(
      osc, [&](float p) { return float(Value(table, 0.5, 0.9, 1, 2, g, p)); }, 1.0f, "after");
  table.ReleaseUse();
  WaitForWorker(table);

  MultiResWavetable plain(Fixture("plain.wavetable"));
  plain.LoadFile();
  MultiResWavetableOsc one(&plain);
  Tune(one, 0.3f, 0.4f, 0.7f);
  EXPECT_EQ(one.GetLevel(), 0);
  ExpectRoads(
      one, [&](float p) { return float(Value(plain, 0.4, 0.7, 0, 0, 0.0, p)); }, 0.5f, "one level");
}

TEST(QZ7WavetableOsc, SilenceWithoutATable) {
  MultiResWavetable unloaded(Fixture("five.wavetable"));
  AliasedWavetableOsc none;
  MultiResWavetableOsc multi(&unloaded);  // level 0 not read yet
  for (Generator* osc : {static_cast<Generator*>(&none), static_cast<Generator*>(&multi)}) {
    osc->SetSampleRate(1.0f);
    osc->SetFrequency(0.01f);
    ExpectRoads(
        *osc, [](float) { return 0.0f; }, 1.0f, "silent");
  }
}

// A factory table at about 3 kHz, checked by numpy's spectrum: the multi-resolution oscillator
// puts nothing but the note's harmonics above -80 dB of the fundamental; the aliased one,
// playing all of level 0 at that pitch, folds harmonics well above that.
TEST(QZ7WavetableOsc, FactoryTableIsBandLimitedAtHighNotes) {
  const char* dir = std::getenv("QZ7_FACTORY_WAVETABLES");
  ASSERT_NE(dir, nullptr);
  MultiResWavetable table(std::string(dir) + "/Basic Shapes.wavetable");
  table.LoadFile();
  table.RequestLoad();
  WaitForWorker(table);
  const int n = 65536;
  const int cycles = 4099;  // not a divisor of n: folded harmonics land between the harmonics
  vexatest::Numpy np;
  auto render = [&](Generator& osc, const char* name) {
    osc.SetSampleRate(48000.0f);
    osc.SetFrequency(48000.0f * cycles / n);
    std::vector<float> out(n);
    osc.Render(out.data(), nullptr, n);
    np.Write(name, out);
  };
  MultiResWavetableOsc multi(&table);
  multi.SetWavePosition(0.7f);
  render(multi, "multi");
  AliasedWavetableOsc aliased(&table);
  aliased.SetWavePosition(0.7f);
  render(aliased, "aliased");
  const std::string script = R"(
def worst(name):
    x = np.fromfile(d + name, dtype=np.float32).astype(np.float64)
    mag = np.abs(np.fft.rfft(x))
    fundamental = mag[)" + std::to_string(cycles) +
                             R"(]
    others = mag.copy()
    others[::)" + std::to_string(cycles) +
                             R"(] = 0
    return 20 * np.log10(others.max() / fundamental)
m, a = worst('multi'), worst('aliased')
print('multi', m, 'aliased', a)
assert m < -80, m
assert a > -60, a
)";
  EXPECT_EQ(np.Run(script), 0);
  table.ReleaseUse();
  WaitForWorker(table);
}
