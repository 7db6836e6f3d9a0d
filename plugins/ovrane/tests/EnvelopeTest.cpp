// The ADSR envelope: stage lengths from the times at real sample rates, the release's fall,
// retriggering by mode, and the edge cases of each stage.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lumora/Envelope.h"

using VEXA_QXR_Lumora::Envelope::ADSR;

namespace {

// Renders one frame at a time until the stage leaves `stage`; returns the frames rendered.
int32_t FramesInStage(const ADSR& adsr, ADSR::State& state, int32_t stage, int32_t limit,
                      float* last = nullptr) {
  int32_t frames = 0;
  float level = 0.0f;
  while (state.GetStage() == stage && frames < limit) {
    adsr.Render(state, &level, nullptr, 1);
    ++frames;
  }
  if (last) *last = level;
  return frames;
}

}  // namespace

// Attack and decay last max(1, rate × ms / 1000) frames (times chosen off whole frames and
// short enough that the float steps cannot add up to a frame, so that the ceiling is
// unambiguous); the release falls by 65536 over its time.
TEST(AdsrEnvelope, StageLengthsFollowTheTimes) {
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    for (double attackMs : {0.01, 3.3, 12.3}) {
      for (double decayMs : {0.013, 3.1, 7.7}) {
        const double attackFrames = std::max(1.0, rate * attackMs / 1000.0);
        const double decayFrames = std::max(1.0, rate * decayMs / 1000.0);
        for (double f : {attackFrames, decayFrames}) {
          if (f > 1.0) {
            ASSERT_GT(std::fabs(f - std::round(f)), 0.1) << "pick another time";
          }
        }
        SCOPED_TRACE(::testing::Message()
                     << rate << " Hz, attack " << attackMs << " ms, decay " << decayMs << " ms");
        ADSR adsr;
        adsr.SetSampleRate(float(rate));
        adsr.SetAttack(float(attackMs), float(attackMs));
        adsr.SetSustain(0.0f);
        adsr.SetDecay(float(decayMs));
        ADSR::State state;
        state.Start(1.0f);
        float level;
        EXPECT_EQ(FramesInStage(adsr, state, ADSR::kAttack, 1 << 24, &level),
                  int32_t(std::ceil(attackFrames)));
        EXPECT_GE(level, 1.0f);  // the last attack frame reaches 1 (by less than one step)
        EXPECT_LT(level, 1.0f + 1.0f / float(attackFrames));
        EXPECT_EQ(FramesInStage(adsr, state, ADSR::kDecay, 1 << 24),
                  int32_t(std::ceil(decayFrames)));
        EXPECT_EQ(state.GetStage(), ADSR::kSustain);
        EXPECT_EQ(state.GetLevel(), 0.0f);
        EXPECT_TRUE(state.IsFinished(0.001f));  // level 0 in sustain
      }
    }
    for (double releaseMs : {20.0, 333.3, 2500.0}) {
      ADSR adsr;
      adsr.SetSampleRate(float(rate));
      adsr.SetAttack(0.0f, 0.0f);
      adsr.SetSustain(1.0f);
      adsr.SetRelease(float(releaseMs), float(releaseMs));
      ADSR::State state;
      state.Start(1.0f);
      std::vector<float> out(4);
      adsr.Render(state, out.data(), nullptr, 4);  // attack, decay, sustain at 1
      ASSERT_EQ(state.GetStage(), ADSR::kSustain);
      state.Release(0.0f);
      const auto frames = static_cast<int32_t>(rate * releaseMs / 1000.0);
      out.resize(size_t(frames));
      adsr.Render(state, out.data(), nullptr, frames);
      // After k frames the level is 65536^(-k / N).
      for (int32_t k : {frames / 4, frames / 2, frames}) {
        const double expected = std::exp(-std::log(65536.0) * k / (rate * releaseMs / 1000.0));
        // Float products: each step may round by half an ulp.
        EXPECT_NEAR(out[size_t(k - 1)] / expected, 1.0, 1e-3 + k * 6e-8)
            << rate << " Hz, release " << releaseMs << " ms, frame " << k;
      }
      EXPECT_TRUE(state.IsReleasing());
      EXPECT_FALSE(state.IsFinished(1e-6f));
      EXPECT_TRUE(state.IsFinished(2e-5f));
    }
  }
}

