// The derived sources on a played note: the octave sounds an octave up, the sub-octave an
// octave down (numpy's spectrum and autocorrelation as oracles), and the square follows the
// note's peaks.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "InputStage.h"
#include "LevelAnalysis.h"
#include "OctaveSquare.h"
#include "OvraneTestSupport.h"
#include "SubOctave.h"

using namespace ovrane;

namespace {

enum class Source { kOctave, kSubOctave, kSquare };

// A bass-like note: 110 Hz with some second harmonic.
std::vector<float> Note(double rate, double seconds, double frequency = 110.0) {
  std::vector<float> x(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = double(i) / rate;
    x[i] = float(0.5 * std::sin(2 * M_PI * frequency * t) +
                 0.15 * std::sin(2 * M_PI * 2 * frequency * t + 0.3));
  }
  return x;
}

// The input stage, the analysis and one source, in slices of 512 frames (each slice one
// segment), as the voice runs them.
std::vector<float> RunChain(Source source, const std::vector<float>& x, double rate) {
  const int32_t kSlice = 512;
  InputStage input(rate);
  LevelAnalysis analysis(rate);
  SubOctave sub(rate);
  OctaveFilter octave(rate);
  SquareFilter square(rate);
  BiquadState inputState, a, b;
  double firstOrder = 0.0;
  AnalysisState analysisState;
  SubOctaveState subState;
  std::vector<HalfCycleRun> runs(kSlice + 1);
  std::vector<float> cond(kSlice), level(kSlice), pos(kSlice), neg(kSlice), kp(kSlice), kn(kSlice),
      follower(kSlice), out(x.size());
  uint8_t followerStarted = 0;
  bool squareStarted = false;
  for (size_t start = 0; start < x.size(); start += kSlice) {
    const int32_t n = int32_t(std::min<size_t>(kSlice, x.size() - start));
    const float* in = x.data() + start;
    float* c = cond.data();
    input.Process(&in, &c, 1, n, &inputState, &firstOrder);
    float *l = level.data(), *p = pos.data(), *q = neg.data(), *pk = kp.data(), *nk = kn.data();
    analysis.Process(&c, &pk, &nk, &l, &p, &q, follower.data(), {3.5f, 0.0f}, 1, n, &analysisState,
                     source == Source::kSquare, squareStarted, false, followerStarted);
    float* o = out.data() + start;
    const float* cc = c;
    switch (source) {
      case Source::kOctave: RenderOctave(octave, &cc, &o, 1, n, 0, &a, &b); break;
      case Source::kSubOctave: {
        HalfCycleRun* r = runs.data();
        const float *pp = p, *qq = q;
        sub.Process(&in, &cc, &pp, &qq, &o, &r, kSlice + 1, 1, n, 0, &subState, &a);
        break;
      }
      case Source::kSquare: {
        const float *pp = pk, *qq = nk, *ll = l;
        RenderSquare(square, &cc, &o, &pp, &qq, &ll, 1, n, 0, &b, &a);
        squareStarted = true;
        break;
      }
    }
  }
  return out;
}

}  // namespace

TEST(OvraneSources, OctaveSoundsAnOctaveUp) {
  oracle::TempDir dir;
  std::ostringstream script;
  script << "import numpy as np, sys\nbad = 0\n";
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    const auto out = RunChain(Source::kOctave, Note(rate, 1.5), rate);
    const std::string file = dir.File("octave" + std::to_string(int(rate)));
    oracle::WriteFloats(file, out);
    // The last second: 1 Hz bins.
    script << "y = np.fromfile('" << file << "', dtype='<f4')[-" << int(rate) << ":]\n"
           << "peak = int(np.argmax(np.abs(np.fft.rfft(y))))\n"
           << "if peak != 220:\n    print('octave at " << rate << " peaks at', peak)\n"
           << "    bad = 1\n";
  }
  script << "sys.exit(bad)\n";
  EXPECT_EQ(oracle::RunPython(script.str()), 0);
}

// The sub-octave repeats every two input periods: its autocorrelation peaks at 2/110 s, and
// its spectrum has a line at 55 Hz (the strongest line may stay at 110 Hz).
TEST(OvraneSources, SubOctaveRepeatsEveryTwoPeriods) {
  oracle::TempDir dir;
  std::ostringstream script;
  script << "import numpy as np, sys\nbad = 0\n";
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    const auto out = RunChain(Source::kSubOctave, Note(rate, 1.5), rate);
    const std::string file = dir.File("sub" + std::to_string(int(rate)));
    oracle::WriteFloats(file, out);
    script << "fs = " << rate << "\n"
           << "y = np.fromfile('" << file << "', dtype='<f4')[-int(fs):].astype(np.float64)\n"
           << "y -= y.mean()\n"
           << "f = np.fft.rfft(y, 2 * len(y))\n"
           << "ac = np.fft.irfft(f * np.conj(f))[:len(y)]\n"
           << "T = fs / 110.0\n"
           << "lo, hi = int(0.6 * T), int(2.6 * T)\n"
           << "lag = lo + int(np.argmax(ac[lo:hi]))\n"
           << "if abs(lag - 2 * T) > 0.02 * T:\n"
           << "    print(fs, 'Hz: autocorrelation peaks at', lag, 'frames, not', 2 * T)\n"
           << "    bad = 1\n"
           << "mag = np.abs(np.fft.rfft(y))\n"
           << "if np.argmax(mag[40:71]) + 40 != 55 or mag[55] < 10 * np.median(mag[30:81]):\n"
           << "    print(fs, 'Hz: no line at 55 Hz', mag[50:60])\n"
           << "    bad = 1\n";
  }
  script << "sys.exit(bad)\n";
  EXPECT_EQ(oracle::RunPython(script.str()), 0);
}

