// The inverse large orders of levels 1 to 4 against long-double FFTW's backward complex DFT, on the
// level's own record: out of place into a destination at 8 modulo 16 (source untouched, guards
// intact), in place equal to out of place bit for bit, the inverse-scaled record giving the
// unscaled result times 2^-(order+1) exactly (every point scaled once), and the level's forward
// transform followed by the inverse giving n times the input.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "FFTOracleF64.h"
#include "LargeOrdersF64Check.h"
#include "Level3F64Check.h"
#include "fft64/InverseLargeOrdersF64.h"

namespace vexaperf::largef64test {

struct InverseLevelUnderTest {
  LargeLevelUnderTest level;  // record and forward transform of the level
  LargeFn inverse;
  int firstOrder;  // the smallest complex order the level's entries hand over
};
inline const InverseLevelUnderTest kInverseLevels[4] = {
    {kLargeLevels[0], RealFFTInverseLargeOrderF64_L1, 15},
    {kLargeLevels[1], RealFFTInverseLargeOrderF64_L2, 17},
    {kLevel3, RealFFTInverseLargeOrderF64_L3, 13},
    {kLevel4, RealFFTInverseLargeOrderF64_L4, 17},
};

inline void CheckInverseLargeOrder(const InverseLevelUnderTest& I, int order) {
  const LargeLevelUnderTest& L = I.level;
  CheckTransformOfLevel(L, I.inverse, FFTW_BACKWARD, kScaleInverseByN, order,
                        uint32_t(900 + order));
  if (::testing::Test::HasFatalFailure()) return;

  // Forward, then inverse in place: n times the input.
  const int64_t n = int64_t(1) << order;
  const size_t doubles = size_t(2 * n);
  const std::vector<double> x = fft64test::Signal(int64_t(doubles), uint32_t(600 + order));
  SpecHolder plain(L, order + 1, kScaleNone);
  ASSERT_EQ(plain.status, 0);
  AlignedWork work(plain.spec->workBytes);
  fft64test::OffsetDoubles out(doubles, 8);
  L.forward(plain.spec, x.data(), out.data(), order, work.p);
  I.inverse(plain.spec, out.data(), out.data(), order, work.p);
  std::vector<long double> nx(x.begin(), x.end());
  for (long double& v : nx) v *= n;
  ASSERT_TRUE(fftest::WithinTolerance<double>(out.data(), nx, 2 * order, fft64test::Norm2(x) * n))
      << "round trip, level " << L.level << " order " << order;
  ASSERT_TRUE(out.GuardsIntact());
}

}  // namespace vexaperf::largef64test
