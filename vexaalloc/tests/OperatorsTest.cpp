// The exported operators and allocator object, in a program linked against libVexaAlloc.so (no
// sanitizer: its run-time would replace the same operators).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "vexaalloc/HydraAllocator.h"
#include "vexaalloc/IVexaAllocator.h"

namespace {

uint32_t TagOf(const void* p) {
  uint32_t tag;
  // The tag sits in the allocator's header, before the block the compiler knows about.
  const uint8_t* bytes = static_cast<const uint8_t*>(p);
  asm("" : "+r"(bytes));
  std::memcpy(&tag, bytes - 8, 4);
  return tag;
}

TEST(Operators, EveryAllocationCarriesTheTag) {
  auto* i = new int(7);
  EXPECT_EQ(TagOf(i), kBuddyBlockTag);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(i) % 16, 0u);
  delete i;
  // The standard library's own allocations come here too.
  std::string s(100, 'x');
  EXPECT_EQ(TagOf(s.data()), kBuddyBlockTag);
  std::vector<double> v(20000);
  EXPECT_EQ(TagOf(v.data()), kLargeBlockTag);
  const uint64_t inUse = HydraDebugging::BytesInUseInOperatorNewPools();
  auto* arr = new char[33];
  EXPECT_EQ(TagOf(arr), kBuddyBlockTag);
  // 33 bytes: class 2, 80 bytes with its header.
  EXPECT_EQ(HydraDebugging::BytesInUseInOperatorNewPools() - inUse, 80u);
  delete[] arr;
  auto* nt = new (std::nothrow) char[10];
  EXPECT_EQ(TagOf(nt), kBuddyBlockTag);
  operator delete[](nt, std::nothrow);
  void* sized = ::operator new(64);
  ::operator delete(sized, 64);
  EXPECT_EQ(HydraAllocator::GetSubAllocator()->Heap().BytesInUse(),
            HydraDebugging::BytesInUseInOperatorNewPools());
}

TEST(Operators, FailureThrowsOrAnswersNull) {
  volatile size_t huge = SIZE_MAX;  // unknown to the compiler, which would warn otherwise
  try {
    void* p = ::operator new(huge);
    ::operator delete(p);
    ADD_FAILURE() << "no exception";
  } catch (const std::bad_alloc& e) {
    EXPECT_STREQ(e.what(), "bad allocation");
  }
  EXPECT_THROW(::operator delete[](::operator new[](huge - 8)), std::bad_alloc);
  EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
  EXPECT_EQ(::operator new[](huge, std::nothrow), nullptr);
  ::operator delete(nullptr);
  ::operator delete[](nullptr);
}

TEST(Operators, MallocBlocksGivenToDelete) {
  // A foreign pointer freed through the operators goes back to the run-time heap.
  void* volatile m = std::malloc(24);
  ::operator delete(m);  // NOLINT(clang-analyzer-unix.MismatchedDeallocator): under test
  void* r = HydraAllocator::Instance().Reallocate(std::malloc(10), 100000);
  ASSERT_NE(r, nullptr);
  EXPECT_NE(TagOf(r), kLargeBlockTag);
  std::free(r);
}

TEST(AllocatorObject, Interface) {
  IVexaAllocator* a = gGlobalVexaAllocator;
  ASSERT_NE(a, nullptr);
  a->Reserved();  // slot 0: nothing
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(a->QueryInterface(kIVexaAllocatorUUIDBytes, &out), 0);
  EXPECT_EQ(out, a);
  EXPECT_EQ(a->Release(), 1);
  EXPECT_EQ(a->QueryInterface(kIVexaUnknownUUIDBytes, &out), 0);
  EXPECT_EQ(out, a);
  EXPECT_EQ(a->Release(), 1);
  uint8_t other[16] = {1, 2, 3};
  EXPECT_EQ(static_cast<uint32_t>(a->QueryInterface(other, &out)), 0x80004002u);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(a->AddRef(), 2);
  EXPECT_EQ(a->Release(), 1);

  const uint64_t inUse = HydraDebugging::BytesInUseInOperatorNewPools();
  auto* p = static_cast<uint8_t*>(a->Allocate(0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(HydraDebugging::BytesInUseInOperatorNewPools() - inUse, 32u);  // class 0
  std::memset(p, 1, 16);
  a->Deallocate(p);
  p = static_cast<uint8_t*>(a->Reallocate(nullptr, 32));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(TagOf(p), kBuddyBlockTag);
  EXPECT_EQ(a->Reallocate(p, -1), nullptr);  // negative sizes are refused, p stays
  EXPECT_EQ(a->Allocate(-16), nullptr);
  EXPECT_EQ(a->Allocate(INT32_MIN), nullptr);
  EXPECT_EQ(a->Reallocate(p, 0), nullptr);  // frees
  auto* big = a->Allocate(INT32_MAX);
  ASSERT_NE(big, nullptr);
  a->Deallocate(big);
}

TEST(AllocatorObjectDeathTest, ReleaseFromOneFreesIt) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the object was made on this (the main) thread
  EXPECT_EXIT(
      {
        const uint64_t before = HydraDebugging::BytesInUseInOperatorNewPools();
        if (gGlobalVexaAllocator->Release() != 0) std::_Exit(1);
        std::_Exit(HydraDebugging::BytesInUseInOperatorNewPools() == before - 32 ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
