// Twiddle and stage tables of the level records written out independently from their ordering
// rules and evaluated in long double, and the check that a table holds exactly those values as
// elements of its sine table.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vexaperf::leveltest {

struct Expected {
  std::vector<long double> v;
  // `lanes` cosines then `lanes` negated sines of W_E^(t x) for `lanes` consecutive x from x0
  // (one lane: one interleaved entry).
  void Group(int e, int t, int64_t x0, int lanes) {
    const long double E = std::ldexp(1.0L, e), pi = 3.141592653589793238462643383279502884L;
    for (int L = 0; L < lanes; ++L) v.push_back(std::cos(2 * pi * (t * (x0 + L)) / E));
    for (int L = 0; L < lanes; ++L) v.push_back(-std::sin(2 * pi * (t * (x0 + L)) / E));
  }
};

// Column-stage table of order k split by Y with blocks of 2^B points: block, stage, sub-transform,
// group of `lanes` columns, multiple; the last radix-4 stage keeps half the sub-transforms and
// the multiples 1 and 2.
inline Expected StageExpected(int k, int Y, int B, int lanes) {
  Expected ex;
  const int r = k - Y;
  const int64_t A = int64_t(1) << r, C = int64_t(1) << (B - Y);
  std::vector<int> plan;
  if (Y == 4) plan = {4, 4};
  if (Y == 6) plan = {4, 4, 4};
  if (Y == 7) plan = {8, 4, 4};
  if (Y == 8) plan = {8, 8, 4};
  for (int64_t b = 0; b < A / C; ++b) {
    int j = r;
    int64_t K = 1;
    for (size_t st = 0; st < plan.size(); ++st) {
      const bool last = st + 1 == plan.size();
      const int e = j + (plan[st] == 8 ? 3 : 2);
      for (int64_t u = 0; u < (last ? K / 2 : K); ++u)
        for (int64_t g = 0; g < C / lanes; ++g)
          for (int t = 1; t <= (last ? 2 : plan[st] - 1); ++t)
            ex.Group(e, t, b * C + g * lanes + u * A, lanes);
      K *= plan[st];
      j = e;
    }
  }
  return ex;
}

// Every value is an element of T or 0 - element (no -0.0), and within `tolerance` of the
// long-double value.
template <typename Real>
void ExpectFromSine(const Real* got, const Expected& ex, const std::vector<Real>& T,
                    long double tolerance, const char* what) {
  std::vector<Real> elements(T);
  std::sort(elements.begin(), elements.end());
  size_t bad = 0;
  for (size_t i = 0; i < ex.v.size(); ++i) {
    const Real g = got[i];
    const bool fromTable = std::binary_search(elements.begin(), elements.end(), std::fabs(g)) &&
                           !(g == 0 && std::signbit(g));
    const bool close = std::fabs((long double)g - ex.v[i]) <= tolerance;
    if ((!fromTable || !close) && bad++ < 5)
      ADD_FAILURE() << what << " element " << i << ": " << g << " expected " << double(ex.v[i]);
  }
  EXPECT_EQ(bad, 0u) << what;
}

}  // namespace vexaperf::leveltest
