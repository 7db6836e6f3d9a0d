// The oscillators: both render roads, the sync contracts, single frames, and the pitch of
// what they render (numpy's spectrum as the oracle).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "OvraneTestSupport.h"
#include "lumora/Generator.h"

using namespace VEXA_QXR_Lumora;

namespace {

enum class Kind { kRectangle, kTriangle, kSine };

std::unique_ptr<Generator> Make(Kind kind, float shape) {
  std::unique_ptr<Generator> osc;
  switch (kind) {
    case Kind::kRectangle: osc = std::make_unique<RectangleOsc>(); break;
    case Kind::kTriangle: osc = std::make_unique<TriangleOsc>(); break;
    case Kind::kSine: osc = std::make_unique<SineOsc>(); break;
  }
  osc->SetShape(shape);
  return osc;
}

const char* Name(Kind kind) {
  return kind == Kind::kRectangle ? "rectangle" : kind == Kind::kTriangle ? "triangle" : "sine";
}

struct RoadCase {
  Kind kind;
  float shape;
  float rate;
  float frequency;
  int32_t frames;
  std::vector<int32_t> syncFrames;  // sync input set at these frames
};

// Frames since the last restart (phase 0 at frame 0 and at every sync frame).
std::vector<int32_t> FramesSinceRestart(int32_t n, const std::vector<int32_t>& syncFrames) {
  std::vector<int32_t> since(static_cast<size_t>(n));
  int32_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t s : syncFrames)
      if (s == i) count = 0;
    since[size_t(i)] = count++;
  }
  return since;
}

}  // namespace

// With power-of-two increments (1/64 of a cycle per frame) the phase is exact, so the two
// roads must agree frame for frame, sync flags included; the only difference allowed is the
// rectangle's frame whose phase equals the pulse width (+1 on the piece road, -1 per frame).
TEST(LumoraOscillators, PieceRoadEqualsFrameRoadWithExactPhases) {
  const RoadCase cases[] = {
      {Kind::kRectangle, 0.5f, 48000.0f, 750.0f, 700, {}},
      {Kind::kRectangle, 0.25f, 48000.0f, 750.0f, 700, {0, 5, 100, 101, 333}},
      {Kind::kTriangle, 0.5f, 48000.0f, 750.0f, 700, {}},
      {Kind::kTriangle, 0.25f, 48000.0f, 750.0f, 700, {3, 90, 91, 400}},
      {Kind::kTriangle, 0.01f, 48000.0f, 1500.0f, 500, {17}},
      {Kind::kSine, 0.5f, 48000.0f, 750.0f, 700, {0, 250}},
      {Kind::kSine, 0.75f, 96000.0f, 1500.0f, 700, {}},
  };
  for (const RoadCase& c : cases) {
    const int32_t n = c.frames;
    std::vector<uint8_t> syncIn(size_t(n), 0);
    for (int32_t s : c.syncFrames) syncIn[size_t(s)] = 1;
    const std::vector<float> fm(size_t(n), 0.0f);
    for (int variant = 0; variant < 4; ++variant) {
      const bool useSyncIn = variant & 1, useSyncOut = variant & 2;
      auto pieces = Make(c.kind, c.shape), frames = Make(c.kind, c.shape);
      for (auto* o : {pieces.get(), frames.get()}) {
        o->SetSampleRate(c.rate);
        o->SetFrequency(c.frequency);
      }
      std::vector<float> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
      std::vector<uint8_t> outA(size_t(n), 0), outB(size_t(n), 0);
      // Two calls each, so that the phase carried between calls counts too.
      const int32_t first = n / 3;
      for (auto [at, count] : {std::pair{0, first}, std::pair{first, n - first}}) {
        const uint8_t* in = useSyncIn ? syncIn.data() + at : nullptr;
        uint8_t* oa = useSyncOut ? outA.data() + at : nullptr;
        uint8_t* ob = useSyncOut ? outB.data() + at : nullptr;
        if (in && oa) {
          pieces->RenderSyncInOut(a.data() + at, nullptr, count, in, oa);
          frames->RenderFMSyncInOut(b.data() + at, nullptr, count, fm.data() + at, 0.7f, in, ob);
        } else if (in) {
          pieces->RenderSyncIn(a.data() + at, nullptr, count, in);
          frames->RenderFMSyncIn(b.data() + at, nullptr, count, fm.data() + at, 0.7f, in);
        } else if (oa) {
          pieces->RenderSyncOut(a.data() + at, nullptr, count, oa);
          frames->RenderFMSyncOut(b.data() + at, nullptr, count, fm.data() + at, 0.7f, ob);
        } else {
          pieces->Render(a.data() + at, nullptr, count);
          frames->RenderFM(b.data() + at, nullptr, count, fm.data() + at, 0.7f);
        }
      }
      const auto since = FramesSinceRestart(n, useSyncIn ? c.syncFrames : std::vector<int32_t>{});
      const float cycle = c.rate / c.frequency;  // frames per cycle, an integer here
      for (int32_t i = 0; i < n; ++i) {
        SCOPED_TRACE(::testing::Message() << Name(c.kind) << " shape " << c.shape << " variant "
                                          << variant << " frame " << i);
        const float phase = std::fmod(float(since[size_t(i)]), cycle) / cycle;
        if (c.kind == Kind::kRectangle &&
            phase == static_cast<RectangleOsc&>(*pieces).GetPulseWidth()) {
          EXPECT_EQ(a[size_t(i)], 1.0f);
          EXPECT_EQ(b[size_t(i)], -1.0f);
        } else {
          EXPECT_NEAR(a[size_t(i)], b[size_t(i)], 1e-5f);
        }
        EXPECT_EQ(outA[size_t(i)], outB[size_t(i)]);
        if (useSyncOut && !useSyncIn) {  // a wrap only where the next frame starts a cycle
          EXPECT_EQ(outA[size_t(i)], std::fmod(float(i + 1), cycle) == 0.0f ? 1 : 0);
        }
      }
      EXPECT_FLOAT_EQ(pieces->GetPhase(), frames->GetPhase());
    }
  }
}

