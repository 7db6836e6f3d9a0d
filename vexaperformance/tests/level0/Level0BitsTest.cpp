// The level-0 real FFT and the direct cross-correlation give exactly the bits they gave before
// their kernels were vectorised: a digest of every output, taken from the scalar code and kept in
// Level0Bits.h, for orders 0 to 22 (17 and up labelled large), both precisions, the four kinds,
// the four scaling flags, out of place and in place at an odd element offset.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fft32/RealFFTEntriesF32.h"
#include "fft64/RealFFTEntriesF64.h"
#include "fftrecord/RealFFTRecord.h"
#include "xcorr/CrossCorrelation.h"

namespace vexaperf {
namespace {

#include "Level0Bits.h"

constexpr int kFlags[4] = {kScaleForwardByN, kScaleInverseByN, kScaleBothBySqrtN, kScaleNone};

struct Fnv {
  uint64_t h = 0xcbf29ce484222325ull;
  template <typename T>
  void Add(const T* p, size_t count) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    for (size_t i = 0; i < count * sizeof(T); ++i) h = (h ^ b[i]) * 0x100000001b3ull;
  }
};

// count elements from a 64-byte boundary: the direct road's prefix lengths follow the address.
template <typename T>
class Buffer {
 public:
  explicit Buffer(size_t count) : store_(count + 64 / sizeof(T)) {}
  T* data() {
    const auto a = reinterpret_cast<uintptr_t>(store_.data());
    return store_.data() + ((64 - a % 64) % 64) / sizeof(T);
  }

