#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "vexaalloc/HydraAllocator.h"

namespace {

HydraAllocator& A() { return HydraAllocator::Instance(); }

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(HydraAllocator, OneInstanceHoldsThePool) {
  auto* inst = reinterpret_cast<uint8_t*>(&HydraAllocator::Instance());
  auto* pool = reinterpret_cast<uint8_t*>(&HydraAllocator::GlobalPool());
  EXPECT_EQ(&HydraAllocator::Instance(), &A());
  EXPECT_GE(pool, inst);
  EXPECT_LT(pool, inst + sizeof(HydraAllocator));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(inst) % 16, 0u);
}

TEST(HydraAllocator, NullAndZeroSizes) {
  A().Deallocate(nullptr);
  auto* p = static_cast<uint8_t*>(A().Reallocate(nullptr, 24));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(BuddySystemSubAllocator::UsableSize(p), 32u);
  std::memset(p, 1, 24);
  const uint64_t inUse = HydraDebugging::BytesInUseInOperatorNewPools();
  EXPECT_EQ(A().Reallocate(p, 0), nullptr);  // frees
  EXPECT_EQ(HydraDebugging::BytesInUseInOperatorNewPools(), inUse - 48);
  EXPECT_EQ(A().Allocate(UINT64_MAX), nullptr);
  EXPECT_EQ(A().Reallocate(nullptr, UINT64_MAX - 2), nullptr);
}

TEST(HydraAllocator, IgnoreUnknownDeallocationsNests) {
  EXPECT_FALSE(A().GetIgnoreUnknownDeallocations());
  A().SetIgnoreUnknownDeallocations(true);
  A().SetIgnoreUnknownDeallocations(true);
  A().SetIgnoreUnknownDeallocations(false);
  EXPECT_TRUE(A().GetIgnoreUnknownDeallocations());
  A().SetIgnoreUnknownDeallocations(false);
  EXPECT_FALSE(A().GetIgnoreUnknownDeallocations());
  A().SetIgnoreUnknownDeallocations(false);
  EXPECT_FALSE(A().GetIgnoreUnknownDeallocations());
  A().SetIgnoreUnknownDeallocations(true);  // back to 0
  EXPECT_FALSE(A().GetIgnoreUnknownDeallocations());
}

TEST(HydraAllocator, DebuggingCountersOfANewThread) {
  std::thread([] {
    void* p = A().Allocate(16);
    EXPECT_EQ(HydraDebugging::TotalBytesInOperatorNewPools(), 41328u);
    EXPECT_EQ(HydraDebugging::BytesInUseInOperatorNewPools(), 32u);
    EXPECT_EQ(HydraDebugging::FreeBytesInOperatorNewPools(), 41296u);
    EXPECT_EQ(HydraDebugging::BlocksInOperatorNewPools(), 0u);
    EXPECT_EQ(HydraDebugging::LogicalBytesInOperatorNewPools(), 0u);
    void* large = A().Allocate(1 << 20);  // large blocks count in none of them
    EXPECT_EQ(HydraDebugging::BytesInUseInOperatorNewPools(), 32u);
    A().Deallocate(large);
    A().Deallocate(p);
    EXPECT_EQ(HydraDebugging::TotalBytesInOperatorNewPools(), 0u);
  }).join();
}

TEST(HydraAllocator, EveryThreadHasItsOwnSubAllocator) {
  BuddySystemSubAllocator* mine = HydraAllocator::GetSubAllocator();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(HydraAllocator::GetSubAllocator(), mine);
  void* p = A().Allocate(100);
  const uint64_t inUse = mine->Heap().BytesInUse();
  const int64_t live = BuddySystemSubAllocator::LiveCount();
  std::thread([&] {
    // A thread that only frees still gets a sub-allocator; the block goes to the owner's stack.
    A().Deallocate(p);
    EXPECT_NE(HydraAllocator::GetSubAllocator(), mine);
    EXPECT_EQ(BuddySystemSubAllocator::LiveCount(), live + 1);
  }).join();
  EXPECT_EQ(BuddySystemSubAllocator::LiveCount(), live);  // it held nothing: destroyed at once
  EXPECT_EQ(mine->Heap().BytesInUse(), inUse);
  A().Deallocate(A().Allocate(16));  // the owner's next operation takes the free back
  EXPECT_LT(mine->Heap().BytesInUse(), inUse);
}

