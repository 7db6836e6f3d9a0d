// The follower as a whole: each voice at its pitch (aubiopitch), the ladder and master
// volume on the dry path (scipy's transfer function), and the values that tune it to the bass.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "FollowerTestSupport.h"
#include "OvraneTestSupport.h"
#include "SynthFollower.h"

using namespace drommel;
using drommel::testing::Settings;
namespace oracle = ovrane::oracle;

namespace {

// A plain tone: rectified, its period halves (a second harmonic would keep it).
std::vector<float> Note(double rate, double seconds, double frequency) {
  std::vector<float> x(size_t(rate * seconds));
  for (size_t i = 0; i < x.size(); ++i)
    x[i] = float(0.5 * std::sin(2 * M_PI * frequency * double(i) / rate));
  return x;
}

// Channels through a follower in slices of 512 frames.
template <class Follower>
std::vector<std::vector<float>> Render(Follower& f, const std::vector<std::vector<float>>& x,
                                       const Settings& settings, int32_t slice = 512) {
  std::vector<std::vector<float>> y(x.size(), std::vector<float>(x[0].size()));
  for (size_t start = 0; start < x[0].size(); start += size_t(slice)) {
    const int32_t n = std::min<int32_t>(slice, int32_t(x[0].size() - start));
    const float* in[2];
    float* out[2];
    for (size_t c = 0; c < x.size(); ++c) {
      in[c] = x[c].data() + start;
      out[c] = y[c].data() + start;
    }
    f.Process(in, out, settings.data(), n);
  }
  return y;
}

}  // namespace

// Each voice alone at its pitch: the dry input and the square at the note, the octave twice
// and the sub-octave half of it; in stereo each channel at its own note.
TEST(DrommelFollower, EachVoiceSoundsAtItsPitch) {
  const double rate = 48000.0;
  struct Case {
    int entry;
    double ratio;  // of the note
  } cases[] = {
      {kOriginalSignalGain, 1.0}, {kSquareGain, 1.0}, {kOctaveGain, 2.0}, {kSubOctaveGain, 0.5}};
  oracle::TempDir dir;
  std::ostringstream script;
  script << "import numpy as np, subprocess, sys\nfrom scipy.io import wavfile\nbad = 0\n"
         << "def pitch(raw):\n"
         << "    wav = raw + '.wav'\n"
         << "    wavfile.write(wav, 48000, np.fromfile(raw, dtype='<f4')[24000:])\n"
         << "    out = subprocess.run(['aubiopitch', '-i', wav, '-p', 'yin', '-B', '4096', '-H',\n"
         << "                          '1024'], capture_output=True, text=True).stdout.split()\n"
         << "    f = np.array([float(v) for v in out[1::2]])\n"
         << "    return np.median(f[f > 0])\n";
  int index = 0;
  for (const Case& c : cases) {
    Settings s = Settings()
                     .Set(kOriginalSignalGain, 0.0f)
                     .Set(kSweepStartFreq, std::log2(20000.0f))
                     .Set(kResonance, 0.0f)
                     .Set(c.entry, 1.0f);
    for (int channels : {1, 2}) {
      const double notes[2] = {110.0, 98.0};
      std::vector<std::vector<float>> x;
      for (int ch = 0; ch < channels; ++ch) x.push_back(Note(rate, 1.5, notes[ch]));
      std::vector<std::vector<float>> y;
      if (channels == 1) {
        SynthFollowerMonoFilter f(rate);
        f.SetSampleRate(rate);
        f.SetMaxBlockLength(512);
        y = Render(f, x, s);
      } else {
        SynthFollowerStereoFilter f(rate);
        f.SetSampleRate(rate);
        f.SetMaxBlockLength(512);
        y = Render(f, x, s);
      }
      for (int ch = 0; ch < channels; ++ch) {
        const std::string file = dir.File("voice" + std::to_string(index++));
        oracle::WriteFloats(file, y[size_t(ch)]);
        // After the first half second.
        script << "p = pitch('" << file << "')\n"
               << "if not abs(p / " << notes[ch] * c.ratio << " - 1) < 0.02:\n"
               << "    print('entry " << c.entry << ", channel " << ch << " of " << channels
               << ": pitch', p)\n    bad = 1\n";
      }
    }
  }
  script << "sys.exit(bad)\n";
  EXPECT_EQ(oracle::RunPython(script.str()), 0);
}

