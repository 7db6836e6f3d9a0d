// Shared pieces of the cross-correlation tests: brute-force and long-double correlation sums,
// allocation hooks that count and fail on demand, and an FFTW-backed set of transform routines
// with the Pack layout that the transform road can be bound to.
#pragma once

#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "Signals.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/Status.h"
#include "util/AlignedAlloc.h"
#include "vector/VectorOps.h"
#include "xcorr/CorrKernels.h"
#include "xcorr/CorrelationSupport.h"

namespace xcorrtest {

// r(L) = sum of x[i] * y[i + L] in long double, 0 without overlap.
inline long double LagSum(const std::vector<long double>& x, const std::vector<long double>& y,
                          int64_t lag) {
  long double s = 0;
  for (int64_t i = 0; i < int64_t(x.size()); ++i) {
    const int64_t j = i + lag;
    if (j >= 0 && j < int64_t(y.size())) s += x[i] * y[j];
  }
  return s;
}

// r(L) for every lag with overlap, L = 1 - len(x) .. len(y) - 1, at index L + len(x) - 1.
inline std::vector<long double> FullSequence(const std::vector<long double>& x,
                                             const std::vector<long double>& y) {
  const int64_t nx = int64_t(x.size()), ny = int64_t(y.size());
  std::vector<long double> r(nx + ny - 1);
  for (int64_t L = 1 - nx; L < ny; ++L) {
    long double s = 0;
    const int64_t from = L < 0 ? -L : 0, to = nx < ny - L ? nx : ny - L;
    for (int64_t i = from; i < to; ++i) s += x[i] * y[i + L];
    r[L + nx - 1] = s;
  }
  return r;
}

template <typename T>
std::vector<long double> Widen(const T* p, int64_t n) {
  return std::vector<long double>(p, p + n);
}

using vexatest::Norm2;
using vexatest::RandomSignal;

// |dst[k] - r(low + k)| <= 8 u log2(N) |x| |y|, N the largest transform the road can pick.
template <typename T>
void ExpectCorrelation(const std::vector<T>& x, const std::vector<T>& y, const T* dst,
                       int64_t dstLen, int64_t low, const std::vector<long double>& full,
                       const char* what) {
  const int64_t A = int64_t(x.size() + y.size()) - 1;
  const long double logN = std::ceil(std::log2((long double)std::max<int64_t>(4 * A, 4)));
  const long double bound =
      8 * (std::numeric_limits<T>::epsilon() / 2) * logN * Norm2(x) * Norm2(y);
  for (int64_t k = 0; k < dstLen; ++k) {
    const int64_t p = low + k + int64_t(x.size()) - 1;
    const long double want = p >= 0 && p < A ? full[p] : 0.0L;
    ASSERT_LE(std::fabs((long double)dst[k] - want), bound) << what << " k " << k;
  }
}

// Allocation hooks: counts live blocks; the allocation numbered `failAt` (1-based) fails.
class CountingHooks {
 public:
  explicit CountingHooks(int failAt = 0) : saved_(vexaperf::g_allocatorHooks) {
    live_ = 0;
    calls_ = 0;
    failAt_ = failAt;
    vexaperf::g_allocatorHooks.allocate = Allocate;
    vexaperf::g_allocatorHooks.free = Free;
  }
  ~CountingHooks() { vexaperf::g_allocatorHooks = saved_; }
  CountingHooks(const CountingHooks&) = delete;
  CountingHooks& operator=(const CountingHooks&) = delete;
  static int Live() { return live_; }
  static int Calls() { return calls_; }

 private:
  static void* Allocate(size_t n) {
    ++calls_;
    if (failAt_ > 0 && calls_ == failAt_) return nullptr;
    void* p = std::malloc(n);
    if (p) ++live_;
    return p;
  }
  static void Free(void* p) {
    if (p) --live_;
    std::free(p);
  }
  vexaperf::AllocatorHooks saved_;
  static inline int live_ = 0;
  static inline int calls_ = 0;
  static inline int failAt_ = 0;
};

// A stand-in transform record for the FFTW routines.
struct FftwSpec {
  int kind;
  int64_t n;
};

// Transform routines on FFTW (computed in double, rounded to T), Pack layout, inverse scaled by
// 1/N. `failTransformAt` makes the k-th transform call (1-based) fail with -17.
template <typename T>
struct FftwRoutines {
  using Elem = T;
  using Spec = FftwSpec;
  static inline int liveSpecs = 0;
  static inline int transforms = 0;
  static inline int failTransformAt = 0;

