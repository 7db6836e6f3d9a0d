// The six-stage envelope against the closed forms of its stages (linear attack and decay, an
// exponential release that falls by 2^-16 over its time) and the gate rules of its trigger modes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qz7/engine/voice/DADSHR.h"

using VEXA_QXR_Lumora::Envelope::DADSHR;

namespace {

std::vector<float> Render(const DADSHR& d, DADSHR::State& s, int32_t n, int32_t block = 64) {
  std::vector<float> out(static_cast<size_t>(n), 7.0f);
  for (int32_t i = 0; i < n; i += block) d.Render(s, out.data() + i, std::min(block, n - i));
  return out;
}

DADSHR Definition(float delay, float attack, float decay, float sustain, float hold,
                  float release) {
  DADSHR d;
  d.SetSampleRate(48000.0f);
  d.SetDelay(delay);
  d.SetAttack(attack, attack);
  d.SetDecay(decay);
  d.SetSustainLevel(sustain);
  d.SetHold(hold);
  d.SetRelease(release, release);
  return d;
}

DADSHR::State Started(int32_t mode = DADSHR::kRestart) {
  DADSHR::State s;
  s.SetMode(mode);
  s.Start(0.0f);
  return s;
}

}  // namespace

// 10 ms delay, 10 ms attack, 20 ms decay to 0.5 at 48 kHz, rendered in blocks of 1, 7 and 64:
// every block size gives the same samples, and they follow the stages' lines.
TEST(DADSHREnvelope, StagesFollowTheirLinesInAnyBlockSize) {
  const DADSHR d = Definition(10, 10, 20, 0.5f, 0, 100);
  std::vector<float> first;
  for (const int32_t block : {64, 1, 7}) {
    DADSHR::State s = Started();
    const auto out = Render(d, s, 3000, block);
    if (first.empty()) first = out;
    EXPECT_EQ(out, first) << block;
    EXPECT_EQ(s.GetStage(), DADSHR::kHold);
  }
  // Times convert to samples in single precision: 10 ms is 480.00003 samples, so the attack
  // takes 481 steps and its last one ends less than a step above 1; the decay's last step ends
  // less than a step below the sustain level.
  const double attack = 10.0f * 48000.0f * 0.001f, decay = 20.0f * 48000.0f * 0.001f;
  const int32_t top = 479 + static_cast<int32_t>(std::ceil(attack));
  const int32_t bottom = top + static_cast<int32_t>(std::ceil(decay));
  for (int32_t i = 0; i < 3000; ++i) {
    double want;
    if (i < 480)
      want = 0;
    else if (i <= top)
      want = (i - 479) / attack;
    else if (i <= bottom)
      want = 1 - 0.5 * (i - top) / decay;
    else
      want = 0.5;
    ASSERT_NEAR(first[static_cast<size_t>(i)], want, 1e-6) << i;
  }
  EXPECT_GT(first[static_cast<size_t>(top)], 1.0f);
  EXPECT_LT(first[static_cast<size_t>(bottom)], 0.5f);
  EXPECT_EQ(first[static_cast<size_t>(bottom) + 1], 0.5f);  // exactly the sustain level
}

// The release falls by 2^-16 over the release time from the level it starts at; Advance moves
// the state the same way without writing.
TEST(DADSHREnvelope, ReleaseFallsBy96DecibelsOverItsTime) {
  const DADSHR d = Definition(0, 0, 0, 0.8f, 0, 50);  // 2400 samples
  DADSHR::State a = Started(), b = Started();
  Render(d, a, 100);
  d.Advance(b, 100);
  EXPECT_EQ(b.GetLevel(), a.GetLevel());
  a.Release(0.0f);
  b.Release(0.0f);
  const auto out = Render(d, a, 2400);
  d.Advance(b, 2400);
  for (const int32_t i : {0, 599, 1199, 2399}) {
    EXPECT_NEAR(out[static_cast<size_t>(i)] / 0.8, std::pow(2.0, -16.0 * (i + 1) / 2400),
                1e-3 * std::pow(2.0, -16.0 * (i + 1) / 2400))
        << i;
  }
  EXPECT_NEAR(b.GetLevel(), a.GetLevel(), 1e-3 * a.GetLevel());
  EXPECT_FALSE(a.IsFinished(1e-6f));
  EXPECT_TRUE(a.IsFinished(0.8f / 65536 * 1.01f));
}

