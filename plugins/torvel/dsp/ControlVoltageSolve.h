#pragma once
// The side chain feeds on the limiter's own output, so each sample's control voltage J must
// agree with what the side chain makes of the output that J itself produces. The solve tries
// J, takes the side chain's answer l(J), and moves J until the residual l − J is below 10 mV:
// a fixed-point step first, then secant steps until two residuals of opposite sign bracket the
// answer, then false position inside the bracket. It stops after ten tries.
#include <cmath>
#include <cstdint>

namespace torvel {

constexpr int32_t kMaxSolveEvaluations = 10;
constexpr double kSolveTolerance = 0.01;

// `evaluate`(J) answers l(J). `start` is the first trial, `previous` the last committed
// voltage: where a step cannot be taken (equal residuals, a non-finite answer) the solve falls
// back to the bracket's middle, else the fixed-point step, else `previous`, so every trial and
// the result stay finite when `start` and `previous` are.
template <class Evaluate>
double SolveControlVoltage(double start, double previous, Evaluate&& evaluate) {
  double j = start, jPrev = 0.0, qPrev = 0.0;
  bool bracketed = false;
  double jNeg = 0.0, qNeg = 0.0, jPos = 0.0, qPos = 0.0;
  for (int32_t k = 0; k < kMaxSolveEvaluations; ++k) {
    const double l = evaluate(j);
    const double q = l - j;
    if (std::fabs(q) < kSolveTolerance) return l;
    double next = l;  // the first step: fixed point
    double denominator = 1.0;
    if (k > 0 && !bracketed) {
      if (q * qPrev < 0.0) {
        bracketed = true;
        if (q < 0.0) {
          jNeg = j, qNeg = q, jPos = jPrev, qPos = qPrev;
        } else {
          jNeg = jPrev, qNeg = qPrev, jPos = j, qPos = q;
        }
      }
      denominator = q - qPrev;
      if (denominator != 0.0) next = (jPrev * q - qPrev * j) / denominator;
    } else if (k > 0) {
      if (q < 0.0) {
        jNeg = j, qNeg = q;
      } else {
        jPos = j, qPos = q;
      }
      denominator = qNeg - qPos;
      if (denominator != 0.0) next = (qNeg * jPos - jNeg * qPos) / denominator;
    }
    if (!(denominator != 0.0) || !std::isfinite(next)) {
      if (bracketed)
        next = 0.5 * (jNeg + jPos);
      else if (std::isfinite(l))
        next = l;
      else
        next = previous;
    }
    jPrev = j;
    qPrev = q;
    j = next;
  }
  return j;
}

}  // namespace torvel