// The velocities choose between the two times: velocity 1 gives the second.
TEST(AdsrEnvelope, VelocityPicksTheSecondTimes) {
  ADSR adsr;
  adsr.SetSampleRate(1000.0f);
  adsr.SetAttack(10.5f, 40.5f);  // 10.5 and 40.5 frames
  ADSR::State slow, fast;
  slow.Start(1.0f);
  fast.Start(0.0f);
  EXPECT_EQ(FramesInStage(adsr, slow, ADSR::kAttack, 1000), 41);
  EXPECT_EQ(FramesInStage(adsr, fast, ADSR::kAttack, 1000), 11);

  adsr.SetSustain(1.0f);
  adsr.SetRelease(0.0f, 100.0f);
  ADSR::State cut, fading;
  for (ADSR::State* s : {&cut, &fading}) {
    s->Start(0.0f);
    float level[64];
    adsr.Render(*s, level, nullptr, 64);
  }
  cut.Release(0.0f);
  fading.Release(1.0f);
  float a, b;
  adsr.Render(cut, &a, nullptr, 1);
  adsr.Render(fading, &b, nullptr, 1);
  EXPECT_EQ(a, 0.0f);  // release time 0: the multiplier is 0
  EXPECT_NEAR(b, std::exp(-std::log(65536.0) / 100.0), 1e-5);
}

TEST(AdsrEnvelope, EdgeCases) {
  ADSR adsr;
  adsr.SetSampleRate(48000.0f);
  adsr.SetAttack(0.0f, 0.0f);
  adsr.SetDecay(10.0f);
  adsr.SetSustain(1.0f);
  ADSR::State state;
  EXPECT_EQ(state.GetStage(), ADSR::kAttack);  // a new state starts in attack
  state.Start(1.0f);
  float out[3];
  adsr.Render(state, out, nullptr, 3);
  EXPECT_EQ(out[0], 1.0f);  // attack of 0 ms: one frame, straight to 1
  EXPECT_EQ(out[1], 1.0f);  // sustain 1: one decay frame at 1
  EXPECT_EQ(state.GetStage(), ADSR::kSustain);

  // Mode 1 counts notes: the first release keeps the stage, the second starts the release.
  ADSR::State counted;
  counted.SetMode(1);
  counted.Start(1.0f);
  counted.Start(1.0f);
  adsr.Render(counted, out, nullptr, 3);
  counted.Release(1.0f);
  EXPECT_EQ(counted.GetStage(), ADSR::kSustain);
  counted.Release(1.0f);
  EXPECT_EQ(counted.GetStage(), ADSR::kRelease);
  EXPECT_EQ(counted.GetNotes(), 0);

  // Modes 1 and 2 restart the attack from the current level, others from 0 with no note held.
  for (int32_t mode : {0, 1, 2}) {
    ADSR slow;
    slow.SetSampleRate(1000.0f);
    slow.SetAttack(100.0f, 100.0f);
    ADSR::State s;
    s.SetMode(mode);
    s.Start(1.0f);
    float levels[50];
    slow.Render(s, levels, nullptr, 50);
    s.Release(1.0f);
    s.Start(1.0f);
    EXPECT_EQ(s.GetLevel(), mode == 0 ? 0.0f : levels[49]) << "mode " << mode;
    EXPECT_EQ(s.GetStage(), ADSR::kAttack);
  }

  ADSR::State finished;
  EXPECT_FALSE(finished.IsFinished(0.001f));  // attack
  finished.Reset();
  EXPECT_FALSE(finished.IsActive());
  EXPECT_EQ(finished.GetStage(), ADSR::kIdle);

  // An idle state writes its level for every frame and stays idle.
  float idle[5] = {9, 9, 9, 9, 9};
  adsr.Render(finished, idle, nullptr, 5);
  for (float v : idle) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(finished.GetStage(), ADSR::kIdle);
}

TEST(AdsrEnvelope, DerivedFieldsFollowTheRate) {
  ADSR adsr;  // built at rate 1: every stage one frame
  EXPECT_EQ(adsr.GetAttackFrames(), 1.0f);
  EXPECT_EQ(adsr.GetDecayFrames(), 1.0f);
  EXPECT_EQ(adsr.GetDecayStep(), 0.0f);  // sustain 1
  adsr.SetAttack(10.0f, 20.0f);
  adsr.SetDecay(30.0f);
  adsr.SetSustain(0.25f);
  adsr.SetRelease(100.0f, 50.0f);
  adsr.SetSampleRate(96000.0f);  // recomputes everything from the stored times
  EXPECT_NEAR(adsr.GetAttackFrames(), 960.0f, 1e-2f);
  EXPECT_NEAR(adsr.GetAttackFramesRange(), 960.0f, 1e-2f);
  EXPECT_NEAR(adsr.GetDecayFrames(), 2880.0f, 1e-2f);
  EXPECT_NEAR(adsr.GetDecayStep(), -0.75f / 2880.0f, 1e-9f);
  EXPECT_NEAR(adsr.GetReleaseCoef(), std::exp(-std::log(65536.0) / 9600.0), 1e-6);
  EXPECT_NEAR(adsr.GetReleaseCoef() + adsr.GetReleaseCoefRange(),
              std::exp(-std::log(65536.0) / 4800.0), 1e-6);
}
