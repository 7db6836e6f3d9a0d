// Copy, zero fill, flip, multiply in place and complex magnitude at every level the processor
// has, against memcpy, memset and plain scalar loops, at every byte offset and around every
// threshold of the bodies, with the bytes around the destination watched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <xmmintrin.h>

#include "FakeCpu.h"
#include "fftrecord/RealFFTRecord.h"
#include "levels/CpuLevels.h"
#include "levels/Status.h"
#include "util/AlignedAlloc.h"
#include "vector/VectorOps.h"

namespace vexaperf {
namespace {

struct LevelMembers {
  int level;
  int (*copyF32)(const float*, float*, int);
  int (*copyF64)(const double*, double*, int);
  int (*copyBytes)(const void*, void*, int);  // null at level 0, which has no checked byte copy
  int (*zeroF32)(float*, int);
  int (*zeroF64)(double*, int);
  int (*clearBytes)(void*, int);
  int (*flip)(float*, int);
  int (*mulF32)(const float*, float*, int);
  int (*mulF64)(const double*, double*, int);
  int (*magF32)(const float*, float*, int);
  int (*magF64)(const double*, double*, int);
};

// Slot 2 runs the level-3 members; the level-2 byte bodies are reached through CopyBytes_L2 and
// ClearBytes_L2.
const LevelMembers kLevels[] = {
    {0, CopyF32, CopyF64, nullptr, ZeroF32, ZeroF64, ClearBytes_L0, FlipF32, MultiplyInPlaceF32,
     MultiplyInPlaceF64, ComplexMagnitudeF32, ComplexMagnitudeF64},
    {1, CopyF32_L1, CopyF64_L1, CopyBytes_L1, ZeroF32_L1, ZeroF64_L1, ClearBytes_L1, FlipF32_L1,
     MultiplyInPlaceF32_L1, MultiplyInPlaceF64_L1, ComplexMagnitudeF32_L1, ComplexMagnitudeF64_L1},
    {2, CopyF32_L3, CopyF64_L3, CopyBytes_L2, ZeroF32_L3, ZeroF64_L3, ClearBytes_L2, FlipF32_L3,
     MultiplyInPlaceF32_L3, MultiplyInPlaceF64_L3, ComplexMagnitudeF32_L3, ComplexMagnitudeF64_L3},
    {3, CopyF32_L3, CopyF64_L3, CopyBytes_L3, ZeroF32_L3, ZeroF64_L3, ClearBytes_L3, FlipF32_L3,
     MultiplyInPlaceF32_L3, MultiplyInPlaceF64_L3, ComplexMagnitudeF32_L3, ComplexMagnitudeF64_L3},
    {4, CopyF32_L4, CopyF64_L4, CopyBytes_L4, ZeroF32_L4, ZeroF64_L4, ClearBytes_L4, FlipF32_L4,
     MultiplyInPlaceF32_L4, MultiplyInPlaceF64_L4, ComplexMagnitudeF32_L4, ComplexMagnitudeF64_L4},
    {5, CopyF32_L5, CopyF64_L5, CopyBytes_L5, ZeroF32_L5, ZeroF64_L5, ClearBytes_L5, FlipF32_L5,
     MultiplyInPlaceF32_L5, MultiplyInPlaceF64_L5, ComplexMagnitudeF32_L5, ComplexMagnitudeF64_L5},
    {6, CopyF32_L6, CopyF64_L6, CopyBytes_L6, ZeroF32_L6, ZeroF64_L6, ClearBytes_L6, FlipF32_L6,
     MultiplyInPlaceF32_L6, MultiplyInPlaceF64_L6, ComplexMagnitudeF32_L6, ComplexMagnitudeF64_L6},
};

// A byte arena with a 64-byte-aligned origin; regions are placed at origin + offset and the
// bytes around them keep a pattern that must survive.
class Arena {
 public:
  explicit Arena(size_t bytes) : raw_(bytes + 256), pattern_(raw_.size()) { origin_ = base() + 64; }
  uint8_t* base() {
    return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(raw_.data()) + 63) &
                                      ~uintptr_t(63));
  }
  uint8_t* at(size_t offset) { return origin_ + offset; }
  void Fill(uint8_t seed) {
    if (seed_ != seed) {
      for (size_t i = 0; i < pattern_.size(); ++i) pattern_[i] = uint8_t(seed + i * 31);
      seed_ = seed;
    }
    std::memcpy(raw_.data(), pattern_.data(), raw_.size());
  }
  // Every byte outside [p, p + n) still holds the pattern of the last Fill.
  bool Untouched(uint8_t /*seed*/, const uint8_t* p, size_t n) const {
    const size_t from = size_t(p - raw_.data()), to = from + n;
    return std::memcmp(raw_.data(), pattern_.data(), from) == 0 &&
           std::memcmp(raw_.data() + to, pattern_.data() + to, raw_.size() - to) == 0;
  }

