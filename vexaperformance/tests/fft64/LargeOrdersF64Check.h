// The large-order transforms of levels 1 to 4 against long-double FFTW, on the level's own
// record: out of place with the destination at 8 modulo 16 (source untouched, guards intact), in
// place equal to out of place bit for bit, and the record scaling that direction giving the
// unscaled result times 2^-(order+1) exactly (the factor met every point once).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "FFTOracleF64.h"
#include "fft64/LargeOrdersLevelsF64.h"
#include "fft64/Level4F64.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf::largef64test {

using LargeFn = void (*)(const RealFFTSpecF64*, const double*, double*, int32_t, void*);
using CreateFn = int (*)(RealFFTSpecF64**, int, int, int);
using FreeFn = int (*)(RealFFTSpecF64*);

struct LargeLevelUnderTest {
  int level;
  CreateFn create;
  FreeFn release;
  LargeFn forward;
};
inline const LargeLevelUnderTest kLargeLevels[2] = {
    {1, RealFFTCreateF64_L1, RealFFTFreeF64_L1, ComplexFFTLargeForwardF64_L1},
    {2, RealFFTCreateF64_L2, RealFFTFreeF64_L2, ComplexFFTFwdLargeF64_L2},
};
inline const LargeLevelUnderTest kLevel4 = {4, RealFFTCreateF64_L4, RealFFTFreeF64_L4,
                                            ComplexFFTFwdLargeF64_L4};
// The forward large orders of the two-lane levels.
inline const LargeLevelUnderTest kForwardLevels[3] = {kLargeLevels[0], kLargeLevels[1], kLevel4};

struct SpecHolder {
  SpecHolder(const LargeLevelUnderTest& L, int realOrder, int flag) : release(L.release) {
    status = L.create(&spec, realOrder, flag, 0);
  }
  ~SpecHolder() {
    if (spec) release(spec);
  }
  RealFFTSpecF64* spec = nullptr;
  FreeFn release;
  int status = -1;
};

struct AlignedWork {
  explicit AlignedWork(int32_t bytes)
      : p(static_cast<double*>(std::aligned_alloc(64, (size_t(bytes) + 63) & ~size_t(63)))) {}
  ~AlignedWork() { std::free(p); }
  double* p;
};

// One direction (FFTW's sign; the record flag that scales it) of a transform of the level.
inline void CheckTransformOfLevel(const LargeLevelUnderTest& L, LargeFn run, int sign,
                                  int scaledFlag, int order, uint32_t seed) {
  const int64_t n = int64_t(1) << order;
  const size_t doubles = size_t(2 * n);
  const std::vector<double> x = fft64test::Signal(int64_t(doubles), seed);
  // The oracle transforms in place in the expectation itself: one long-double copy of the array.
  std::vector<long double> expect(x.begin(), x.end());
  {
    auto* buf = reinterpret_cast<fftwl_complex*>(expect.data());
    fftwl_plan plan = fftwl_plan_dft_1d(int(n), buf, buf, sign, FFTW_ESTIMATE);
    fftwl_execute(plan);
    fftwl_destroy_plan(plan);
  }
  const long double norm = fft64test::Norm2(x);

  SpecHolder plain(L, order + 1, kScaleNone), scaled(L, order + 1, scaledFlag);
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(scaled.status, 0);
  AlignedWork work(plain.spec->workBytes);

  fft64test::OffsetDoubles src(doubles, 0), out(doubles, 8);
  std::copy(x.begin(), x.end(), src.data());
  run(plain.spec, src.data(), out.data(), order, work.p);
  ASSERT_TRUE(fft64test::BitwiseEqual(src.data(), x.data(), doubles)) << "source written";
  ASSERT_TRUE(out.GuardsIntact() && src.GuardsIntact());
  ASSERT_TRUE(fftest::WithinTolerance<double>(out.data(), expect, order, norm))
      << "level " << L.level << " order " << order;

  // In place over the source's buffer.
  run(plain.spec, src.data(), src.data(), order, work.p);
  ASSERT_TRUE(fft64test::BitwiseEqual(src.data(), out.data(), doubles))
      << "in place differs, level " << L.level << " order " << order;

  std::copy(x.begin(), x.end(), src.data());
  run(scaled.spec, src.data(), src.data(), order, work.p);
  const double factor = scaled.spec->scale;
  ASSERT_EQ(factor, 0.5 / double(n));  // 1/N of the real length 2n
  for (size_t i = 0; i < doubles; ++i)
    ASSERT_EQ(src[i], out[i] * factor) << "scaled element " << i << ", level " << L.level;
  ASSERT_TRUE(src.GuardsIntact());
}

inline void CheckLargeOrder(const LargeLevelUnderTest& L, int order) {
  CheckTransformOfLevel(L, L.forward, FFTW_FORWARD, kScaleForwardByN, order, uint32_t(700 + order));
}

}  // namespace vexaperf::largef64test
