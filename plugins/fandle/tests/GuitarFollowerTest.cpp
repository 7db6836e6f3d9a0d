// Fandle's follower: Drommel's signal path with the guitar's values. Each test sets the guitar
// beside the bass where the two columns part: the trigger levels through the kernel, the period
// tolerance, the octave voice's high-pass (scipy's response as the oracle), and the square,
// sub-octave and hold thresholds at the values where one product acts and the other does not.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "FollowerTestSupport.h"
#include "OvraneTestSupport.h"
#include "SynthFollowerGuitarKernel.h"

using drommel::testing::Bus;
using drommel::testing::Settings;
namespace oracle = ovrane::oracle;

namespace {

constexpr double kRate = 48000.0;

// A sine whose rectified mean (the level the follower smooths) is `level`.
void Tone(Bus& bus, float level, double frequency, size_t& phase) {
  const double amplitude = level * M_PI / 2;
  for (size_t i = 0; i < bus.data[0].size(); ++i, ++phase)
    for (auto& ch : bus.data)
      ch[i] = float(amplitude * std::sin(2 * M_PI * frequency * double(phase) / kRate));
  bus.Flag(level == 0.0f);
}

}  // namespace

// The trigger level runs from 0.0005 (Trigger 0) through 0.025 to 0.1 (Trigger 1): a steady
// tone a little above it opens the gate, one a little below does not; the gate closes only
// once the level is below half of it.
TEST(FandleKernel, TriggerLevelsOfTheGuitar) {
  const std::pair<float, float> thresholds[] = {{0.0f, 0.0005f}, {0.5f, 0.025f}, {1.0f, 0.1f}};
  struct Step {
    float level;  // × the threshold
    bool gate;
  };
  const std::vector<Step> cases[] = {
      {{0.0f, false}, {0.8f, false}, {1.25f, true}, {0.6f, true}, {0.4f, false}},
      {{1.25f, true}, {0.0f, false}, {0.8f, false}},
  };
  for (auto [setting, threshold] : thresholds) {
    for (const auto& steps : cases) {
      fandle::MonoKernel k;
      k.SetSampleRate(kRate);
      k.SetMaxFrames(4800);
      const auto params = Settings().Set(drommel::kTriggerLevel, setting).Host();
      Bus in(1, 4800), out(1, 4800);
      size_t phase = 0;
      for (const Step& s : steps) {
        // Half a second at each level: the 20 Hz level follower has long settled.
        for (int slice = 0; slice < 5; ++slice) {
          Tone(in, s.level * threshold, 100.0, phase);
          k.Process(&in.record, &out.record, nullptr, 0, nullptr, 0, params.data(), 0, 4800);
        }
        EXPECT_EQ(k.GetTriggerIndicator(), s.gate)
            << "Trigger " << setting << ", level " << s.level << " × " << threshold;
      }
    }
  }
}

// T = round(rate × 4 / 44100) frames, halves away from zero; the bass has 10 in 44100.
TEST(FandleFollower, PeriodToleranceOfTheGuitar) {
  const std::pair<double, int32_t> cases[] = {
      {44100.0, 4}, {48000.0, 4}, {96000.0, 9}, {192000.0, 17}};
  for (auto [rate, frames] : cases) {
    fandle::SynthFollowerGuitarMonoFilter f(45678.0);
    f.SetSampleRate(rate);
    EXPECT_EQ(f.GetSubOctave().GetTolerance(), frames) << rate;
  }
}

// A 250 Hz note's octave voice (500 Hz) through the guitar's 800 Hz high-pass against the
// bass's 430 Hz: everything else on the path is shared, so the two outputs' 500 Hz components
// stand as the two high-passes' gains at 500 Hz (second-order Butterworth, scipy).
TEST(FandleFollower, OctaveVoiceHighPassAt800Hz) {
  const Settings s = Settings()
                         .Set(drommel::kOriginalSignalGain, 0.0f)
                         .Set(drommel::kOctaveGain, 1.0f)
                         .Set(drommel::kSweepStartFreq, std::log2(20000.0f))
                         .Set(drommel::kResonance, 0.0f);
  auto render = [&](drommel::SynthFollower& f) {
    f.SetSampleRate(kRate);
    f.SetMaxBlockLength(480);
    std::vector<float> x(48000), y(48000);
    for (size_t i = 0; i < x.size(); ++i)
      x[i] = float(0.5 * std::sin(2 * M_PI * 250.0 * i / kRate));
    for (size_t start = 0; start < x.size(); start += 480) {
      const float* in[1] = {x.data() + start};
      float* out[1] = {y.data() + start};
      f.Process(in, out, s.data(), 480);
    }
    return std::vector<float>(y.begin() + 24000, y.end());  // the settled half
  };
  fandle::SynthFollowerGuitarMonoFilter guitar(kRate);
  drommel::SynthFollowerMonoFilter bass(kRate);
  oracle::TempDir dir;
  oracle::WriteFloats(dir.File("guitar"), render(guitar));
  oracle::WriteFloats(dir.File("bass"), render(bass));
  std::ostringstream script;
  script << "import numpy as np, sys\nfrom scipy import signal\n"
         << "def at500(name):\n"
         << "    y = np.fromfile('" << dir.File("") << "' + name, dtype='<f4').astype(float)\n"
         << "    return abs(np.fft.rfft(y)[250])  # 2 Hz bins\n"
         << "def hp(f):\n"
         << "    b, a = signal.butter(2, f, 'highpass', fs=48000)\n"
         << "    return abs(signal.freqz(b, a, worN=[500.0], fs=48000)[1][0])\n"
         << "got = at500('guitar') / at500('bass')\n"
         << "want = hp(800) / hp(430)\n"
         << "print('500 Hz: guitar / bass', got, 'expected', want)\n"
         << "sys.exit(0 if abs(got / want - 1) < 0.01 else 1)\n";
  EXPECT_EQ(oracle::RunPython(script.str()), 0);
}