// The dry path alone with the cutoff held: the ladder's response at the resonance's feedback
// (-3.5 × resonance), times the master volume's gain (0, 1 and 7.94).
TEST(DrommelFollower, DryPathIsTheLadderTimesTheVolume) {
  const double rate = 48000.0;
  const int32_t n = 16384;
  oracle::TempDir dir;
  std::ostringstream script;
  script << "import numpy as np, sys\nfrom scipy import signal\nbad = 0\n";
  int index = 0;
  for (double cutoff : {500.0, 5000.0}) {
    for (float resonance : {0.0f, 0.5f, 1.0f}) {
      for (auto [volume, gain] : {std::pair{0.0f, 0.0}, {0.5f, 1.0}, {1.0f, 7.94}}) {
        const float f = float(std::log2(cutoff));
        const Settings s = Settings()
                               .Set(kTriggerLevel, 1.0f)
                               .Set(kSweepStartFreq, f)
                               .Set(kSweepEndFreq, f)
                               .Set(kResonance, resonance)
                               .Set(kMasterVolume, volume);
        SynthFollowerMonoFilter follower(rate);
        follower.SetSampleRate(rate);
        follower.SetMaxBlockLength(512);
        // Quiet first, while the ladder's controls glide from their start to the settings.
        Render(follower, {std::vector<float>(4096, 0.0f)}, s);
        std::vector<float> x(n, 0.0f);
        x[0] = 1.0f;
        const auto y = Render(follower, {x}, s);
        const std::string file = dir.File("dry" + std::to_string(index++));
        oracle::WriteFloats(file, y[0]);
        script << "h = np.fft.rfft(np.fromfile('" << file << "', dtype='<f4').astype(np.float64))\n"
               << "b, a = signal.butter(1, " << cutoff << ", fs=" << rate << ")\n"
               << "_, g = signal.freqz(b, a, worN=np.fft.rfftfreq(" << n << ", 1.0 / " << rate
               << "), fs=" << rate << ")\n"
               << "r = " << gain << " * g ** 4 / (1 + 3.5 * " << resonance << " * g ** 4)\n"
               << "err = np.max(np.abs(h - r))\n"
               << "if err > 5e-5 * max(1, " << gain << "):\n    print('" << cutoff
               << " Hz, resonance " << resonance << ", volume " << volume
               << "', err)\n    bad = 1\n";
      }
    }
  }
  script << "sys.exit(bad)\n";
  EXPECT_EQ(oracle::RunPython(script.str()), 0);
}

// The bass's period tolerance: round(rate × 10 / 44100) frames.
TEST(DrommelFollower, PeriodToleranceScalesWithTheRate) {
  const std::pair<double, int32_t> cases[] = {
      {44100.0, 10}, {48000.0, 11}, {96000.0, 22}, {192000.0, 44}, {22050.0, 5}};
  for (auto [rate, frames] : cases) {
    SynthFollowerMonoFilter f(45678.0);
    f.SetSampleRate(rate);
    EXPECT_EQ(f.GetSubOctave().GetTolerance(), frames) << rate;
  }
}

// The half-period test flips at the tuning's multiple of the half-wave level: 1.8 for the bass,
// where the voice's default is 2.
TEST(DrommelFollower, HalfPeriodTestFlipsAtTheCrossing) {
  struct Case {
    double crossing;
    float ratio;  // of the sample to the half-wave level
    bool flips;
  } cases[] = {{1.8, 1.79f, false}, {1.8, 1.81f, true}, {1.8, 2.0f, true},
               {2.0, 1.9f, false},  {2.1, 2.0f, false}, {2.1, 2.11f, true}};
  for (const Case& c : cases) {
    // Polarity 0 and a positive half-wave of 0.1: the sample toggles it when above the crossing.
    const float x[2] = {c.ratio * 0.1f, 0.0f}, pos[2] = {0.1f, 0.1f}, neg[2] = {-0.1f, -0.1f};
    ovrane::SubOctaveState state;
    ovrane::HalfCycleRun runs[3];
    ovrane::SubOctave::DetectRuns(x, pos, neg, 2, state, runs, c.crossing);
    EXPECT_EQ(state.detectorPolarity, c.flips ? 1 : 0) << c.crossing << " " << c.ratio;
  }
}