 private:
  std::vector<uint8_t> raw_, pattern_;
  uint8_t* origin_;
  int seed_ = -1;
};

std::vector<int> TestCounts() {
  std::vector<int> counts;
  for (int n = -2; n <= 300; ++n) counts.push_back(n);
  return counts;
}

// Counts for which every (source offset, destination offset) pair runs.
const int kGridCounts[] = {1,  2,  3,  4,  5,  7,  8,  9,  11,  15,
                           16, 17, 31, 32, 33, 57, 64, 65, 127, 300};

// Asked once, before any test installs a fake processor.
const bool kSupported[7] = {ProcessorSupportsLevel(0), ProcessorSupportsLevel(1),
                            ProcessorSupportsLevel(2), ProcessorSupportsLevel(3),
                            ProcessorSupportsLevel(4), ProcessorSupportsLevel(5),
                            ProcessorSupportsLevel(6)};
bool Supported(int level) { return kSupported[level]; }

#define FOR_EACH_LEVEL(var)                                              \
  for (const LevelMembers& var : kLevels)                                \
    if (!Supported(var.level)) {                                         \
      std::printf("skipping level %d: processor lacks it\n", var.level); \
    } else

template <typename T, typename Op>
void CheckCopy(int level, Op op) {
  Arena src(4096), dst(4096);
  auto run = [&](int n, int srcOff, int dstOff) {
    src.Fill(7);
    dst.Fill(99);
    const T* s = reinterpret_cast<const T*>(src.at(size_t(srcOff)));
    T* d = reinterpret_cast<T*>(dst.at(size_t(dstOff)));
    const int status = op(s, d, n);
    const size_t bytes = n > 0 ? size_t(n) * sizeof(T) : 0;
    ASSERT_EQ(status, n > 0 ? kStatusOk : kStatusBadSize) << "level " << level << " n " << n;
    ASSERT_TRUE(bytes == 0 || std::memcmp(d, s, bytes) == 0)
        << "level " << level << " n " << n << " offsets " << srcOff << "," << dstOff;
    ASSERT_TRUE(dst.Untouched(99, reinterpret_cast<uint8_t*>(d), bytes))
        << "level " << level << " n " << n << " offsets " << srcOff << "," << dstOff;
  };
  for (int n : TestCounts())
    for (int dstOff = 0; dstOff < 32; ++dstOff) run(n, (n * 7 + dstOff * 13) & 31, dstOff);
  for (int n : kGridCounts)
    for (int srcOff = 0; srcOff < 32; ++srcOff)
      for (int dstOff = 0; dstOff < 32; ++dstOff) run(n, srcOff, dstOff);
}

TEST(VectorCopy, EqualsMemcpyAtEveryLevelCountAndOffset) {
  FOR_EACH_LEVEL(m) {
    CheckCopy<float>(m.level, m.copyF32);
    CheckCopy<double>(m.level, m.copyF64);
    if (m.copyBytes) CheckCopy<uint8_t>(m.level, m.copyBytes);
  }
}

TEST(VectorCopy, BodiesAroundTheirThresholds) {
  // Block and path changes of the bodies: 64-byte blocks, the 128/224/225 split of level 6, the
  // 16 KB and 32 KB changes of level 5, the string-move body above 32 KB, the 128 KB of level 3.
  const int counts[] = {127,    128,    224,    225,    255,     256,     0x3fff, 0x4000,
                        0x4001, 0x7fff, 0x8000, 0x8001, 0x20000, 0x20001, 0x30007};
  std::vector<uint8_t> src(0x30007 + 96), dst(0x30007 + 160);
  std::mt19937 rng(5);
  for (auto& b : src) b = uint8_t(rng());
  FOR_EACH_LEVEL(m) {
    if (!m.copyBytes) continue;
    for (int n : counts)
      for (int srcOff : {0, 3, 16, 36})
        for (int dstOff : {0, 5, 32, 44}) {
          std::fill(dst.begin(), dst.end(), 0xEE);
          ASSERT_EQ(m.copyBytes(src.data() + srcOff, dst.data() + 64 + dstOff, n), kStatusOk);
          ASSERT_EQ(std::memcmp(dst.data() + 64 + dstOff, src.data() + srcOff, size_t(n)), 0)
              << m.level << " " << n;
          ASSERT_EQ(dst[63 + dstOff], 0xEE);
          ASSERT_EQ(dst[64 + dstOff + n], 0xEE);
        }
  }
}