// Increments that are not exact: the roads still agree within rounding on the continuous
// waveforms, and end on the same phase.
TEST(LumoraOscillators, PieceRoadFollowsFrameRoadWithInexactPhases) {
  const RoadCase cases[] = {
      {Kind::kTriangle, 0.5f, 44100.0f, 440.0f, 3000, {}},
      {Kind::kTriangle, 0.2f, 48000.0f, 3.7f, 30000, {}},
      {Kind::kSine, 0.5f, 44100.0f, 1234.5f, 3000, {}},
      {Kind::kSine, 0.5f, 96000.0f, 0.25f, 20000, {}},
  };
  for (const RoadCase& c : cases) {
    auto pieces = Make(c.kind, c.shape), frames = Make(c.kind, c.shape);
    for (auto* o : {pieces.get(), frames.get()}) {
      o->SetSampleRate(c.rate);
      o->SetFrequency(c.frequency);
    }
    std::vector<float> a(size_t(c.frames)), b(size_t(c.frames)), fm(size_t(c.frames), 0.0f);
    pieces->Render(a.data(), nullptr, c.frames);
    frames->RenderFM(b.data(), nullptr, c.frames, fm.data(), 1.0f);
    for (int32_t i = 0; i < c.frames; ++i)
      ASSERT_NEAR(a[size_t(i)], b[size_t(i)], 2e-3f) << Name(c.kind) << " frame " << i;
    EXPECT_NEAR(pieces->GetPhase(), frames->GetPhase(), 1e-4f);
  }
}

// Tick advances first and then evaluates: its frames are the modulated road's, one later.
TEST(LumoraOscillators, TickIsTheNextFrame) {
  for (Kind kind : {Kind::kRectangle, Kind::kTriangle, Kind::kSine}) {
    auto ticked = Make(kind, 0.3f), rendered = Make(kind, 0.3f);
    for (auto* o : {ticked.get(), rendered.get()}) {
      o->SetSampleRate(44100.0f);
      o->SetFrequency(321.0f);
    }
    std::vector<float> frames(501), fm(501, 0.0f);
    rendered->RenderFM(frames.data(), nullptr, 501, fm.data(), 0.0f);
    for (size_t i = 0; i < 500; ++i) ASSERT_EQ(ticked->Tick(), frames[i + 1]) << Name(kind) << i;
  }
}

