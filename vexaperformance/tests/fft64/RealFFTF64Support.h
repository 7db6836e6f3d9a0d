// Records, spectra in the caller's layouts and the order loops shared by the double real-FFT
// entry tests.
#pragma once

#include <memory>

#include "FFTOracleF64.h"
#include "fft64/RealFFTEntriesF64.h"
#include "fftrecord/RealFFTRecord.h"

namespace fft64test {

using vexaperf::RealFFTSpecF64;

struct RecordDeleter {
  void operator()(RealFFTSpecF64* spec) const { vexaperf::RealFFTFreeF64(spec); }
};
using RecordPtr = std::unique_ptr<RealFFTSpecF64, RecordDeleter>;

inline RecordPtr CreateRecord(int order, int flag) {
  RealFFTSpecF64* spec = nullptr;
  const int status = vexaperf::RealFFTCreateF64(&spec, order, flag, 0);
  EXPECT_EQ(status, 0) << "order " << order << " flag " << flag;
  return RecordPtr(spec);
}

using Entry = int32_t (*)(const double*, double*, const RealFFTSpecF64*, uint8_t*);

// The oracle's half spectrum in the Pack layout (N values) or the CCS layout (N+2 values).
inline std::vector<long double> PackOf(const std::vector<LComplex>& X, int64_t N,
                                       long double scale = 1) {
  auto out = vexaperf::fftest::ToPacked(X, static_cast<int>(N));
  for (auto& v : out) v *= scale;
  return out;
}

inline std::vector<long double> CCSOf(const std::vector<LComplex>& X, int64_t N,
                                      long double scale = 1) {
  auto out = vexaperf::fftest::ToCCS(X, static_cast<int>(N));
  for (auto& v : out) v *= scale;
  return out;
}

inline std::vector<double> Rounded(const std::vector<long double>& v) {
  return std::vector<double>(v.begin(), v.end());
}

inline long double SignalNorm(const std::vector<double>& x) {
  return Norm2(std::vector<long double>(x.begin(), x.end()));
}

}  // namespace fft64test