  static int32_t Create(Spec** out, int32_t order) {
    if (order < 0 || order > 28) return vexaperf::kStatusBadOrder;
    *out = new Spec{1, int64_t(1) << order};
    ++liveSpecs;
    return 0;
  }
  static int32_t Free(Spec* s) {
    if (!s) return vexaperf::kStatusNullPointer;
    s->kind = 0;
    delete s;
    --liveSpecs;
    return 0;
  }
  static int32_t Fail() { return ++transforms == failTransformAt ? vexaperf::kStatusBadSpec : 0; }
  static int32_t Forward(const T* src, T* dst, const Spec* s, uint8_t*) {
    if (int32_t st = Fail()) return st;
    const int64_t n = s->n;
    std::vector<double> in(src, src + n);
    std::vector<fftw_complex> out(n / 2 + 1);
    fftw_plan p = fftw_plan_dft_r2c_1d(int(n), in.data(), out.data(), FFTW_ESTIMATE);
    fftw_execute(p);
    fftw_destroy_plan(p);
    dst[0] = T(out[0][0]);
    for (int64_t k = 1; k < n / 2; ++k) {
      dst[2 * k - 1] = T(out[k][0]);
      dst[2 * k] = T(out[k][1]);
    }
    if (n > 1) dst[n - 1] = T(out[n / 2][0]);
    return 0;
  }
  static int32_t Inverse(const T* src, T* dst, const Spec* s, uint8_t*) {
    if (int32_t st = Fail()) return st;
    const int64_t n = s->n;
    std::vector<fftw_complex> in(n / 2 + 1);
    std::vector<double> out(n);
    in[0][0] = src[0];
    in[0][1] = 0;
    for (int64_t k = 1; k < n / 2; ++k) {
      in[k][0] = src[2 * k - 1];
      in[k][1] = src[2 * k];
    }
    if (n > 1) {
      in[n / 2][0] = src[n - 1];
      in[n / 2][1] = 0;
    }
    fftw_plan p = fftw_plan_dft_c2r_1d(int(n), in.data(), out.data(), FFTW_ESTIMATE);
    fftw_execute(p);
    fftw_destroy_plan(p);
    for (int64_t i = 0; i < n; ++i) dst[i] = T(out[i] / double(n));
    return 0;
  }
  static int32_t WorkSize(const Spec* s, int32_t* bytes) {
    if (!s || !bytes) return vexaperf::kStatusNullPointer;
    *bytes = 256;
    return 0;
  }
  static int32_t Copy(const T* s, T* d, int32_t n) {
    if constexpr (sizeof(T) == 4)
      return vexaperf::CopyF32(s, d, n);
    else
      return vexaperf::CopyF64(s, d, n);
  }
  static int32_t Zero(T* p, int32_t n) {
    if constexpr (sizeof(T) == 4)
      return vexaperf::ZeroF32(p, n);
    else
      return vexaperf::ZeroF64(p, n);
  }
  static int32_t ConjMultiply(const T* a, T* b, int32_t n) {
    if constexpr (sizeof(T) == 4)
      return vexaperf::ConjMultiplyPackF32(a, b, n);
    else
      return vexaperf::ConjMultiplyPackF64(a, b, n);
  }
  static int32_t Reverse(T* p, int32_t n) {
    if constexpr (sizeof(T) == 4)
      return vexaperf::ReverseF32(p, n);
    else
      return vexaperf::ReverseF64(p, n);
  }
  static T* Alloc(int32_t n) {
    if constexpr (sizeof(T) == 4)
      return vexaperf::AllocF32(n);
    else
      return vexaperf::AllocF64(n);
  }
  static void* AlignedMalloc(int32_t n) { return vexaperf::AlignedMalloc_L0(n); }
  static void AlignedFree(void* p) { vexaperf::AlignedFree_L0(p); }
};

}  // namespace xcorrtest
