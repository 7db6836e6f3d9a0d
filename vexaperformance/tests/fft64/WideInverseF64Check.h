// The inverse large orders of levels 5 and 6 (in place) against long-double FFTW's backward
// complex DFT on the level's own record: a 64-byte-aligned array within the harness tolerances,
// an array 16 bytes off giving the same bits (guards intact), the inverse-scaled record giving
// the unscaled result times 2^-(K+1) exactly (every point scaled once), and the level's forward
// transform followed by the scaled inverse giving half the input (M/N). One long-double copy of
// the array is the oracle's buffer, so the gigabyte orders fit.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "FFTOracleF64.h"
#include "Level5F64Check.h"
#include "Level6F64Check.h"
#include "fft64/Level5F64.h"
#include "fft64/Level6F64.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf::wideinversetest {

using largef64test::LargeLevelUnderTest;
using Record = largef64test::SpecHolder;
using InverseFn = void (*)(const RealFFTSpecF64*, double*, int32_t, void*);

struct WideLevel {
  LargeLevelUnderTest level;  // record and forward large order of the level
  InverseFn inverse;
};
inline const WideLevel kWideLevels[2] = {
    {largef64test::kLevel5, ComplexFFTInvLargeF64_L5},
    {{6, RealFFTCreateF64_L6, RealFFTFreeF64_L6, RealFFTForwardLargeOrderF64_L6},
     ComplexFFTInvLargeF64_L6},
};

inline void CheckInverseLarge(const WideLevel& L, int K) {
  const int64_t n = int64_t(1) << K;
  const size_t doubles = size_t(2 * n);
  const uint64_t seed = 8800 + uint64_t(K);
  Record plain(L.level, K + 1, kScaleNone), scaled(L.level, K + 1, kScaleInverseByN);
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(scaled.status, 0);
  l6test::AlignedBytes work(size_t(plain.spec->workBytes), 0x5A);

  fft64test::OffsetDoubles ref(doubles, 0);
  long double norm = 0;
  {
    std::vector<long double> expect(doubles);
    l6test::FillSignal(expect.data(), doubles, seed);
    for (long double v : expect) norm += v * v;
    norm = std::sqrt(norm);
    auto* buf = reinterpret_cast<fftwl_complex*>(expect.data());
    fftwl_plan plan = fftwl_plan_dft_1d(int(n), buf, buf, FFTW_BACKWARD, FFTW_ESTIMATE);
    fftwl_execute(plan);
    fftwl_destroy_plan(plan);
    l6test::FillSignal(ref.data(), doubles, seed);
    L.inverse(plain.spec, ref.data(), K, work.p);
    ASSERT_TRUE(ref.GuardsIntact()) << "K " << K;
    ASSERT_TRUE(fftest::WithinTolerance<double>(ref.data(), expect, K, norm))
        << "level " << L.level.level << " K " << K;
  }

  fft64test::OffsetDoubles off(doubles, 16);
  l6test::FillSignal(off.data(), doubles, seed);
  L.inverse(plain.spec, off.data(), K, work.p);
  ASSERT_TRUE(off.GuardsIntact());
  ASSERT_TRUE(fft64test::BitwiseEqual(off.data(), ref.data(), doubles))
      << "16 bytes off, level " << L.level.level << " K " << K;

  l6test::FillSignal(off.data(), doubles, seed);
  L.inverse(scaled.spec, off.data(), K, work.p);
  const double factor = scaled.spec->scale;
  ASSERT_EQ(factor, 0.5 / double(n));  // 1/N of the real length 2M
  for (size_t i = 0; i < doubles; ++i)
    ASSERT_EQ(off[i], ref[i] * factor) << "scaled element " << i << ", K " << K;

  // Forward (the record does not scale it), then the scaled inverse: M/N = 1/2 of the input.
  l6test::FillSignal(off.data(), doubles, seed);
  L.level.forward(scaled.spec, off.data(), off.data(), K, work.p);
  L.inverse(scaled.spec, off.data(), K, work.p);
  std::vector<long double> half(doubles);
  l6test::FillSignal(half.data(), doubles, seed);
  for (long double& v : half) v *= 0.5L;
  ASSERT_TRUE(fftest::WithinTolerance<double>(off.data(), half, 2 * K, norm / 2))
      << "round trip, level " << L.level.level << " K " << K;
  ASSERT_TRUE(off.GuardsIntact());
}

}  // namespace vexaperf::wideinversetest