// Where the columns part: a sample on the single-precision band 0.35f × level, where that band
// rounds above 0.35 × level, gives the guitar its hold and the bass nothing; a sample between 1.8
// and 2.1 × the half-wave turns the bass's sub-octave and not the guitar's; a peak that has decayed
// to 0.007 lets the guitar's hold release and keeps the bass's.
TEST(FandleFollower, GuitarThresholdsBesideTheBass) {
  fandle::SynthFollowerGuitarMonoFilter guitarFollower(kRate);
  drommel::SynthFollowerMonoFilter bassFollower(kRate);
  struct Product {
    const char* name;
    const drommel::FollowerTuning& tuning;
    bool squareOnBand, subOctaveTurnsAt2, holdReleasesAt0007;
  } products[] = {{"guitar", guitarFollower.GetTuning(), true, false, true},
                  {"bass", bassFollower.GetTuning(), false, true, false}};

  // A level whose single-precision band 0.35f × level rounds above 0.35 × level: a sample on
  // the band is inside the bass's dead zone and above the guitar's.
  float level = 0.0f;
  for (float l = 1.0f; l < 2.0f && level == 0.0f; l = std::nextafter(l, 2.0f))
    if (double(0.35f * l) > 0.35 * double(l)) level = l;
  ASSERT_NE(level, 0.0f);
  const float sample = 0.35f * level;

  for (const Product& p : products) {
    SCOPED_TRACE(p.name);
    // Square voice.
    const float pos = 0.5f, neg = -0.25f;
    const float *cond[1] = {&sample}, *hold[1] = {&pos}, *negHold[1] = {&neg}, *lv[1] = {&level};
    float y = 0.0f;
    float* out[1] = {&y};
    ovrane::SquareFilter limiter(kRate);
    ovrane::BiquadState lp, hp;
    ovrane::RenderSquare(limiter, cond, out, hold, negHold, lv, 1, 1, 0, &lp, &hp, 0.5,
                         p.tuning.squareDeadZone);
    EXPECT_EQ(y != 0.0f, p.squareOnBand);

    // Sub-octave half-period test, polarity 0, positive half-wave 0.1, the sample at 2 × it.
    const float x[2] = {0.2f, 0.0f}, posHalf[2] = {0.1f, 0.1f}, negHalf[2] = {-0.1f, -0.1f};
    ovrane::SubOctaveState state;
    ovrane::HalfCycleRun runs[3];
    ovrane::SubOctave::DetectRuns(x, posHalf, negHalf, 2, state, runs, p.tuning.crossing);
    EXPECT_EQ(state.detectorPolarity == 1, p.subOctaveTurnsAt2);

    // A hold of 1 whose peak has decayed to 0.007, then silence for a frame.
    ovrane::LevelAnalysis analysis(kRate);
    analysis.peakFloor = p.tuning.peakFloor;
    ovrane::AnalysisState a;
    a.positiveTracker = 0.007f;  // the peak
    a.positivePeak = 1.0f;       // the hold
    float zero = 0.0f, h = 0.0f, q = 0.0f, l = 0.0f, ph = 0.0f, nh = 0.0f;
    const float* in[1] = {&zero};
    float *hs[1] = {&h}, *qs[1] = {&q}, *ls[1] = {&l}, *phs[1] = {&ph}, *nhs[1] = {&nh};
    uint8_t none = 1;
    analysis.Process(in, hs, qs, ls, phs, nhs, nullptr, {0.0f, 0.0f}, 1, 1, &a, true, true, false,
                     none);
    EXPECT_EQ(h < 1.0f, p.holdReleasesAt0007) << h;
  }
}