TEST(VectorCopy, ChecksPointersBeforeCount) {
  float f[4] = {};
  double d[4] = {};
  FOR_EACH_LEVEL(m) {
    EXPECT_EQ(m.copyF32(nullptr, f, 4), kStatusNullPointer);
    EXPECT_EQ(m.copyF32(f, nullptr, 0), kStatusNullPointer);  // null wins over a bad count
    EXPECT_EQ(m.copyF64(d, nullptr, -1), kStatusNullPointer);
    EXPECT_EQ(m.copyF64(d, d, -1), kStatusBadSize);
    if (m.copyBytes) {
      EXPECT_EQ(m.copyBytes(nullptr, f, 0), kStatusNullPointer);
      EXPECT_EQ(m.copyBytes(f, f, 0), kStatusBadSize);
    }
  }
}

TEST(VectorCopy, SameArrayStaysUnchanged) {
  std::vector<float> v(1000);
  for (size_t i = 0; i < v.size(); ++i) v[i] = float(i) * 0.5f;
  const std::vector<float> before = v;
  FOR_EACH_LEVEL(m) {
    ASSERT_EQ(m.copyF32(v.data() + 1, v.data() + 1, 999), kStatusOk);
    ASSERT_EQ(v, before) << m.level;
  }
}

template <typename T, typename Op>
void CheckZero(int level, Op op) {
  Arena dst(4096);
  auto run = [&](int n, int dstOff) {
    dst.Fill(42);
    T* d = reinterpret_cast<T*>(dst.at(size_t(dstOff)));
    const size_t bytes = n > 0 ? size_t(n) * sizeof(T) : 0;
    ASSERT_EQ(op(d, n), n > 0 ? kStatusOk : kStatusBadSize);
    const auto* b = reinterpret_cast<const uint8_t*>(d);
    ASSERT_TRUE(std::all_of(b, b + bytes, [](uint8_t x) { return x == 0; }))
        << level << " " << n << " " << dstOff;
    ASSERT_TRUE(dst.Untouched(42, b, bytes)) << level << " " << n << " " << dstOff;
  };
  for (int n : TestCounts())
    for (int dstOff = 0; dstOff < 32; ++dstOff) run(n, dstOff);
}

TEST(ZeroFill, EqualsMemsetAtEveryLevelCountAndOffset) {
  FOR_EACH_LEVEL(m) {
    CheckZero<float>(m.level, m.zeroF32);
    CheckZero<double>(m.level, m.zeroF64);
    CheckZero<uint8_t>(m.level, m.clearBytes);
    float f = 1;
    EXPECT_EQ(m.zeroF32(nullptr, 0), kStatusNullPointer);
    EXPECT_EQ(m.clearBytes(nullptr, 144), kStatusNullPointer);
    EXPECT_EQ(m.zeroF32(&f, 0), kStatusBadSize);
    EXPECT_EQ(f, 1.0f);
  }
}

TEST(ZeroFill, BodiesAroundTheirThresholds) {
  const int counts[] = {255,    256,     257,     0x7fff,   0x8000,
                        0x8001, 0x80000, 0x80001, 0x200000, 0x200001};
  std::vector<uint8_t> buf(0x200001 + 160);
  FOR_EACH_LEVEL(m) {
    for (int n : counts)
      for (int off : {0, 1, 16, 32, 47}) {
        std::fill(buf.begin(), buf.end(), 0x5A);
        uint8_t* d = buf.data() + 64 + off;
        ASSERT_EQ(m.clearBytes(d, n), kStatusOk);
        ASSERT_TRUE(std::all_of(d, d + n, [](uint8_t x) { return x == 0; })) << m.level << " " << n;
        ASSERT_EQ(d[-1], 0x5A);
        ASSERT_EQ(d[n], 0x5A);
      }
  }
}