namespace fft64test {

using vexaperf::RealFFTForwardToCCSF64;
using vexaperf::RealFFTForwardToPackF64;
using vexaperf::RealFFTInverseFromCCSF64;
using vexaperf::RealFFTInverseFromPackF64;

inline constexpr double kCanary = -31415.25;

// Every output of `a` times `factor`, exactly (factor a power of two).
inline std::vector<double> Times(const std::vector<double>& a, double factor) {
  std::vector<double> out(a);
  for (auto& v : out) v *= factor;
  return out;
}

inline std::vector<double> RunEntry(Entry entry, const RealFFTSpecF64* spec,
                                    const std::vector<double>& src, size_t outCount,
                                    uint8_t* work = nullptr) {
  std::vector<double> dst(outCount + 1, kCanary);
  EXPECT_EQ(entry(src.data(), dst.data(), spec, work), 0);
  EXPECT_EQ(dst[outCount], kCanary) << "wrote past its output";
  dst.resize(outCount);
  return dst;
}

// In place: the array holds max(in, out) values; returns the first outCount.
inline std::vector<double> RunInPlace(Entry entry, const RealFFTSpecF64* spec,
                                      std::vector<double> data, size_t outCount) {
  EXPECT_EQ(entry(data.data(), data.data(), spec, nullptr), 0);
  data.resize(outCount);
  return data;
}

// Forward kinds of one order: both layouts against the oracle, in place against out of place,
// caller buffers at odd addresses, and (full) the scaling flags.
inline void CheckForwardOrder(int order, bool full) {
  const int64_t N = int64_t(1) << order;
  const size_t ccsCount = N == 1 ? 2 : N + 2;
  const auto x = Signal(N, 1000 + order);
  const auto X = OracleRealForward(x);
  const long double norm = SignalNorm(x);
  const RecordPtr plain = CreateRecord(order, 8);
  ASSERT_TRUE(plain);

  const auto pack = RunEntry(RealFFTForwardToPackF64, plain.get(), x, N);
  EXPECT_TRUE(WithinTolerance(pack, PackOf(X, N), norm, order)) << "Pack, order " << order;
  const auto ccs = RunEntry(RealFFTForwardToCCSF64, plain.get(), x, ccsCount);
  EXPECT_TRUE(WithinTolerance(ccs, CCSOf(X, N), norm, order)) << "CCS, order " << order;
  EXPECT_EQ(ccs[1], 0.0);
  EXPECT_EQ(ccs[ccsCount - 1], 0.0);

  std::vector<double> buffer(x);
  buffer.resize(ccsCount);
  EXPECT_TRUE(BitwiseEqual(RunInPlace(RealFFTForwardToPackF64, plain.get(), buffer, N).data(),
                           pack.data(), N))
      << "in place Pack, order " << order;
  EXPECT_TRUE(BitwiseEqual(RunInPlace(RealFFTForwardToCCSF64, plain.get(), buffer, ccsCount).data(),
                           ccs.data(), ccsCount))
      << "in place CCS, order " << order;

  // A caller's buffer at an odd address serves as well as the entry's own; with no work bytes
  // it is left alone.
  const int workBytes = std::max(plain->workBytes, 0) + 64;
  std::vector<uint8_t> work(workBytes + 67, 0xA5);
  const auto withBuffer = RunEntry(RealFFTForwardToPackF64, plain.get(), x, N, work.data() + 3);
  EXPECT_TRUE(BitwiseEqual(withBuffer.data(), pack.data(), N)) << "caller buffer, order " << order;
  for (size_t i = 0; i < work.size(); ++i) {
    const bool inside = plain->workBytes > 0 && i >= 3 && i < size_t(3 + workBytes);
    if (!inside) {
      ASSERT_EQ(work[i], 0xA5) << "work byte " << i << " touched, order " << order;
    }
  }

  if (!full) return;
  // 1/N is a power of two: the scaled transform is the unscaled one times 1/N, exactly.
  const RecordPtr byN = CreateRecord(order, 1);
  EXPECT_TRUE(BitwiseEqual(RunEntry(RealFFTForwardToPackF64, byN.get(), x, N).data(),
                           Times(pack, 1.0 / N).data(), N))
      << "flag 1, order " << order;
  const RecordPtr inverseOnly = CreateRecord(order, 2);
  EXPECT_TRUE(BitwiseEqual(RunEntry(RealFFTForwardToCCSF64, inverseOnly.get(), x, ccsCount).data(),
                           ccs.data(), ccsCount))
      << "flag 2 leaves the forward unscaled, order " << order;
  const RecordPtr bySqrt = CreateRecord(order, 4);
  const long double s = 1.0L / std::sqrt(static_cast<long double>(N));
  EXPECT_TRUE(WithinTolerance(RunEntry(RealFFTForwardToCCSF64, bySqrt.get(), x, ccsCount),
                              CCSOf(X, N, s), norm * s, order))
      << "flag 4, order " << order;
}

// Inverse kinds of one order: oracle spectra give N·x; CCS ignores its two unused slots and
// equals Pack; in place equals out of place; (full) the scaling flags and a round trip.
inline void CheckInverseOrder(int order, bool full) {
  const int64_t N = int64_t(1) << order;
  const size_t ccsCount = N == 1 ? 2 : N + 2;
  const auto x = Signal(N, 2000 + order);
  const auto X = OracleRealForward(x);
  const long double norm = SignalNorm(x);
  const long double spectrumNorm = norm * std::sqrt(static_cast<long double>(N));
  const auto packIn = Rounded(PackOf(X, N));
  auto ccsIn = Rounded(CCSOf(X, N));
  const double unread = std::nan("7");
  if (N >= 2) {
    ccsIn[1] = unread;
    ccsIn[N + 1] = unread;
  }
  std::vector<long double> Nx(N);
  for (int64_t i = 0; i < N; ++i) Nx[i] = static_cast<long double>(N) * x[i];

  const RecordPtr plain = CreateRecord(order, 8);
  ASSERT_TRUE(plain);
  const auto fromPack = RunEntry(RealFFTInverseFromPackF64, plain.get(), packIn, N);
  EXPECT_TRUE(WithinTolerance(fromPack, Nx, spectrumNorm, order)) << "from Pack, order " << order;
  const auto fromCCS = RunEntry(RealFFTInverseFromCCSF64, plain.get(), ccsIn, N);
  EXPECT_TRUE(BitwiseEqual(fromCCS.data(), fromPack.data(), N)) << "CCS vs Pack, order " << order;

  EXPECT_TRUE(BitwiseEqual(RunInPlace(RealFFTInverseFromPackF64, plain.get(), packIn, N).data(),
                           fromPack.data(), N))
      << "in place Pack, order " << order;
  std::vector<double> ccsBuffer(ccsIn);
  ASSERT_EQ(RealFFTInverseFromCCSF64(ccsBuffer.data(), ccsBuffer.data(), plain.get(), nullptr), 0);
  EXPECT_TRUE(BitwiseEqual(ccsBuffer.data(), fromPack.data(), N))
      << "in place CCS, order " << order;
  if (N >= 2) {
    EXPECT_TRUE(BitwiseEqual(&ccsBuffer[N], &ccsIn[N], 2))
        << "slots beyond the signal, order " << order;
  }

  if (!full) return;
  const RecordPtr byN = CreateRecord(order, 2);
  EXPECT_TRUE(BitwiseEqual(RunEntry(RealFFTInverseFromCCSF64, byN.get(), ccsIn, N).data(),
                           Times(fromPack, 1.0 / N).data(), N))
      << "flag 2, order " << order;
  const RecordPtr forwardOnly = CreateRecord(order, 1);
  EXPECT_TRUE(BitwiseEqual(RunEntry(RealFFTInverseFromPackF64, forwardOnly.get(), packIn, N).data(),
                           fromPack.data(), N))
      << "flag 1 leaves the inverse unscaled, order " << order;

  // Round trips: 1/√N on both sides, and unscaled forward then inverse with 1/N.
  const RecordPtr bySqrt = CreateRecord(order, 4);
  const auto half = RunEntry(RealFFTForwardToPackF64, bySqrt.get(), x, N);
  const auto back = RunEntry(RealFFTInverseFromPackF64, bySqrt.get(), half, N);
  EXPECT_TRUE(WithinTolerance(back, std::vector<long double>(x.begin(), x.end()), norm, 2 * order))
      << "1/sqrt(N) round trip, order " << order;
  const auto spectrum = RunEntry(RealFFTForwardToCCSF64, plain.get(), x, ccsCount);
  const auto again = RunEntry(RealFFTInverseFromCCSF64, byN.get(), spectrum, N);
  EXPECT_TRUE(WithinTolerance(again, std::vector<long double>(x.begin(), x.end()), norm, 2 * order))
      << "1/N round trip, order " << order;
}

}  // namespace fft64test
