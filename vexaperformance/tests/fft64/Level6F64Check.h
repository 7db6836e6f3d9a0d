// The level-6 large-order forward transform against long-double FFTW on the level's own record:
// in place within the harness tolerances; out of place from and into arrays at 0, 8, 16 or 24
// bytes off a 32-byte boundary (source untouched, guards intact) and in place elsewhere equal to
// it bit for bit; the forward-scaled record giving the unscaled result times 2^-(L+1) exactly.
// One long-double copy of the array is the oracle's buffer, so the gigabyte orders fit.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "FFTOracleF64.h"
#include "fft64/Level6F64.h"
#include "fftrecord/RealFFTRecord.h"

namespace vexaperf::l6test {

struct Record {
  Record(int realOrder, int flag) { status = RealFFTCreateF64_L6(&spec, realOrder, flag, 0); }
  ~Record() {
    if (spec) RealFFTFreeF64_L6(spec);
  }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  RealFFTSpecF64* spec = nullptr;
  int status = -1;
};

// A 64-byte-aligned buffer of `bytes` bytes, filled with one byte value.
struct AlignedBytes {
  AlignedBytes(size_t bytes, uint8_t fill)
      : size((bytes + 63) & ~size_t(63)), p(static_cast<uint8_t*>(std::aligned_alloc(64, size))) {
    std::memset(p, fill, size);
  }
  ~AlignedBytes() { std::free(p); }
  AlignedBytes(const AlignedBytes&) = delete;
  AlignedBytes& operator=(const AlignedBytes&) = delete;
  bool AllEqual(uint8_t fill) const {
    for (size_t i = 0; i < size; ++i)
      if (p[i] != fill) return false;
    return true;
  }
  size_t size;
  uint8_t* p;
};

// Uniform values in [-1, 1) written straight into the buffer (splitmix64), so no second copy of
// a gigabyte signal is held; the oracle's long-double buffer takes the same values.
template <typename T>
void FillSignal(T* p, size_t count, uint64_t seed) {
  uint64_t s = seed;
  for (size_t i = 0; i < count; ++i) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    p[i] = T(double(z >> 11) * 0x1p-52 - 1.0);
  }
}

inline uint64_t Digest(const double* p, size_t count) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < count; ++i) {
    uint64_t v;
    std::memcpy(&v, p + i, 8);
    h = (h ^ v) * 1099511628211ull;
  }
  return h;
}

// Forward transform of 2^L points. The first run, in place at inPlaceOffsets[0], is checked
// against the oracle; every other run must give its bits: `placements` lists (source,
// destination) byte offsets from a 64-byte boundary, the rest of `inPlaceOffsets` more in-place
// runs. At most three arrays and the oracle's are held at once.
inline void CheckLargeOrder(int L, const std::vector<std::pair<size_t, size_t>>& placements,
                            const std::vector<size_t>& inPlaceOffsets) {
  const int64_t n = int64_t(1) << L;
  const size_t doubles = size_t(2 * n);
  const uint64_t seed = 8700 + uint64_t(L);
  Record plain(L + 1, kScaleNone), scaled(L + 1, kScaleForwardByN);
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(scaled.status, 0);
  ASSERT_FALSE(inPlaceOffsets.empty());
  AlignedBytes work(size_t(plain.spec->workBytes), 0x5A);

  fft64test::OffsetDoubles ref(doubles, inPlaceOffsets[0]);
  {
    std::vector<long double> expect(doubles);
    FillSignal(expect.data(), doubles, seed);
    long double norm2 = 0;
    for (long double v : expect) norm2 += v * v;
    auto* buf = reinterpret_cast<fftwl_complex*>(expect.data());
    fftwl_plan plan = fftwl_plan_dft_1d(int(n), buf, buf, FFTW_FORWARD, FFTW_ESTIMATE);
    fftwl_execute(plan);
    fftwl_destroy_plan(plan);
    FillSignal(ref.data(), doubles, seed);
    RealFFTForwardLargeOrderF64_L6(plain.spec, ref.data(), ref.data(), L, work.p);
    ASSERT_TRUE(ref.GuardsIntact()) << "L " << L;
    ASSERT_TRUE(fftest::WithinTolerance<double>(ref.data(), expect, L, std::sqrt(norm2)))
        << "L " << L;
  }

  uint64_t sourceDigest = 0;
  for (const auto& [srcOff, dstOff] : placements) {
    fft64test::OffsetDoubles s(doubles, srcOff), d(doubles, dstOff);
    FillSignal(s.data(), doubles, seed);
    if (sourceDigest == 0) sourceDigest = Digest(s.data(), doubles);
    RealFFTForwardLargeOrderF64_L6(plain.spec, s.data(), d.data(), L, work.p);
    ASSERT_EQ(Digest(s.data(), doubles), sourceDigest) << "source written, L " << L;
    ASSERT_TRUE(s.GuardsIntact() && d.GuardsIntact()) << "L " << L;
    ASSERT_TRUE(fft64test::BitwiseEqual(d.data(), ref.data(), doubles))
        << "source at " << srcOff << ", destination at " << dstOff << ", L " << L;
  }
  for (size_t i = 1; i < inPlaceOffsets.size(); ++i) {
    fft64test::OffsetDoubles a(doubles, inPlaceOffsets[i]);
    FillSignal(a.data(), doubles, seed);
    RealFFTForwardLargeOrderF64_L6(plain.spec, a.data(), a.data(), L, work.p);
    ASSERT_TRUE(a.GuardsIntact());
    ASSERT_TRUE(fft64test::BitwiseEqual(a.data(), ref.data(), doubles))
        << "in place at " << inPlaceOffsets[i] << ", L " << L;
  }

  // Scaled: every output met the factor once.
  fft64test::OffsetDoubles a(doubles, 0);
  FillSignal(a.data(), doubles, seed);
  RealFFTForwardLargeOrderF64_L6(scaled.spec, a.data(), a.data(), L, work.p);
  const double factor = scaled.spec->scale;
  ASSERT_EQ(factor, 0.5 / double(n));
  for (size_t i = 0; i < doubles; ++i)
    ASSERT_EQ(a[i], ref[i] * factor) << "scaled element " << i << ", L " << L;
}

}  // namespace vexaperf::l6test