TEST(Flip, ReversesAtEveryLevelCountAndOffset) {
  Arena arena(2048);
  FOR_EACH_LEVEL(m) {
    for (int n : TestCounts())
      for (int off = 0; off < 32; ++off) {
        arena.Fill(3);
        float* p = reinterpret_cast<float*>(arena.at(size_t(off)));
        const size_t bytes = n > 0 ? size_t(n) * 4 : 0;
        std::vector<uint8_t> expect(bytes);
        for (size_t i = 0; i < bytes / 4; ++i)
          std::memcpy(&expect[i * 4], reinterpret_cast<uint8_t*>(p) + (size_t(n) - 1 - i) * 4, 4);
        ASSERT_EQ(m.flip(p, n), n > 0 ? kStatusOk : kStatusBadSize);
        ASSERT_TRUE(bytes == 0 || std::memcmp(p, expect.data(), bytes) == 0)
            << m.level << " n " << n << " off " << off;
        ASSERT_TRUE(arena.Untouched(3, reinterpret_cast<uint8_t*>(p), bytes))
            << m.level << " " << n;
      }
    EXPECT_EQ(m.flip(nullptr, 0), kStatusNullPointer);
  }
}

template <typename T, typename Op>
void CheckMultiply(int level, Op op) {
  Arena src(4096), dst(4096);
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> dist(-4, 4);
  auto run = [&](int n, int srcOff, int dstOff) {
    src.Fill(1);
    dst.Fill(2);
    T* s = reinterpret_cast<T*>(src.at(size_t(srcOff)));
    T* d = reinterpret_cast<T*>(dst.at(size_t(dstOff)));
    const size_t count = size_t(std::max(n, 0));
    std::vector<T> a(count), b(count), expect(count);
    for (size_t i = 0; i < count; ++i) {
      a[i] = T(dist(rng));
      b[i] = T(dist(rng));
      expect[i] = a[i] * b[i];
    }
    if (count) {
      std::memcpy(s, a.data(), count * sizeof(T));
      std::memcpy(d, b.data(), count * sizeof(T));
    }
    ASSERT_EQ(op(s, d, n), n > 0 ? kStatusOk : kStatusBadSize);
    ASSERT_TRUE(count == 0 || std::memcmp(d, expect.data(), count * sizeof(T)) == 0)
        << level << " n " << n << " " << srcOff << "," << dstOff;
    ASSERT_TRUE(dst.Untouched(2, reinterpret_cast<uint8_t*>(d), count * sizeof(T)));
  };
  for (int n : TestCounts())
    for (int dstOff = 0; dstOff < 32; ++dstOff) run(n, (n * 5 + dstOff * 11) & 31, dstOff);
  for (int n : kGridCounts)
    for (int srcOff = 0; srcOff < 32; ++srcOff)
      for (int dstOff = 0; dstOff < 32; ++dstOff) run(n, srcOff, dstOff);
  // The same array as source and destination squares every element.
  std::vector<T> v(37);
  for (size_t i = 0; i < v.size(); ++i) v[i] = T(i) - T(7.5);
  ASSERT_EQ(op(v.data(), v.data(), int(v.size())), kStatusOk);
  for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(v[i], (T(i) - T(7.5)) * (T(i) - T(7.5)));
  ASSERT_EQ(op(nullptr, v.data(), 0), kStatusNullPointer);
}

TEST(MultiplyInPlace, EqualsScalarProductsAtEveryLevelCountAndOffset) {
  FOR_EACH_LEVEL(m) {
    CheckMultiply<float>(m.level, m.mulF32);
    CheckMultiply<double>(m.level, m.mulF64);
  }
}

// Magnitudes: level 0 and the double members of levels 1 to 5 equal the scalar loop bit for bit;
// the single members of levels 1 to 6 use an estimate and stay within a few units of rounding.
template <typename T, typename Op>
void CheckMagnitude(int level, Op op, double relTolerance) {
  Arena src(8192), dst(4096);
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> dist(-100, 100);
  for (int n : TestCounts())
    for (int dstOff = 0; dstOff < 32; ++dstOff) {
      const int srcOff = (n * 3 + dstOff * 7) & 31;
      src.Fill(5);
      dst.Fill(6);
      T* s = reinterpret_cast<T*>(src.at(size_t(srcOff)));
      T* d = reinterpret_cast<T*>(dst.at(size_t(dstOff)));
      const size_t count = size_t(std::max(n, 0));
      std::vector<T> in(2 * count), expect(count), out(count);
      for (size_t i = 0; i < 2 * count; ++i) in[i] = T(dist(rng));
      if (count > 3)
        in[2 * (count / 2)] = in[2 * (count / 2) + 1] = 0;  // one block takes the exact path
      for (size_t i = 0; i < count; ++i) {
        const T rr = in[2 * i] * in[2 * i];
        const T ii = in[2 * i + 1] * in[2 * i + 1];
        expect[i] = std::sqrt(rr + ii);
      }
      if (count) std::memcpy(s, in.data(), in.size() * sizeof(T));
      ASSERT_EQ(op(s, d, n), n > 0 ? kStatusOk : kStatusBadSize);
      if (count) std::memcpy(out.data(), d, count * sizeof(T));
      for (size_t i = 0; i < count; ++i) {
        if (relTolerance == 0)
          ASSERT_EQ(out[i], expect[i]) << level << " n " << n << " i " << i;
        else
          ASSERT_NEAR(out[i], expect[i], relTolerance * expect[i])
              << level << " n " << n << " i " << i;
      }
      ASSERT_TRUE(dst.Untouched(6, reinterpret_cast<uint8_t*>(d), count * sizeof(T)));
    }
}