 private:
  std::vector<T> store_;
};

uint64_t Mix(uint64_t& s) {  // splitmix64
  uint64_t z = (s += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
// Values in [-1, 1) that every platform converts exactly.
void Fill(float* p, size_t n, uint64_t seed) {
  for (size_t i = 0; i < n; ++i) p[i] = float(int64_t(Mix(seed) >> 40) - (1 << 23)) * 0x1p-23f;
}
void Fill(double* p, size_t n, uint64_t seed) {
  for (size_t i = 0; i < n; ++i) p[i] = double(int64_t(Mix(seed) >> 11) - (1ll << 52)) * 0x1p-52;
}

struct F32 {
  using T = float;
  using Spec = RealFFTSpecF32;
  static int Create(Spec** s, int order, int flag) { return RealFFTCreateF32(s, order, flag, 0); }
  static int Free(Spec* s) { return RealFFTFreeF32(s); }
  static int Run(int kind, const T* src, T* dst, const Spec* s) {
    switch (kind) {
      case 0: return RealFFTForwardToPackF32(src, dst, s, nullptr);
      case 1: return RealFFTForwardToCCSF32(src, dst, s, nullptr);
      case 2: return RealFFTInverseFromPackF32(src, dst, s, nullptr);
      default: return RealFFTInverseFromCCSF32(src, dst, s, nullptr);
    }
  }
  static const uint64_t (*Table())[4][4] { return kRealFFTBitsF32; }
};
struct F64 {
  using T = double;
  using Spec = RealFFTSpecF64;
  static int Create(Spec** s, int order, int flag) { return RealFFTCreateF64(s, order, flag, 0); }
  static int Free(Spec* s) { return RealFFTFreeF64(s); }
  static int Run(int kind, const T* src, T* dst, const Spec* s) {
    switch (kind) {
      case 0: return RealFFTForwardToPackF64(src, dst, s, nullptr);
      case 1: return RealFFTForwardToCCSF64(src, dst, s, nullptr);
      case 2: return RealFFTInverseFromPackF64(src, dst, s, nullptr);
      default: return RealFFTInverseFromCCSF64(src, dst, s, nullptr);
    }
  }
  static const uint64_t (*Table())[4][4] { return kRealFFTBitsF64; }
};

// Digest of one record and kind: the output out of place (16-byte aligned arrays), then in place
// one element past a 64-byte boundary. Both runs must also agree with each other.
template <typename P>
uint64_t Digest(int order, int flag, int kind) {
  using T = typename P::T;
  const size_t N = size_t(1) << order;
  const size_t ccs = N == 1 ? 2 : N + 2;  // CCS holds two values at N = 1
  const size_t inCount = kind == 3 ? ccs : N;
  const size_t outCount = kind == 1 ? ccs : N;
  typename P::Spec* spec = nullptr;
  EXPECT_EQ(P::Create(&spec, order, flag), 0);
  if (!spec) return 0;
  Buffer<T> src(inCount), dst(outCount), inplace(N + 8);
  Fill(src.data(), inCount, uint64_t(order) * 64 + uint64_t(kind) * 8 + uint64_t(flag));
  EXPECT_EQ(P::Run(kind, src.data(), dst.data(), spec), 0);
  T* at = inplace.data() + 1;
  std::memcpy(at, src.data(), inCount * sizeof(T));
  EXPECT_EQ(P::Run(kind, at, at, spec), 0);
  P::Free(spec);
  EXPECT_EQ(std::memcmp(dst.data(), at, outCount * sizeof(T)), 0)
      << "in place differs, order " << order << " flag " << flag << " kind " << kind;
  Fnv f;
  f.Add(dst.data(), outCount);
  f.Add(at, outCount);
  return f.h;
}

#ifdef VEXA_LARGE_TESTS
constexpr int kFirstOrder = 17, kLastOrder = 22;
#else
constexpr int kFirstOrder = 0, kLastOrder = 16;
#endif

template <typename P>
void CheckAll(const char* name) {
  const auto* table = P::Table();
  std::string report;
  for (int order = kFirstOrder; order <= kLastOrder; ++order) {
    for (int f = 0; f < 4; ++f) {
      for (int kind = 0; kind < 4; ++kind) {
        const uint64_t got = Digest<P>(order, kFlags[f], kind);
        if (got != table[order][f][kind]) {
          char line[160];
          std::snprintf(line, sizeof line, "%s order %d flag %d kind %d: 0x%016llxull\n", name,
                        order, kFlags[f], kind, static_cast<unsigned long long>(got));
          report += line;
        }
      }
    }
  }
  EXPECT_TRUE(report.empty()) << report;
}

TEST(Level0Bits, RealFFTSingle) { CheckAll<F32>("float"); }
TEST(Level0Bits, RealFFTDouble) { CheckAll<F64>("double"); }

#ifndef VEXA_LARGE_TESTS
// Direct road only: min(len1, len2) * dstLen / max(len1, len2) stays at or below 383 in every
// case. Lags run across growing, sliding and shrinking overlap; sources start at every element
// offset of a 32-byte line so each prefix and tail length occurs.
template <typename T>
uint64_t CorrelationDigest(int32_t len1, int32_t len2) {
  Fnv f;
  Buffer<T> a(size_t(len1) + 8), b(size_t(len2) + 8);
  const int32_t dstLen = len1 + len2 + 5;
  std::vector<T> out(static_cast<size_t>(dstLen));
  for (int off = 0; off < 8; ++off) {
    Fill(a.data(), size_t(len1) + 8, uint64_t(len1) * 7 + uint64_t(off));
    Fill(b.data(), size_t(len2) + 8, uint64_t(len2) * 13 + uint64_t(off) + 1);
    const int32_t low = -len1 - 2 + off;
    int32_t status;
    if constexpr (sizeof(T) == 4)
      status = CrossCorrelationF32_L0(a.data() + off, len1, b.data() + (7 - off), len2, out.data(),
                                      dstLen, low);
    else
      status = CrossCorrelationF64_L0(a.data() + off, len1, b.data() + (7 - off), len2, out.data(),
                                      dstLen, low);
    EXPECT_EQ(status, 0);
    f.Add(out.data(), out.size());
  }
  return f.h;
}

template <typename T>
void CheckCorrelation(const uint64_t (&table)[kCorrelationCases][3], const char* name) {
  std::string report;
  for (const auto& row : table) {
    const uint64_t got = CorrelationDigest<T>(int32_t(row[0]), int32_t(row[1]));
    if (got != row[2]) {
      char line[160];
      std::snprintf(line, sizeof line, "%s {%llu, %llu, 0x%016llxull}\n", name,
                    static_cast<unsigned long long>(row[0]),
                    static_cast<unsigned long long>(row[1]), static_cast<unsigned long long>(got));
      report += line;
    }
  }
  EXPECT_TRUE(report.empty()) << report;
}

TEST(Level0Bits, DirectCorrelation) {
  CheckCorrelation<float>(kCorrelationBitsF32, "float");
  CheckCorrelation<double>(kCorrelationBitsF64, "double");
}
#endif

}  // namespace
}  // namespace vexaperf
