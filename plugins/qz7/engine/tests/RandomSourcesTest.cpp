// The random sources: the shared congruential state, and each source's samples, wraps and Tick
// against models written here from the generator rule and an independent copy of the
// congruential generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <vector>

#include "GeneratorReference.h"
#include "LcgModel.h"
#include "qz7/engine/filters/FilterDesign.h"
#include "qz7/engine/oscillators/RandomSources.h"

using namespace VEXA_QXR_Lumora;
using namespace qz7test;

namespace {

// Voss-McCartney from its description: 16 rows, a white term, the counter's trailing zeros.
struct PinkModel {
  uint32_t state = 0xAAAAAAAAu, rows[16] = {}, sum = 0, counter = 0;
  int lastRow = -1;
  float first;
  PinkModel() {
    for (uint32_t& r : rows) r = (state = state * 1664525u + 1013904223u) >> 13;
    for (uint32_t r : rows) sum += r;
    first = Next();
  }
  float Next() {
    uint32_t k = counter++;
    int zeros = 0;
    while (k != 0 && (k & 1u) == 0) k >>= 1, ++zeros;
    lastRow = zeros % 16;
    state = state * 1664525u + 1013904223u;
    sum = sum - rows[lastRow] + (state >> 13);
    rows[lastRow] = state >> 13;
    state = state * 1664525u + 1013904223u;
    return std::bit_cast<float>(((state >> 13) + sum) | 0x40000000u) - 3.0f;
  }
};

enum Kind { kWhite, kPink, kWalk, kHold, kRamp };
const char* kKindNames[] = {"WhiteNoise", "PinkNoise", "RandomWalkNoise", "SampleAndHoldOsc",
                            "SampleAndRampOsc"};

// A source at a known start and its model: the value of a sample at a phase (its state moving
// once per call), the wrap action, and the Tick.
struct Subject {
  std::unique_ptr<Generator> osc;
  std::shared_ptr<Lcg> lcg;
  std::function<float(float)> value;
  std::function<void()> wrap;
  std::function<float(float&, float)> tick;  // (phase, increment) -> value
};

std::unique_ptr<Generator> Build(Kind kind) {
  switch (kind) {
    case kWhite: return std::make_unique<WhiteNoise>();
    case kPink: return std::make_unique<PinkNoise>();
    case kWalk: return std::make_unique<RandomWalkNoise>();
    case kHold: return std::make_unique<SampleAndHoldOsc>();
    default: return std::make_unique<SampleAndRampOsc>();
  }
}

// The source built from `seed`, set to the rate and frequency, hold and ramp reset (their
// reset draws the first level, or two ramp ends in [0, 1)); the model starts where it stands.
Subject Make(Kind kind, float rate, float hz, uint32_t seed) {
  gRandomState = seed;
  Subject s;
  s.osc = Build(kind);
  s.osc->SetSampleRate(rate);
  s.osc->SetFrequency(hz);
  if (kind == kHold || kind == kRamp) {
    const uint32_t before = gRandomState;
    s.osc->ResetPhase();
    Lcg check{before};
    if (kind == kHold) {
      EXPECT_EQ(static_cast<SampleAndHoldOsc&>(*s.osc).GetHeld(), check.Uniform());
    } else {
      auto& ramp = static_cast<SampleAndRampOsc&>(*s.osc);
      EXPECT_EQ(ramp.GetStart(), check.Unit());
      EXPECT_EQ(ramp.GetTarget(), check.Unit());
    }
  }
  s.lcg = std::make_shared<Lcg>(Lcg{gRandomState});
  auto lcg = s.lcg;
  auto floorWrap = [](float& p, float inc) {
    p += inc;
    p -= std::floor(p);
  };
  // Sources whose value does not depend on the phase: value first, then the phase step.
  auto valueThenStep = [&s, floorWrap](std::function<float()> next) {
    s.value = [next](float) { return next(); };
    s.tick = [next, floorWrap](float& p, float inc) {
      const float v = next();
      floorWrap(p, inc);
      return v;
    };
  };
  switch (kind) {
    case kWhite: valueThenStep([lcg] { return lcg->Uniform(); }); break;
    case kPink: {
      auto pink = std::make_shared<PinkModel>();
      valueThenStep([pink] { return pink->Next(); });
      break;
    }
    case kWalk: {
      DirectForm2TransposeFOS<float> c;
      const double inc = s.osc->GetPhaseIncrement();
      OnePoleCoefficients::Compute(c, static_cast<float>(inc * 6.28318530717958), true);
      auto w = std::make_shared<std::array<float, 3>>();  // walk, two low-pass states
      valueThenStep([lcg, w, c] {
        auto& [walk, s1, s2] = *w;
        walk += lcg->Unit() * 0.2f - 0.1f;
        walk = (std::fabs(walk + 1.0f) - std::fabs(walk - 1.0f)) * 0.5f;  // within ±1
        const float y1 = c.b0 * walk + s1;
        s1 = c.b1 * walk - c.a1 * y1;
        const float y2 = c.b0 * y1 + s2;
        s2 = c.b1 * y1 - c.a1 * y2;
        return y2;
      });
      break;
    }
    case kHold: {
      auto held = std::make_shared<float>(static_cast<SampleAndHoldOsc&>(*s.osc).GetHeld());
      s.value = [held](float) { return *held; };
      s.wrap = [held, lcg] { *held = lcg->Uniform(); };
      s.tick = [held, lcg](float& p, float inc) {
        p += inc;
        if (p >= 1.0f) {
          p -= 1.0f;
          *held = lcg->Uniform();
        }
        return *held;
      };
      break;
    }
    case kRamp: {
      const auto& ramp = static_cast<SampleAndRampOsc&>(*s.osc);
      auto ends = std::make_shared<std::pair<float, float>>(ramp.GetStart(), ramp.GetTarget());
      auto step = [ends, lcg] {
        const float u = ends->first = ends->second;
        const float r = lcg->Uniform();
        const float c = u + r;
        ends->second = (c >= -1.0f && c <= 1.0f) ? c : u + std::clamp(-r, -1.0f - u, 1.0f - u);
      };
      s.value = [ends](float p) { return (1.0f - p) * ends->first + p * ends->second; };
      s.wrap = step;
      s.tick = [ends, step](float& p, float inc) {
        float x = p + inc;
        if (x >= 1.0f) {
          step();
          x -= 1.0f;
        }
        p = x;
        return (1.0f - x) * ends->first + x * ends->second;
      };
      break;
    }
  }
  return s;
}

std::vector<float> Modulator(int n) {
  std::vector<float> fm(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) fm[size_t(i)] = std::sin(0.05f * float(i));
  return fm;
}

std::vector<uint8_t> Resets(int n) {
  std::vector<uint8_t> r(static_cast<size_t>(n), 0);
  for (int i : {0, 5, 6, 31, 77}) r[size_t(i)] = 1;
  return r;
}

struct RenderCase {
  Kind kind;
  float rate, hz;
  bool exact;  // increment and period powers of two: the runs end exactly where the rule wraps
};

// Every render operation of every source against the rule: bit for bit where the runs end
// exactly (and on the FM roads always), else the samples bit for bit and each wrap's flag on
// its sample or within rounding of it (sources whose value ignores the phase).
TEST(RandomSources, RendersFollowTheRule) {
  const int n = 200;
  const std::vector<float> fm = Modulator(n);
  const std::vector<uint8_t> resets = Resets(n);
  const float depth = 1.7f;  // the phase runs backwards now and then
  const RenderCase cases[] = {
      {kWhite, 48000, 6000, true}, {kWhite, 48000, 441, false}, {kPink, 48000, 3000, true},
      {kPink, 44100, 5000, false}, {kWalk, 48000, 6000, true},  {kWalk, 48000, 1234, false},
      {kHold, 48000, 6000, true},  {kHold, 1000, 31.25f, true}, {kRamp, 48000, 6000, true},
      {kRamp, 1000, 62.5f, true},
  };
  for (const RenderCase& c : cases)
    for (int variant = 0; variant < 8; ++variant) {
      const bool fmRoad = variant & kFM;
      if (!c.exact && !fmRoad && (c.kind == kHold || c.kind == kRamp)) continue;
      const std::string what = std::string(kKindNames[c.kind]) + " " + VariantName(variant) +
                               " at " + std::to_string(c.hz);
      Subject s = Make(c.kind, c.rate, c.hz, 0x1234u + uint32_t(variant));
      // White noise takes no FM: its FM roads are the plain ones.
      const int ruled = c.kind == kWhite ? variant & ~kFM : variant;
      const Block ref = Reference(s.value, 0.0f, s.osc->GetPhaseIncrement(), n, ruled, fm, depth,
                                  resets, false, s.wrap);
      const Block got = Call(*s.osc, n, variant, fm, depth, resets);
      if (c.exact || fmRoad)
        ExpectSame(ref, got, what);
      else
        ExpectClose(ref, got, 0.0f, what);
      EXPECT_EQ(gRandomState.load(), s.lcg->s) << what << ": draws";
    }
}

// Blocks cut anywhere give the samples and flags of one block.
TEST(RandomSources, SplitBlocksGiveTheSameSignal) {
  const int n = 150;
  const std::vector<float> fm = Modulator(n);
  const std::vector<uint8_t> resets = Resets(n);
  for (int kind = kWhite; kind <= kRamp; ++kind)
    for (int variant = 0; variant < 8; ++variant) {
      Subject whole = Make(Kind(kind), 48000.0f, 3000.0f, 99u);
      const Block a = Call(*whole.osc, n, variant, fm, 0.5f, resets);
      Subject parts = Make(Kind(kind), 48000.0f, 3000.0f, 99u);
      const Block b = CallSplit(*parts.osc, n, variant, fm, 0.5f, resets,
                                [](int size) { return size * 2 + 1; });
      ExpectSame(a, b, std::string(kKindNames[kind]) + " " + VariantName(variant));
    }
}

TEST(RandomSources, TickFollowsEachSourcesOrder) {
  for (int kind = kWhite; kind <= kRamp; ++kind) {
    Subject s = Make(Kind(kind), 48000.0f, 7000.0f, 5u);
    s.osc->SetPhase(0.75f);
    float phase = 0.75f;
    const float inc = s.osc->GetPhaseIncrement();
    for (int i = 0; i < 40; ++i) {
      ASSERT_EQ(s.osc->Tick(), s.tick(phase, inc)) << kKindNames[kind] << " tick " << i;
      ASSERT_EQ(s.osc->GetPhase(), phase) << kKindNames[kind] << " tick " << i;
    }
    EXPECT_EQ(gRandomState.load(), s.lcg->s) << kKindNames[kind];
  }
}

TEST(RandomSources, ZeroFramesChangeNothing) {
  for (int kind = kWhite; kind <= kRamp; ++kind) {
    Subject s = Make(Kind(kind), 48000.0f, 7000.0f, 5u);
    s.osc->SetPhase(0.5f);
    const uint32_t before = gRandomState;
    float out = 3.0f;
    s.osc->Render(&out, nullptr, 0);
    s.osc->RenderFM(&out, nullptr, -4, &out, 1.0f);
    EXPECT_EQ(out, 3.0f);
    EXPECT_EQ(s.osc->GetPhase(), 0.5f);
    EXPECT_EQ(gRandomState.load(), before);
  }
}

TEST(PinkNoise, RowsFollowTheCountersTrailingZeros) {
  PinkNoise pink;
  EXPECT_EQ(pink.GetCounter(), 1u);
  PinkModel model;
  EXPECT_EQ(pink.GetLastValue(), model.first);
  const int expected[] = {0, 1, 0, 2, 0, 1, 0, 3, 0, 1, 0, 2, 0, 1, 0};  // counters 1..15
  for (int k = 1; k <= 15; ++k) {
    std::vector<uint32_t> before(pink.GetRows(), pink.GetRows() + 16);
    ASSERT_EQ(pink.Tick(), model.Next()) << k;
    int changed = -1;
    for (int r = 0; r < 16; ++r)
      if (pink.GetRows()[r] != before[size_t(r)]) changed = r;
    EXPECT_EQ(changed, expected[k - 1]) << "counter " << k;
    EXPECT_EQ(pink.GetSum(), PinkNoise::SumInts(pink.GetRows(), pink.GetRows() + 16, 0));
  }
  // 2^16 and 2^17 trailing zeros wrap round to rows 0 and 1; values stay in [-1, 1.25).
  for (uint32_t k = 16; k < (1u << 17) + 1; ++k) {
    const float v = pink.Tick();
    ASSERT_EQ(v, model.Next()) << k;
    ASSERT_TRUE(v >= -1.0f && v < 1.25f) << k;
    if (k == (1u << 16) || k == (1u << 17)) {
      EXPECT_EQ(model.lastRow, k == (1u << 16) ? 0 : 1);
    }
  }
  for (int r = 0; r < 16; ++r) EXPECT_LT(pink.GetRows()[r], 1u << 19);
}

TEST(RandomWalkNoise, WalkStaysWithinOne) {
  struct Row {
    float walk, unit, next;
  };
  for (const Row& r : {Row{1.0f, 0.75f, 1.0f}, Row{-1.0f, 0.25f, -1.0f}, Row{0.5f, 0.5f, 0.5f},
                       Row{0.95f, 0.99f, 1.0f}, Row{0.0f, 0.0f, -0.1f}})
    EXPECT_FLOAT_EQ(RandomWalkNoise::NextWalk(r.walk, r.unit), r.next) << r.walk << " " << r.unit;
  RandomWalkNoise w;
  EXPECT_EQ(w.GetSection().b0, 1.0f);  // pass-through until a frequency is set
  w.SetSampleRate(1000.0f);
  w.SetFrequency(10.0f);
  DirectForm2TransposeFOS<float> c;
  OnePoleCoefficients::Compute(c, static_cast<float>(0.01 * 6.28318530717958), true);
  EXPECT_EQ(w.GetSection().b0, c.b0);
  EXPECT_EQ(w.GetSection().a1, c.a1);
}

TEST(SampleAndRampOsc, StepsTurnBackAtTheEdges) {
  struct Row {
    float start, r, target;
  };
  for (const Row& row : {Row{0.8f, 0.5f, 0.3f}, Row{0.8f, -0.5f, 0.3f}, Row{-0.9f, -0.5f, -0.4f},
                         Row{0.8f, -1.9f, 1.0f}, Row{-0.2f, 0.7f, 0.5f}})
    EXPECT_FLOAT_EQ(SampleAndRampOsc::StepTarget(row.start, row.r), row.target)
        << row.start << " " << row.r;
}

}  // namespace
