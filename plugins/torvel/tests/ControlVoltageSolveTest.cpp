#include "ControlVoltageSolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace torvel {
namespace {

struct SolveCase {
  const char* what;
  std::function<double(double)> answer;  // l(J)
  double start;
  bool converges;
};

class SolveTest : public ::testing::TestWithParam<SolveCase> {};

TEST_P(SolveTest, FindsTheAgreeingVoltageOrStopsFiniteAfterTenTries) {
  const SolveCase& c = GetParam();
  std::vector<double> trials;
  const double previous = -2.5;
  const double result = SolveControlVoltage(c.start, previous, [&](double j) {
    trials.push_back(j);
    return c.answer(j);
  });
  EXPECT_LE(trials.size(), 10u);
  EXPECT_EQ(c.start, trials.front());
  for (double j : trials) EXPECT_TRUE(std::isfinite(j)) << c.what;
  ASSERT_TRUE(std::isfinite(result)) << c.what;
  if (c.converges) {
    EXPECT_LT(std::fabs(c.answer(result) - result), 0.011) << c.what;
  }
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, SolveTest,
    ::testing::Values(
        // A contraction: the fixed-point steps alone get there.
        SolveCase{"contraction", [](double j) { return 0.5 * j + 1.0; }, -2.0, true},
        // Fixed-point steps diverge here; the secant step is exact on a line.
        SolveCase{"steep line", [](double j) { return 3.0 - 2.0 * j; }, 0.0, true},
        // Residuals change sign: the bracket closes in by false position.
        SolveCase{"cubic", [](double j) { return -0.3 * j * j * j - 1.0; }, -2.4, true},
        // Equal residuals every time: the secant would divide by zero.
        SolveCase{"constant residual", [](double j) { return j + 1.0; }, -2.4, false},
        // Equal residuals after the bracket formed on a flat step.
        SolveCase{"flat step", [](double j) { return j < -1.0 ? j + 0.5 : j - 0.5; }, -3.0, false},
        // The side chain answers nonsense.
        SolveCase{"not a number", [](double) { return kNaN; }, -2.4, false},
        SolveCase{"infinite", [](double j) { return j > -2.0 ? kInf : j + 1.0; }, -2.4, false},
        // An infinite residual inside the bracket.
        SolveCase{"infinite in the bracket", [](double j) { return j > 0.5 ? -kInf : 4.0 - j; },
                  0.0, false}));

TEST(Solve, ConvergedAnswerIsTheSideChainsNotTheTrial) {
  int calls = 0;
  const double r = SolveControlVoltage(1.0, 0.0, [&](double j) {
    ++calls;
    return j + 0.005;  // within tolerance on the first try
  });
  EXPECT_EQ(1, calls);
  EXPECT_EQ(1.005, r);
}

TEST(Solve, NonAnswerKeepsThePreviousVoltage) {
  const double r = SolveControlVoltage(-2.0, -2.25, [](double) { return kNaN; });
  EXPECT_EQ(-2.25, r);
}

TEST(Solve, UnconvergedEndsOnTheLastUpdateAfterTenTries) {
  // Residual always 1: the fixed-point step is the only move, one volt per try.
  int calls = 0;
  const double r = SolveControlVoltage(0.0, 0.0, [&](double j) {
    ++calls;
    return j + 1.0;
  });
  EXPECT_EQ(10, calls);
  EXPECT_EQ(10.0, r);
}

}  // namespace
}  // namespace torvel