TEST(ComplexMagnitude, MatchesTheScalarLoopAtEveryLevel) {
  FOR_EACH_LEVEL(m) {
    CheckMagnitude<float>(m.level, m.magF32, m.level == 0 ? 0.0 : 0x1p-20);
    CheckMagnitude<double>(m.level, m.magF64, m.level == 6 ? 0x1p-51 : 0.0);
  }
}

TEST(ComplexMagnitude, SpecialValues) {
  const float inf = INFINITY, nan = NAN;
  struct Row {
    float re, im, expect;
  } rows[] = {{3, 4, 5},      {-3, -4, 5},       {0, 0, 0},      {-0.0f, -0.0f, 0}, {inf, 1, inf},
              {-inf, 1, inf}, {0x1p64f, 0, inf}, {1e-30f, 0, 0}, {nan, inf, nan},   {1, nan, nan}};
  FOR_EACH_LEVEL(m) {
    // Each value alone (head and tail paths) and inside blocks of normal values.
    for (const Row& r : rows) {
      for (int n : {1, 9, 24}) {
        std::vector<float> in(2 * size_t(n), 1.0f), out(size_t(n), -1.0f);
        in[0] = r.re;
        in[1] = r.im;
        ASSERT_EQ(m.magF32(in.data(), out.data(), n), kStatusOk);
        if (std::isnan(r.expect))
          EXPECT_TRUE(std::isnan(out[0])) << m.level << " " << r.re << "," << r.im;
        else
          EXPECT_EQ(out[0], r.expect) << m.level << " " << r.re << "," << r.im << " n " << n;
        EXPECT_FALSE(std::signbit(out[0]));
      }
    }
    const double d[2] = {0x1p512, 0};
    double out = 0;
    ASSERT_EQ(m.magF64(d, &out, 1), kStatusOk);
    EXPECT_EQ(out, INFINITY);
    float f = 7;
    EXPECT_EQ(m.magF32(nullptr, &f, 0), kStatusNullPointer);
    EXPECT_EQ(m.magF32(&f, &f, 0), kStatusBadSize);
    EXPECT_EQ(f, 7.0f);
  }
}

TEST(ComplexMagnitude, ReadsNothingPastTheInput) {
  // Exactly sized heap arrays: the sanitizer reports any read past element 2n - 1.
  FOR_EACH_LEVEL(m) {
    for (int n = 1; n <= 40; ++n) {
      std::vector<float> in(2 * size_t(n), 2.0f), out(static_cast<size_t>(n));
      ASSERT_EQ(m.magF32(in.data(), out.data(), n), kStatusOk);
      std::vector<double> ind(2 * size_t(n), 2.0), outd(static_cast<size_t>(n));
      ASSERT_EQ(m.magF64(ind.data(), outd.data(), n), kStatusOk);
    }
  }
}

TEST(ComplexMagnitude, Level6LeavesNoInvalidFlagBehind) {
  if (!Supported(6)) GTEST_SKIP() << "processor lacks level 6";
  const unsigned before = _mm_getcsr();
  _mm_setcsr(before & ~0x3Fu);
  std::vector<float> in(64, 0.0f), out(32);  // zeros make the estimate produce invalid operations
  ASSERT_EQ(ComplexMagnitudeF32_L6(in.data(), out.data(), 32), kStatusOk);
  EXPECT_EQ(_mm_getcsr() & 0x05u, 0u);
  for (float v : out) EXPECT_EQ(v, 0.0f);
  _mm_setcsr(before);
}

