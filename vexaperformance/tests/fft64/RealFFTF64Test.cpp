// The level-0 double real FFT entries: statuses, layouts, every order up to 22 against FFTW in
// long double, in place against out of place, work buffers and the scaling flags.
#include <cstring>

#include "RealFFTF64Support.h"
#include "dispatch/Operations.h"
#include "util/AlignedAlloc.h"

namespace vexaperf {
namespace {

using namespace fft64test;

const Entry kEntries[4] = {RealFFTForwardToPackF64, RealFFTForwardToCCSF64,
                           RealFFTInverseFromPackF64, RealFFTInverseFromCCSF64};

TEST(RealFFTF64Status, ChecksInOrderAndWritesNothing) {
  const RecordPtr spec = CreateRecord(4, 8);
  RealFFTSpecF32* single = nullptr;
  ASSERT_EQ(RealFFTCreateF32(&single, 4, 8, 0), 0);
  alignas(64) uint8_t memory[512];
  RealFFTSpecF64* freed = nullptr;
  ASSERT_EQ(RealFFTInitF64(&freed, 4, 8, 0, memory, nullptr), 0);
  ASSERT_EQ(RealFFTFreeF64(freed), 0);

  double src[18] = {1, 2, 3};
  for (Entry entry : kEntries) {
    double dst[18];
    std::fill(std::begin(dst), std::end(dst), kCanary);
    EXPECT_EQ(entry(nullptr, nullptr, nullptr, nullptr), -8);
    EXPECT_EQ(entry(src, dst, nullptr, nullptr), -8);
    EXPECT_EQ(entry(nullptr, nullptr, reinterpret_cast<const RealFFTSpecF64*>(single), nullptr),
              -17);
    EXPECT_EQ(entry(src, dst, freed, nullptr), -17);
    EXPECT_EQ(entry(nullptr, dst, spec.get(), nullptr), -8);
    EXPECT_EQ(entry(src, nullptr, spec.get(), nullptr), -8);
    for (double v : dst) EXPECT_EQ(v, kCanary);
  }
  RealFFTFreeF32(single);
}

TEST(RealFFTF64Layouts, SmallestOrdersExactly) {
  const RecordPtr one = CreateRecord(0, 8), two = CreateRecord(1, 8), four = CreateRecord(2, 8);
  const std::vector<double> x1 = {-0.0}, x2 = {3, 1}, x4 = {1, 2, 3, 5};

  EXPECT_EQ(RunEntry(RealFFTForwardToPackF64, one.get(), x1, 1), std::vector<double>({-0.0}));
  EXPECT_TRUE(std::signbit(RunEntry(RealFFTForwardToPackF64, one.get(), x1, 1)[0]));
  EXPECT_EQ(RunEntry(RealFFTForwardToCCSF64, one.get(), {7}, 2), std::vector<double>({7, 0}));
  EXPECT_EQ(RunEntry(RealFFTInverseFromCCSF64, one.get(), {7, std::nan("")}, 1),
            std::vector<double>({7}));

  EXPECT_EQ(RunEntry(RealFFTForwardToPackF64, two.get(), x2, 2), std::vector<double>({4, 2}));
  EXPECT_EQ(RunEntry(RealFFTForwardToCCSF64, two.get(), x2, 4), std::vector<double>({4, 0, 2, 0}));
  EXPECT_EQ(RunEntry(RealFFTInverseFromPackF64, two.get(), {4, 2}, 2), std::vector<double>({6, 2}));
  EXPECT_EQ(RunEntry(RealFFTInverseFromCCSF64, two.get(), {4, std::nan(""), 2, std::nan("")}, 2),
            std::vector<double>({6, 2}));

  // X = [11, -2+3i, -3]: Pack [R0, R1, I1, R2], CCS [R0, 0, R1, I1, R2, 0].
  EXPECT_EQ(RunEntry(RealFFTForwardToPackF64, four.get(), x4, 4),
            std::vector<double>({11, -2, 3, -3}));
  EXPECT_EQ(RunEntry(RealFFTForwardToCCSF64, four.get(), x4, 6),
            std::vector<double>({11, 0, -2, 3, -3, 0}));
  EXPECT_EQ(RunEntry(RealFFTInverseFromPackF64, four.get(), {11, -2, 3, -3}, 4),
            std::vector<double>({4, 8, 12, 20}));
}

// The entry's own work buffer comes through the allocator hooks; when they fail the entry
// answers -9 before writing anything, and a caller's buffer needs no allocation at all.
TEST(RealFFTF64Status, FailedWorkAllocationWritesNothing) {
  for (int order : {13, 16, 21}) {
    const RecordPtr spec = CreateRecord(order, 1);
    ASSERT_GT(spec->workBytes, 0);
    const int64_t N = int64_t(1) << order;
    const auto x = Signal(N, 5);
    std::vector<uint8_t> work(spec->workBytes + 64);
    const auto expected = RunEntry(RealFFTForwardToPackF64, spec.get(), x, N, work.data());

    const auto saved = g_allocatorHooks;
    g_allocatorHooks.allocate = [](size_t) -> void* { return nullptr; };
    for (Entry entry : kEntries) {
      std::vector<double> dst(N + 2, kCanary);
      EXPECT_EQ(entry(x.data(), dst.data(), spec.get(), nullptr), -9);
      for (double v : dst) ASSERT_EQ(v, kCanary);
    }
    std::vector<double> dst(N);
    EXPECT_EQ(RealFFTForwardToPackF64(x.data(), dst.data(), spec.get(), work.data()), 0);
    g_allocatorHooks = saved;
    EXPECT_TRUE(BitwiseEqual(dst.data(), expected.data(), N));
  }
}

TEST(RealFFTF64Dispatch, LevelZeroRunsTheseEntries) {
  const RecordPtr spec = CreateRecord(9, 8);
  const auto x = Signal(512, 9);
  const auto pack = RunEntry(RealFFTForwardToPackF64, spec.get(), x, 512);
  const auto ccs = RunEntry(RealFFTForwardToCCSF64, spec.get(), x, 514);
  EXPECT_TRUE(BitwiseEqual(RunEntry(DispatchRealFFTForwardToPackF64, spec.get(), x, 512).data(),
                           pack.data(), 512));
  EXPECT_TRUE(BitwiseEqual(RunEntry(DispatchRealFFTForwardToCCSF64, spec.get(), x, 514).data(),
                           ccs.data(), 514));
  const auto back = RunEntry(RealFFTInverseFromPackF64, spec.get(), pack, 512);
  EXPECT_TRUE(BitwiseEqual(
      RunEntry(DispatchRealFFTInverseFromPackF64, spec.get(), pack, 512).data(), back.data(), 512));
  EXPECT_TRUE(BitwiseEqual(RunEntry(DispatchRealFFTInverseFromCCSF64, spec.get(), ccs, 512).data(),
                           back.data(), 512));
}

class ForwardOrders : public ::testing::TestWithParam<int> {};
TEST_P(ForwardOrders, MatchTheOracle) {
  CheckForwardOrder(GetParam(), GetParam() <= 16 || GetParam() % 3 == 0);
}
INSTANTIATE_TEST_SUITE_P(Level0, ForwardOrders, ::testing::Range(0, 23));

class InverseOrders : public ::testing::TestWithParam<int> {};
TEST_P(InverseOrders, MatchTheOracle) {
  CheckInverseOrder(GetParam(), GetParam() <= 16 || GetParam() % 3 == 0);
}
INSTANTIATE_TEST_SUITE_P(Level0, InverseOrders, ::testing::Range(0, 23));

}  // namespace
}  // namespace vexaperf