// The square switches between the tracked peaks: after the band-limiting filters settle its
// swing is 0.85 × (K+ - K-) of the note's conditioned peaks, at the note's pitch.
TEST(OvraneSources, SquareFollowsThePeaksAtThePitch) {
  const double rate = 48000.0;
  const auto out = RunChain(Source::kSquare, Note(rate, 1.5, 82.4), rate);
  oracle::TempDir dir;
  const std::string file = dir.File("square");
  oracle::WriteFloats(file, out);
  std::ostringstream script;
  script << "import numpy as np, sys\n"
         << "y = np.fromfile('" << file << "', dtype='<f4')[-48000:]\n"
         << "peak = int(np.argmax(np.abs(np.fft.rfft(y))))\n"
         << "swing = np.percentile(y, 99) - np.percentile(y, 1)\n"
         << "print('square peak', peak, 'swing', swing)\n"
         << "sys.exit(0 if abs(peak - 82) <= 1 and 0.3 < swing < 1.8 else 1)\n";
  EXPECT_EQ(oracle::RunPython(script.str()), 0);
}

// A run detector on a steady tone: alternating runs, each pair one period long.
TEST(OvraneSources, SubOctaveRunsAreHalfPeriods) {
  const double rate = 44100.0;
  const auto x = Note(rate, 0.5, 100.0);
  InputStage input(rate);
  LevelAnalysis analysis(rate);
  std::vector<float> cond(x.size()), level(x.size()), pos(x.size()), neg(x.size());
  BiquadState s;
  double s2 = 0.0;
  const float* in = x.data();
  float *c = cond.data(), *l = level.data(), *p = pos.data(), *q = neg.data();
  input.Process(&in, &c, 1, int32_t(x.size()), &s, &s2);
  AnalysisState state;
  uint8_t started = 0;
  analysis.Process(&c, nullptr, nullptr, &l, &p, &q, nullptr, {1, 0}, 1, int32_t(x.size()), &state,
                   false, false, false, started);
  // The last 0.2 s in one segment.
  const int32_t n = 8820, m = int32_t(x.size()) - n;
  SubOctaveState sub;
  std::vector<HalfCycleRun> runs(size_t(n) + 1);
  const int32_t count = SubOctave::DetectRuns(c + m, p + m, q + m, n, sub, runs.data());
  ASSERT_GT(count, 30);
  for (int32_t r = 1; r + 1 < count - 1; ++r) {
    EXPECT_NEAR(runs[size_t(r)].length + runs[size_t(r) + 1].length, 441, 2) << "run " << r;
    EXPECT_NE(runs[size_t(r)].polarity, runs[size_t(r) - 1].polarity);
  }
}

// Hours of an input that never crosses (digital silence the host does not flag): one run per
// segment that goes on and on. Its length stays a positive count, and a note that follows is
// cut into half-cycles as before.
TEST(OvraneSources, SubOctaveRunOfHoursStaysACount) {
  const SubOctave sub(48000.0);
  SubOctaveState state;
  const int32_t n = 65536;
  std::vector<HalfCycleRun> runs(3);
  for (int32_t segment = 0; segment < 40000; ++segment) {  // 2.6e9 frames, 15 hours
    runs[0] = {n, 0};
    ASSERT_EQ(sub.CorrectRuns(runs.data(), 1, 3, n, state), 1);
    ASSERT_GT(state.carriedLength, 0) << "segment " << segment;
    ASSERT_EQ(runs[0].length, n);
  }
  // Half-cycles of 200 frames after it: the long run is accepted and the lengths settle.
  std::vector<HalfCycleRun> note(9);
  for (int32_t r = 0; r < 8; ++r) note[size_t(r)] = {200, (r + 1) % 2};
  const int32_t count = sub.CorrectRuns(note.data(), 8, 9, 1600, state);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(state.lastLength, 200);
  EXPECT_EQ(state.lengthBefore, 200);
}

// The envelope follower holds a steady note's level at every rate a host may use; its 10 Hz
// smoothing pole must not freeze at 1 where cos w rounds to 1 in float (above about 257 kHz).
TEST(OvraneSources, EnvelopeFollowerHoldsTheLevelAtEveryRate) {
  const int32_t kSlice = 4096;
  for (double rate : {8000.0, 44100.0, 192000.0, 384000.0, 768000.0}) {
    const std::vector<float> x = Note(rate, 1.0);
    LevelAnalysis analysis(rate);
    AnalysisState state;
    std::vector<float> level(kSlice), pos(kSlice), neg(kSlice), kp(kSlice), kn(kSlice),
        follower(kSlice);
    uint8_t started = 0;
    for (size_t start = 0; start < x.size(); start += kSlice) {
      const int32_t n = int32_t(std::min<size_t>(kSlice, x.size() - start));
      const float* in = x.data() + start;
      float *l = level.data(), *p = pos.data(), *q = neg.data(), *pk = kp.data(), *nk = kn.data();
      analysis.Process(&in, &pk, &nk, &l, &p, &q, follower.data(), {1.0f, 0.0f}, 1, n, &state,
                       false, false, true, started);
    }
    // The note's peak is about 0.6; after a second the follower sits near it.
    EXPECT_NEAR(0.6, state.follower, 0.1) << rate << " Hz";
  }
}