// Zero times: a one-sample attack to 1, a one-sample decay to the sustain level, an immediate
// drop to 0 at the release; sustain 1 finishes the decay after one sample at 1.
TEST(DADSHREnvelope, ZeroTimesAndFullSustain) {
  struct Case {
    float sustain;
    float out[4];
  } cases[] = {{0.25f, {1.0f, 0.25f, 0.25f, 0.25f}}, {1.0f, {1.0f, 1.0f, 1.0f, 1.0f}}};
  for (const Case& c : cases) {
    const DADSHR d = Definition(0, 0, 0, c.sustain, 0, 0);
    DADSHR::State s = Started();
    const auto out = Render(d, s, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[static_cast<size_t>(i)], c.out[i]) << c.sustain;
    EXPECT_EQ(s.GetStage(), DADSHR::kHold);
    s.Release(0.0f);
    const auto rel = Render(d, s, 3);
    EXPECT_EQ(rel, std::vector<float>(3, 0.0f));
    EXPECT_TRUE(s.IsDone());
  }
}

// The hold's sign: 0 sustains; negative holds |h| after the decay and releases by itself (the
// smallest negative value is no hold at all); positive sustains, then holds h after the release.
TEST(DADSHREnvelope, HoldSignSelectsSustainOneShotOrReleaseWait) {
  struct Case {
    float hold;
    bool release;        // released after 2000 samples
    int32_t curveStart;  // first sample of the release curve, -1: none in 6000 samples
  } cases[] = {{0.0f, false, -1},  {-10.0f, false, 2 + 480},  {-1.1920929e-7f, false, 2},
               {10.0f, false, -1}, {10.0f, true, 2000 + 480}, {0.0f, true, 2000}};
  for (const Case& c : cases) {
    const DADSHR d = Definition(0, 0, 0, 0.5f, c.hold, 10);
    DADSHR::State s = Started();
    std::vector<float> out = Render(d, s, 2000);
    if (c.release) s.Release(0.0f);
    const auto rest = Render(d, s, 4000);
    out.insert(out.end(), rest.begin(), rest.end());
    int32_t start = -1;
    for (int32_t i = 1; i < 6000 && start < 0; ++i) {
      if (out[static_cast<size_t>(i)] < 0.5f) start = i;
    }
    EXPECT_EQ(start, c.curveStart) << c.hold << " " << c.release;
  }
}

TEST(DADSHREnvelope, SustainZeroWithoutHoldIsDoneAfterTheDecay) {
  const DADSHR d = Definition(0, 1, 1, 0.0f, 0, 100);
  DADSHR::State s = Started();
  Render(d, s, 200);
  EXPECT_TRUE(s.IsDone());
  EXPECT_TRUE(s.IsFinished(0.0f));
  // A done state writes zeros and keeps its stage and level.
  const int32_t stage = s.GetStage();
  EXPECT_EQ(Render(d, s, 10), std::vector<float>(10, 0.0f));
  EXPECT_EQ(s.GetStage(), stage);
  EXPECT_EQ(s.GetLevel(), 0.0f);
}

// A release during the delay skips the attack and releases from the level the state holds.
TEST(DADSHREnvelope, ReleaseDuringTheDelayStartsFromTheCurrentLevel) {
  DADSHR d = Definition(0, 0, 0, 0.6f, 0, 10);
  DADSHR::State s = Started();
  Render(d, s, 10);
  ASSERT_EQ(s.GetLevel(), 0.6f);
  d.SetDelay(20);
  s.Start(0.0f);  // restart keeps the level; the delay is silent
  EXPECT_EQ(Render(d, s, 100), std::vector<float>(100, 0.0f));
  EXPECT_EQ(s.GetStage(), DADSHR::kDelay);
  s.Release(0.0f);
  EXPECT_EQ(s.GetStage(), DADSHR::kRelease);
  const auto out = Render(d, s, 2);
  const float k = std::exp(-11.090355f / 480.0f);
  EXPECT_NEAR(out[0], 0.6f * k, 1e-6);
  EXPECT_NEAR(out[1], 0.6f * k * k, 1e-6);
}

// Gate counting per trigger mode: legato restarts only from no gate and keeps the level at the
// second trigger; retrigger and restart restart, retrigger counting the gates.
TEST(DADSHREnvelope, TriggerModesCountGates) {
  const DADSHR d = Definition(0, 0, 0, 0.5f, 0, 10);
  struct Case {
    int32_t mode;
    int32_t gatesAfterTwo;
    bool sustainsAfterOneRelease;
  } cases[] = {
      {DADSHR::kLegato, 2, true}, {DADSHR::kRetrigger, 2, true}, {DADSHR::kRestart, 1, false}};
  for (const Case& c : cases) {
    DADSHR::State s = Started(c.mode);
    Render(d, s, 10);
    s.Start(0.0f);
    EXPECT_EQ(s.GetGateCount(), c.gatesAfterTwo) << c.mode;
    // Legato does not restart: it stays in the sustain; the others begin again.
    EXPECT_EQ(s.GetStage(), c.mode == DADSHR::kLegato ? DADSHR::kHold : DADSHR::kDelay);
    Render(d, s, 10);
    s.Release(0.0f);
    EXPECT_EQ(s.GetStage() == DADSHR::kHold, c.sustainsAfterOneRelease) << c.mode;
    s.Release(0.0f);
    EXPECT_TRUE(s.IsReleasing()) << c.mode;
  }
  // Legato from a released state starts from 0.
  DADSHR::State s = Started(DADSHR::kLegato);
  Render(d, s, 10);
  s.Release(0.0f);
  Render(d, s, 5);
  s.Start(0.0f);
  EXPECT_EQ(s.GetLevel(), 0.0f);
  EXPECT_EQ(s.GetStage(), DADSHR::kDelay);
}

