#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

TEST(AlignedNew, BlocksAre16ByteAligned) {
  std::vector<std::unique_ptr<char[]>> blocks;
  for (size_t size : {1u, 3u, 15u, 17u, 100u, 4097u}) {
    blocks.emplace_back(new char[size]);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(blocks.back().get()) % 16) << size;
  }
  auto* one = new int(5);
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(one) % 16);
  delete one;
}

TEST(AlignedNew, UnmetRequestThrowsBadAllocation) {
  std::set_new_handler(nullptr);
  // Volatile so the compiler cannot prove the request absurd.
  volatile size_t huge = static_cast<size_t>(1) << 62;
  try {
    void* p = ::operator new(huge);
    ::operator delete(p);
    FAIL() << "allocation of 2^62 bytes succeeded";
  } catch (const std::bad_alloc& e) {
    EXPECT_STREQ("bad allocation", e.what());
  }
  EXPECT_EQ(nullptr, ::operator new(huge, std::nothrow));
}

TEST(AlignedNew, NewHandlerIsAskedUntilItGivesUp) {
  static int calls;
  calls = 0;
  std::set_new_handler([] {
    if (++calls == 3) std::set_new_handler(nullptr);
  });
  volatile size_t huge = static_cast<size_t>(1) << 62;
  EXPECT_THROW(::operator delete(::operator new(huge)), std::bad_alloc);
  EXPECT_EQ(3, calls);
  std::set_new_handler(nullptr);
}
