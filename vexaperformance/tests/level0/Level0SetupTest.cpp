// A level-0 transform given its work buffer allocates nothing, not even on the first call of its
// order in the process: whatever private copies of the tables the kernels read are made when the
// record is created, which a host does off the audio thread. This program replaces the global
// allocation functions to count the calls made while a transform runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "fft32/RealFFTEntriesF32.h"
#include "fft64/RealFFTEntriesF64.h"
#include "fftrecord/RealFFTRecord.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

void* Allocate(std::size_t size, std::size_t align) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
  if (size == 0) size = 1;
  if (align < alignof(std::max_align_t)) return std::malloc(size);
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size, 0)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = Allocate(size, static_cast<std::size_t>(align))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return Allocate(size, static_cast<std::size_t>(align));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace vexaperf {
namespace {

struct F32 {
  using T = float;
  using Spec = RealFFTSpecF32;
  static int Size(int order, int flag, int* spec, int* init, int* work) {
    return RealFFTGetSizeF32(order, flag, 0, spec, init, work);
  }
  static int Create(Spec** s, int order, int flag) { return RealFFTCreateF32(s, order, flag, 0); }
  static int Free(Spec* s) { return RealFFTFreeF32(s); }
  static int Run(int kind, const T* src, T* dst, const Spec* s, uint8_t* work) {
    switch (kind) {
      case 0: return RealFFTForwardToPackF32(src, dst, s, work);
      case 1: return RealFFTForwardToCCSF32(src, dst, s, work);
      case 2: return RealFFTInverseFromPackF32(src, dst, s, work);
      default: return RealFFTInverseFromCCSF32(src, dst, s, work);
    }
  }
};
struct F64 {
  using T = double;
  using Spec = RealFFTSpecF64;
  static int Size(int order, int flag, int* spec, int* init, int* work) {
    return RealFFTGetSizeF64(order, flag, 0, spec, init, work);
  }
  static int Create(Spec** s, int order, int flag) { return RealFFTCreateF64(s, order, flag, 0); }
  static int Free(Spec* s) { return RealFFTFreeF64(s); }
  static int Run(int kind, const T* src, T* dst, const Spec* s, uint8_t* work) {
    switch (kind) {
      case 0: return RealFFTForwardToPackF64(src, dst, s, work);
      case 1: return RealFFTForwardToCCSF64(src, dst, s, work);
      case 2: return RealFFTInverseFromPackF64(src, dst, s, work);
      default: return RealFFTInverseFromCCSF64(src, dst, s, work);
    }
  }
};

template <class P>
void ExpectNoAllocationInTransforms() {
  using T = typename P::T;
  constexpr int kFlags[2] = {kScaleNone, kScaleForwardByN};
  for (int order = 6; order <= 17; ++order) {
    // N + 2 values: the CCS spectrum an inverse reads and a forward writes.
    std::vector<T> src((size_t{1} << order) + 2, T(0.25)), dst(src.size());
    for (int flag : kFlags) {
      int specBytes = 0, initBytes = 0, workBytes = 0;
      ASSERT_EQ(P::Size(order, flag, &specBytes, &initBytes, &workBytes), kStatusOk);
      std::vector<uint8_t> work(static_cast<size_t>(workBytes) + 64);
      typename P::Spec* spec = nullptr;
      ASSERT_EQ(P::Create(&spec, order, flag), kStatusOk);
      for (int kind = 0; kind < 4; ++kind) {
        allocations = 0;
        counting = true;
        const int status = P::Run(kind, src.data(), dst.data(), spec, work.data());
        counting = false;
        EXPECT_EQ(status, kStatusOk);
        EXPECT_EQ(allocations.load(), 0)
            << "order " << order << " flag " << flag << " kind " << kind;
      }
      P::Free(spec);
    }
  }
}

TEST(Level0Setup, TransformsAllocateNothingOnTheirFirstCall) {
  ExpectNoAllocationInTransforms<F32>();
  ExpectNoAllocationInTransforms<F64>();
}

}  // namespace
}  // namespace vexaperf
