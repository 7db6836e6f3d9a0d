// The voice's fixed filters against scipy's Butterworth designs, at the rates hosts use and
// at low rates where a design frequency has to stay below the Nyquist frequency.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "Biquad.h"
#include "InputStage.h"
#include "OctaveSquare.h"
#include "OvraneTestSupport.h"
#include "SubOctave.h"

using namespace ovrane;

namespace {

std::string Number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// One scipy check: butter(order, f, kind, fs) against our b and a.
void AddCheck(std::ostringstream& script, const char* name, int order, double frequency,
              const char* kind, double rate, const BiquadCoefficients& c) {
  script << "check('" << name << "', " << order << ", " << Number(frequency) << ", '" << kind
         << "', " << Number(rate) << ", [" << Number(c.b0) << ", " << Number(c.b1) << ", "
         << Number(c.b2) << "], [1.0, " << Number(c.a1) << ", " << Number(c.a2) << "])\n";
}

}  // namespace

TEST(OvraneFixedFilters, CoefficientsAreScipyButterworthDesigns) {
  std::ostringstream script;
  script << "import numpy as np, sys\n"
            "from scipy import signal\n"
            "bad = 0\n"
            "def check(name, order, f, kind, fs, b, a):\n"
            "    global bad\n"
            "    rb, ra = signal.butter(order, f, kind, fs=fs)\n"
            "    if len(rb) != len(b) or np.max(np.abs(rb - np.array(b))) > 1e-12 or \\\n"
            "       np.max(np.abs(ra - np.array(a))) > 1e-12:\n"
            "        print(name, 'at', fs, 'Hz: ours', b, a, 'scipy', rb, ra)\n"
            "        bad = 1\n"
            "    if np.max(np.abs(np.roots(a))) >= 1.0:\n"
            "        print(name, 'at', fs, 'Hz is unstable')\n"
            "        bad = 1\n";
  // 32 kHz: the 15 kHz low-pass is still below the Nyquist frequency and designed as it stands.
  for (double rate : {44100.0, 48000.0, 96000.0, 32000.0, 22050.0, 16000.0, 8000.0}) {
    const double limit = 0.49 * rate;
    auto design = [&](double f) { return f < limit ? f : limit; };
    InputStage input(rate);
    AddCheck(script, "input low-pass", 2, design(700.0), "low", rate, input.GetBiquad());
    const FirstOrderCoefficients& f = input.GetFirstOrder();
    script << "check('input first order', 1, " << Number(design(700.0)) << ", 'low', "
           << Number(rate) << ", [" << Number(f.b0) << ", " << Number(f.b1) << "], [1.0, "
           << Number(f.a1) << "])\n";
    SubOctave sub(rate);
    AddCheck(script, "sub-octave low-pass", 2, design(1000.0), "low", rate, sub.GetLowPass());
    OctaveFilter octave(rate);
    AddCheck(script, "octave high-pass", 2, design(430.0), "high", rate, octave.highPass);
    AddCheck(script, "octave low-pass", 2, design(8000.0), "low", rate, octave.lowPass);
    SquareFilter square(rate);
    AddCheck(script, "square high-pass", 2, design(10.0), "high", rate, square.highPass);
    AddCheck(script, "square low-pass", 2, design(15000.0), "low", rate, square.lowPass);
  }
  script << "sys.exit(bad)\n";
  EXPECT_EQ(oracle::RunPython(script.str()), 0);
}

TEST(OvraneFixedFilters, SubOctaveToleranceScalesWithTheRate) {
  const std::pair<double, int32_t> cases[] = {
      {44100.0, 6}, {48000.0, 7}, {96000.0, 13}, {88200.0, 12}, {22050.0, 3}};
  for (auto [rate, tolerance] : cases) EXPECT_EQ(SubOctave(rate).GetTolerance(), tolerance) << rate;
  const std::pair<float, int32_t> rounding[] = {{2.5f, 3},    {2.49f, 2}, {-2.5f, -3},
                                                {-2.49f, -2}, {0.0f, 0},  {0.5f, 1}};
  for (auto [x, r] : rounding) EXPECT_EQ(RoundToInt(x), r) << x;
}
