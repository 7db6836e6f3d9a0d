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

// The long-double DFT of x (interleaved) with FFTW's sign convention `sign`, in place.
inline std::vector<long double> OracleInterleaved(const std::vector<double>& x, int sign) {
  std::vector<long double> z(x.begin(), x.end());
  auto* buf = reinterpret_cast<fftwl_complex*>(z.data());
  fftwl_plan plan = fftwl_plan_dft_1d(int(z.size() / 2), buf, buf, sign, FFTW_ESTIMATE);
  fftwl_execute(plan);
  fftwl_destroy_plan(plan);
  return z;
}

inline void CheckInverseLargeOrder(const InverseLevelUnderTest& I, int order) {
  const LargeLevelUnderTest& L = I.level;
  const int64_t n = int64_t(1) << order;
  const size_t doubles = size_t(2 * n);
  const std::vector<double> x = fft64test::Signal(int64_t(doubles), uint32_t(900 + order));
  const long double norm = fft64test::Norm2(x);

  SpecHolder plain(L, order + 1, kScaleNone), scaled(L, order + 1, kScaleInverseByN);
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(scaled.status, 0);
  AlignedWork work(plain.spec->workBytes);

  fft64test::OffsetDoubles src(doubles, 0), out(doubles, 8);
  std::copy(x.begin(), x.end(), src.data());
  {
    const std::vector<long double> expect = OracleInterleaved(x, FFTW_BACKWARD);
    I.inverse(plain.spec, src.data(), out.data(), order, work.p);
    ASSERT_TRUE(fft64test::BitwiseEqual(src.data(), x.data(), doubles)) << "source written";
    ASSERT_TRUE(out.GuardsIntact() && src.GuardsIntact());
    ASSERT_TRUE(fftest::WithinTolerance<double>(out.data(), expect, order, norm))
        << "level " << L.level << " order " << order;
  }

  I.inverse(plain.spec, src.data(), src.data(), order, work.p);
  ASSERT_TRUE(fft64test::BitwiseEqual(src.data(), out.data(), doubles))
      << "in place differs, level " << L.level << " order " << order;

  std::copy(x.begin(), x.end(), src.data());
  I.inverse(scaled.spec, src.data(), src.data(), order, work.p);
  const double factor = scaled.spec->scale;
  ASSERT_EQ(factor, 0.5 / double(n));
  for (size_t i = 0; i < doubles; ++i)
    ASSERT_EQ(src[i], out[i] * factor) << "scaled element " << i << ", level " << L.level;
  ASSERT_TRUE(src.GuardsIntact());

  // Forward, then inverse in place: n times the input.
  std::copy(x.begin(), x.end(), src.data());
  L.forward(plain.spec, src.data(), out.data(), order, work.p);
  I.inverse(plain.spec, out.data(), out.data(), order, work.p);
  std::vector<long double> nx(x.begin(), x.end());
  for (long double& v : nx) v *= n;
  ASSERT_TRUE(fftest::WithinTolerance<double>(out.data(), nx, 2 * order, norm * n))
      << "round trip, level " << L.level << " order " << order;
  ASSERT_TRUE(out.GuardsIntact());
}

}  // namespace vexaperf::largef64test