// The square's dead zone of 0.35 × level: the bass tests it in single precision (the band
// rounded to a float), the double form widens both sides. Where the float band rounds up
// beyond 0.35 × level, a sample equal to it is inside the one zone and above the other.
TEST(DrommelFollower, SquareDeadZoneInSingleOrDoublePrecision) {
  float level = 0.0f;
  for (float l = 1.0f; l < 2.0f && level == 0.0f; l = std::nextafter(l, 2.0f))
    if (double(0.35f * l) > 0.35 * double(l)) level = l;
  ASSERT_NE(level, 0.0f);
  const float band = 0.35f * level;
  struct Case {
    ovrane::DeadZone zone;
    float sample;
    bool hold;
  } cases[] = {
      {ovrane::DeadZone::kSingle, band, false},
      {ovrane::DeadZone::kDouble, band, true},
      {ovrane::DeadZone::kSingle, std::nextafter(band, 2.0f), true},
      {ovrane::DeadZone::kDouble, std::nextafter(band, 0.0f), false},
      {ovrane::DeadZone::kSingle, -band, false},
      {ovrane::DeadZone::kDouble, -band, true},
  };
  for (const Case& c : cases) {
    ovrane::SquareFilter limiter(48000.0);
    const float pos = 0.5f, neg = -0.25f;
    const float *cond[1] = {&c.sample}, *hold[1] = {&pos}, *negHold[1] = {&neg};
    const float* levels[1] = {&level};
    float y = 0.0f;
    float* out[1] = {&y};
    ovrane::BiquadState lp, hp;
    ovrane::RenderSquare(limiter, cond, out, hold, negHold, levels, 1, 1, 0, &lp, &hp, 0.5, c.zone);
    EXPECT_EQ(y != 0.0f, c.hold) << int(c.zone) << " " << c.sample;
  }
}

// A hold stays at its peak until the peak itself has decayed (10 Hz) below the bass's floor of
// 0.005, then releases (20 Hz).
TEST(DrommelFollower, HoldReleasesOnceThePeakIsBelowTheFloor) {
  for (double rate : {44100.0, 48000.0}) {
    ovrane::LevelAnalysis analysis(rate);
    analysis.peakFloor = kBassTuning.peakFloor;
    const int32_t n = int32_t(rate);
    std::vector<float> x(size_t(n), 0.0f), hold(x.size()), neg(x.size()), level(x.size()),
        pos(x.size()), negHalf(x.size());
    x[0] = 1.0f;
    const float* in[1] = {x.data()};
    float *h[1] = {hold.data()}, *q[1] = {neg.data()}, *l[1] = {level.data()};
    float *p[1] = {pos.data()}, *r[1] = {negHalf.data()};
    ovrane::AnalysisState state;
    uint8_t none = 1;
    analysis.Process(in, h, q, l, p, r, nullptr, {0.0f, 0.0f}, 1, n, &state, true, true, false,
                     none);
    // The peak's pole, worked out: the root in (0, 1) of a² - 2(2 - cos w)a + 1 = 0.
    const double c = std::cos(2 * M_PI * 10.0 / rate);
    const double pole = (2 - c) - std::sqrt((2 - c) * (2 - c) - 1);
    const double below = std::log(0.005) / std::log(pole);
    // The filter's single-precision pole moves the frame a little.
    EXPECT_EQ(hold[size_t(0.97 * below)], 1.0f) << rate;
    EXPECT_LT(hold[size_t(1.03 * below)], 1.0f) << rate;
    EXPECT_GT(hold[size_t(1.03 * below)], 0.5f) << rate;
  }
}

// A sample that is not a number, or an infinite one, is heard as silence: the voices and the
// ladder go on as if it were 0 (their states never clear, so they would not recover).
TEST(DrommelFollower, NonFiniteSamplesReadAsSilence) {
  const double rate = 48000.0;
  const Settings s = Settings()
                         .Set(kSubOctaveGain, 0.8f)
                         .Set(kOctaveGain, 0.6f)
                         .Set(kSquareGain, 0.7f)
                         .Set(kResonance, 1.0f);
  const float bad[] = {NAN, -NAN, INFINITY, -INFINITY};
  for (int channels : {1, 2}) {
    std::vector<std::vector<float>> x, zeroed;
    for (int ch = 0; ch < channels; ++ch) x.push_back(Note(rate, 0.5, 55.0 * (ch + 1)));
    zeroed = x;
    for (size_t i = 0; i < std::size(bad); ++i) {
      const size_t at = 3000 + 2500 * i;
      x[0][at] = bad[i];
      x[size_t(channels - 1)][at + 7] = bad[i];
      zeroed[0][at] = 0.0f;
      zeroed[size_t(channels - 1)][at + 7] = 0.0f;
    }
    auto render = [&](const std::vector<std::vector<float>>& in) {
      if (channels == 1) {
        SynthFollowerMonoFilter f(rate);
        f.SetSampleRate(rate);
        f.SetMaxBlockLength(512);
        return Render(f, in, s);
      }
      SynthFollowerStereoFilter f(rate);
      f.SetSampleRate(rate);
      f.SetMaxBlockLength(512);
      return Render(f, in, s);
    };
    EXPECT_EQ(render(x), render(zeroed)) << channels;
  }
}