// ---- the thread base ----

class ProbeThread : public HydraThread {
 public:
  using HydraThread::HydraThread;
  std::atomic<int> nice{0};
  std::atomic<int> rounds{0};
  std::atomic<bool> loop{false};
  std::error_code selfWait;

 protected:
  void ThreadMain() override {
    nice = getpriority(PRIO_PROCESS, 0);
    try {
      WaitForThread();
    } catch (const std::system_error& e) {
      selfWait = e.code();
    }
    do {
      ++rounds;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (loop && !QuitRequested());
  }
};

TEST(HydraThread, PrioritiesAndWaiting) {
  const int base = getpriority(PRIO_PROCESS, 0);
  struct Case {
    int32_t priority;
    int expected;
  };
  // Raising a priority needs a privilege; without it the thread keeps the inherited value.
  const bool canRaise = [] {
    const int before = getpriority(PRIO_PROCESS, 0);
    const bool ok = setpriority(PRIO_PROCESS, 0, before - 1) == 0;
    if (ok) setpriority(PRIO_PROCESS, 0, before);
    return ok;
  }();
  for (Case c : {Case{HydraThread::kLowPriority, std::min(base + 10, 19)},
                 Case{HydraThread::kNormalPriority, base}, Case{3, base},
                 Case{HydraThread::kHighPriority, canRaise ? std::max(base - 10, -20) : base}}) {
    SCOPED_TRACE(c.priority);
    ProbeThread t(static_cast<HydraThread::Priority>(c.priority));
    t.WaitForThread();  // never ran: nothing happens
    t.Run();
    EXPECT_TRUE(t.Attached());
    t.WaitForThread();
    EXPECT_FALSE(t.Attached());
    EXPECT_EQ(t.nice.load(), c.expected);
    EXPECT_EQ(t.selfWait, std::errc::resource_deadlock_would_occur);
  }
  EXPECT_EQ(getpriority(PRIO_PROCESS, 0), base);
}

TEST(HydraThread, QuitEndsTheLoopAndRunAgain) {
  ProbeThread t;
  t.loop = true;
  t.Run();
  ASSERT_TRUE(WaitFor([&] { return t.rounds > 3; }, std::chrono::seconds(5)));
  t.RequestQuit();
  t.WaitForThread();
  const int rounds = t.rounds;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(t.rounds.load(), rounds);
  t.Run();  // allowed again after WaitForThread; the quit flag stays set: one round
  t.WaitForThread();
  EXPECT_EQ(t.rounds.load(), rounds + 1);
}

// ---- orphans and the pool thread (last: starts the process's pool thread) ----

TEST(HydraAllocatorOrphans, EndedThreadWithLiveBlocksIsReapedOnceEmpty) {
  const int64_t live = BuddySystemSubAllocator::LiveCount();
  std::vector<void*> blocks;
  std::thread([&] {
    for (int i = 0; i < 50; ++i) blocks.push_back(A().Allocate(16 + i * 97));
    blocks.push_back(A().Allocate(200000));  // a large block too
    A().Deallocate(A().Allocate(64));
  }).join();
  // The thread has ended with live memory: its sub-allocator is an orphan, and the first orphan
  // starts the pool thread.
  EXPECT_EQ(BuddySystemSubAllocator::LiveCount(), live + 1);
  EXPECT_TRUE(HydraAllocator::GlobalPool().ThreadStarted());
  for (size_t i = 0; i + 1 < blocks.size(); ++i) A().Deallocate(blocks[i]);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_EQ(BuddySystemSubAllocator::LiveCount(), live + 1);  // the large block still lives
  A().Deallocate(blocks.back());
  // Reaped within five rounds of 100 ms (allow for a slow sanitizer build).
  EXPECT_TRUE(WaitFor([&] { return BuddySystemSubAllocator::LiveCount() == live; },
                      std::chrono::seconds(5)));
  // The pool thread keeps the pool between its bounds.
  EXPECT_TRUE(WaitFor(
      [] {
        const int64_t n = HydraAllocator::GlobalPool().Count();
        return n >= 256 && n <= 275;
      },
      std::chrono::seconds(5)));
  A().Initialize();  // already running: nothing more
}

}  // namespace