// A retrigger at 0.5 without delay climbs the remaining half in half the attack length.
TEST(DADSHREnvelope, RetriggerClimbsFromTheCurrentLevel) {
  DADSHR d = Definition(0, 10, 1000, 0.5f, 0, 10);  // attack 480 samples
  DADSHR::State s = Started(DADSHR::kRetrigger);
  Render(d, s, 240);
  ASSERT_NEAR(s.GetLevel(), 0.5f, 1e-5);
  s.Start(0.0f);
  const auto out = Render(d, s, 241);
  EXPECT_LT(out[238], 1.0f);
  EXPECT_NEAR(out[239], 1.0f, 1e-5);
  EXPECT_EQ(s.GetStage(), DADSHR::kDecay);
  // The half climb is 240.000015 samples: at most one decay sample is done.
  EXPECT_LE(s.GetLevel(), 1.0f);
  EXPECT_NEAR(s.GetLevel(), 1.0 - 0.5 / 48000, 0.5 / 48000 + 1e-6);
}

// 20 s attacks and decays at rates up to 192 kHz take their times: a step far below the
// level's float resolution near 1 must neither stall the decay (which then never reached a
// one-shot hold's release) nor drift by percents.
TEST(DADSHREnvelope, LongestStagesKeepTheirTimesAtEveryRate) {
  struct Case {
    float rate, sustain;
  };
  for (const Case c : {Case{44100.0f, 0.9f}, Case{48000.0f, 0.98f}, Case{96000.0f, 0.95f},
                       Case{192000.0f, 0.9f}, Case{192000.0f, 0.99f}}) {
    DADSHR d;
    d.SetSampleRate(c.rate);
    d.SetAttack(20000.0f, 20000.0f);
    d.SetDecay(20000.0f);
    d.SetSustainLevel(c.sustain);
    d.SetHold(-100.0f);  // one-shot: 100 ms at the sustain level, then the release by itself
    d.SetRelease(10.0f, 10.0f);
    DADSHR::State s = Started();
    const double stage = 20.0 * c.rate;
    const int32_t block = 1024;
    std::vector<float> out(block);
    double attackEnd = -1.0, decayEnd = -1.0, releaseAt = -1.0;
    double t = 0.0;
    while (t < 2.5 * stage && releaseAt < 0.0) {
      d.Render(s, out.data(), block);
      t += block;
      if (attackEnd < 0.0 && s.GetStage() >= DADSHR::kDecay) attackEnd = t;
      if (decayEnd < 0.0 && s.GetStage() >= DADSHR::kHold) decayEnd = t;
      if (s.GetStage() == DADSHR::kRelease) releaseAt = t;
    }
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, sustain " << c.sustain);
    EXPECT_NEAR(attackEnd, stage, block);
    EXPECT_NEAR(decayEnd - attackEnd, stage, block);
    EXPECT_NEAR(releaseAt - decayEnd, 0.1 * c.rate, block);
  }
}

// A finite hold made shorter while it runs ends at most the new length from now.
TEST(DADSHREnvelope, ShorterHoldCutsTheRunningHold) {
  DADSHR d = Definition(0, 0, 0, 0.5f, -100, 0);  // 4800 samples of hold
  DADSHR::State s = Started();
  Render(d, s, 1002);  // attack, decay, 1000 held
  ASSERT_EQ(s.GetStage(), DADSHR::kHold);
  d.SetHold(-1);  // 48 samples
  auto out = Render(d, s, 50);
  EXPECT_EQ(out[47], 0.5f);
  EXPECT_EQ(out[48], 0.0f);
  EXPECT_TRUE(s.IsDone());
}

TEST(DADSHREnvelope, ReleaseOfAnIdleStateIsDone) {
  DADSHR d;
  DADSHR::State s;
  EXPECT_FALSE(s.IsActive());
  s.Release(1.0f);
  EXPECT_TRUE(s.IsReleasing());
  EXPECT_TRUE(s.IsDone());
  EXPECT_EQ(Render(d, s, 5), std::vector<float>(5, 0.0f));
}