// An oscillator at f Hz rendered for one second has its strongest line at f.
TEST(LumoraOscillators, FundamentalIsAtTheFrequency) {
  struct Case {
    Kind kind;
    float shape, rate, frequency;
  };
  const Case cases[] = {
      {Kind::kSine, 0.5f, 48000.0f, 440.0f},       {Kind::kSine, 0.5f, 44100.0f, 55.0f},
      {Kind::kTriangle, 0.5f, 44100.0f, 100.0f},   {Kind::kTriangle, 0.1f, 96000.0f, 2000.0f},
      {Kind::kRectangle, 0.5f, 96000.0f, 1000.0f}, {Kind::kRectangle, 0.3f, 48000.0f, 220.0f},
  };
  ovrane::oracle::TempDir dir;
  std::ostringstream script;
  script << "import numpy as np, sys\nbad = 0\n";
  int index = 0;
  for (const Case& c : cases) {
    auto osc = Make(c.kind, c.shape);
    osc->SetSampleRate(c.rate);
    osc->SetFrequency(c.frequency);
    std::vector<float> out(static_cast<size_t>(c.rate));
    osc->Render(out.data(), nullptr, static_cast<int32_t>(out.size()));
    const std::string file = dir.File("osc" + std::to_string(index++));
    ovrane::oracle::WriteFloats(file, out);
    script << "x = np.fromfile('" << file << "', dtype='<f4')\n"
           << "peak = int(np.argmax(np.abs(np.fft.rfft(x))))\n"
           << "if peak != " << c.frequency << ":\n"
           << "    print('" << Name(c.kind) << " at " << c.frequency << " Hz peaks at', peak)\n"
           << "    bad = 1\n";
  }
  script << "sys.exit(bad)\n";
  EXPECT_EQ(ovrane::oracle::RunPython(script.str()), 0);
}

TEST(LumoraOscillators, EdgeCases) {
  // A frequency equal to the stored one does not recompute.
  struct Counting : TriangleOsc {
    int recomputes = 0;
    void Recompute() override { ++recomputes; }
  } counting;
  counting.SetSampleRate(1000.0f);
  counting.SetFrequency(10.0f);
  const int before = counting.recomputes;
  counting.SetFrequency(10.0f);
  EXPECT_EQ(counting.recomputes, before);
  EXPECT_FLOAT_EQ(counting.GetPhaseIncrement(), 0.01f);
  EXPECT_FLOAT_EQ(counting.GetPeriod(), 100.0f);

  TriangleOsc triangle;
  const std::pair<float, float> points[] = {
      {0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.0f}, {0.75f, -1.0f}};
  for (auto [p, v] : points) EXPECT_FLOAT_EQ(triangle.Wave(p), v) << p;

  SineOsc sine;
  EXPECT_NEAR(sine.Wave(0.25f), 1.0f, 1e-6f);
  EXPECT_NEAR(sine.Wave(0.75f), -1.0f, 1e-6f);
  EXPECT_EQ(sine.Wave(0.0f), 0.0f);

  RectangleOsc rectangle;
  const std::pair<float, float> widths[] = {{0.005f, 0.01f}, {0.995f, 0.99f}, {0.4f, 0.4f}};
  for (auto [shape, width] : widths) {
    rectangle.SetShape(shape);
    EXPECT_FLOAT_EQ(rectangle.GetPulseWidth(), width);
  }

  // A restart at frame 0 with the phase already 0: the first frame is W(0).
  TriangleOsc synced;
  synced.SetSampleRate(48000.0f);
  synced.SetFrequency(1000.0f);
  uint8_t sync[4] = {1, 0, 0, 0};
  float out[4];
  synced.RenderSyncIn(out, nullptr, 4, sync);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_GT(out[1], 0.0f);

  // FM depth -1 with fm = 1 stops the phase.
  SineOsc held;
  held.SetSampleRate(48000.0f);
  held.SetFrequency(500.0f);
  held.SetPhase(0.3f);
  const float ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  float frames[8];
  held.RenderFM(frames, nullptr, 8, ones, -1.0f);
  EXPECT_EQ(held.GetPhase(), 0.3f);
  for (float f : frames) EXPECT_EQ(f, frames[0]);

  // Advance wraps into [0, 1).
  TriangleOsc advanced;
  advanced.SetSampleRate(100.0f);
  advanced.SetFrequency(10.0f);
  EXPECT_NEAR(advanced.Advance(25.0f), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(FractionalPart(-1.25f), -0.25f);
  EXPECT_FLOAT_EQ(FractionalPart(2.75f), 0.75f);
}