// ---- Streaming decisions ------------------------------------------------------------------------

// A processor reporting one leaf-2 descriptor and a number of cores per package.
void Describe(testing::FakeCpu& cpu, uint8_t descriptor, uint32_t cores) {
  cpu.Set(0, 0, {4, 0x756e6547u, 0x6c65746eu, 0x49656e69u});
  cpu.Set(2, 0, {uint32_t(descriptor) << 8 | 1u, 0, 0, 0});
  cpu.Set(4, 0, {(cores - 1) << 26 | 0x121u, 0x01c0003fu, 0x3fu, 0});
}

TEST(Streaming, DescriptorEstimateDecidesLevelsOneToFour) {
  testing::FakeCpu cpu;
  Describe(cpu, 0x4D, 8);  // 16 MB, 8 cores: 2 MB per core
  EXPECT_EQ(CacheSizeFromDescriptors(false), 16 << 20);
  EXPECT_EQ(CacheSizeFromDescriptors(true), 2 << 20);
  EXPECT_TRUE(CopyStreams_L1(1 << 20));
  EXPECT_FALSE(CopyStreams_L1((1 << 20) - 16));
  EXPECT_TRUE(CopyStreams_L4(8 << 20));
  EXPECT_FALSE(CopyStreams_L4((8 << 20) - 1));
  EXPECT_TRUE(CopyStreams_L3((8 << 20) + 1));
  EXPECT_FALSE(CopyStreams_L3(8 << 20));
  EXPECT_FALSE(ZeroStreams_L1(0x80000));
  EXPECT_TRUE(ZeroStreams_L1(16 << 20));
  Describe(cpu, 0x43, 1);  // 512 KB
  EXPECT_FALSE(ZeroStreams_L1(0x80000));
  EXPECT_TRUE(ZeroStreams_L1(0x80001));
  Describe(cpu, 0xDC, 1);
  EXPECT_EQ(CacheSizeFromDescriptors(false), 2 << 20);
  Describe(cpu, 0x01, 1);  // no listed descriptor
  EXPECT_EQ(CacheSizeFromDescriptors(false), -1);
  Describe(cpu, 0x4D, 1);
  cpu.SetVendor("AuthenticAMD");
  EXPECT_EQ(CacheSizeFromDescriptors(false), -1);
  EXPECT_FALSE(CopyStreams_L1(64 << 20));
}

TEST(Streaming, StreamedCopiesAndFillsAreExact) {
  testing::FakeCpu cpu;
  Describe(cpu, 0x43, 1);  // 512 KB: every large run streams
  ResetCacheSizeForTesting();
  const int n = (3 << 20) + 13;
  std::vector<uint8_t> src(size_t(n) + 64), dst(size_t(n) + 128);
  std::mt19937 rng(3);
  for (auto& b : src) b = uint8_t(rng());
  int32_t largest = 0;
  ASSERT_EQ(GetCacheSize(&largest), kStatusOk);
  EXPECT_TRUE(CopyStreams_L1(n));
  EXPECT_TRUE(CopyStreams_L3(n));
  EXPECT_TRUE(CopyStreams_L4(n));
  EXPECT_TRUE(ZeroStreams_L1(n));
  EXPECT_TRUE(ZeroLargeStreams_L5(n));
  EXPECT_FALSE(ZeroLargeStreams_L5(0x200000));
  FOR_EACH_LEVEL(m) {
    if (m.copyBytes) {
      std::fill(dst.begin(), dst.end(), 0x77);
      ASSERT_EQ(m.copyBytes(src.data() + 3, dst.data() + 69, n), kStatusOk);
      ASSERT_EQ(std::memcmp(dst.data() + 69, src.data() + 3, size_t(n)), 0) << m.level;
      ASSERT_EQ(dst[68], 0x77);
      ASSERT_EQ(dst[69 + size_t(n)], 0x77);
    }
    std::fill(dst.begin(), dst.end(), 0x77);
    ASSERT_EQ(m.clearBytes(dst.data() + 65, n), kStatusOk);
    ASSERT_TRUE(std::all_of(dst.begin() + 65, dst.begin() + 65 + n, [](uint8_t x) {
      return x == 0;
    })) << m.level;
    ASSERT_EQ(dst[64], 0x77);
    ASSERT_EQ(dst[65 + size_t(n)], 0x77);
  }
  ResetCacheSizeForTesting();
}

}  // namespace
}  // namespace vexaperf
