#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "vexaalloc/HydraAllocator.h"

namespace {

HydraAllocator& A() { return HydraAllocator::Instance(); }

// Through the operators' own paths, or straight to the allocator front.
void* AllocateBy(bool operatorPaths, uint64_t n) {
  return operatorPaths ? HydraAllocator::AllocateOnThread(n) : A().Allocate(n);
}
void DeallocateBy(bool operatorPaths, void* p) {
  if (operatorPaths)
    HydraAllocator::DeallocateOnThread(p);
  else
    A().Deallocate(p);
}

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

// A root that is all in use counts its 16-byte header in use but not reserved: nothing is free
// then, and the free count must not wrap below 0.
TEST(HydraAllocator, FreeBytesOfFullRoots) {
  struct Case {
    std::vector<uint64_t> requests;
    uint64_t total, inUse, free;
  };
  for (const Case& c :
       {Case{{41328}, 41328, 41344, 0}, Case{{41328, 41328}, 82656, 82688, 0},
        Case{{25536, 15776}, 41328, 41344, 0}, Case{{41328, 16}, 82656, 41376, 41280},
        Case{{25536}, 41328, 25552, 15776}}) {
    SCOPED_TRACE(c.requests.size());
    std::thread([&] {
      std::vector<void*> blocks;
      for (uint64_t n : c.requests) blocks.push_back(A().Allocate(n));
      EXPECT_EQ(HydraDebugging::TotalBytesInOperatorNewPools(), c.total);
      EXPECT_EQ(HydraDebugging::BytesInUseInOperatorNewPools(), c.inUse);
      EXPECT_EQ(HydraDebugging::FreeBytesInOperatorNewPools(), c.free);
      for (void* p : blocks) A().Deallocate(p);
    }).join();
  }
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

// ---- the operators' paths (the global operators call these; the library itself is never
// built with a sanitizer, so they are checked here) ----

struct ThrowOnFailure {
  struct Failed {};
  [[noreturn]] static void* Answer() { throw Failed(); }
};

// The heap's visible state: counters, list limit, stale mark and every list's length.
std::vector<uint64_t> HeapState() {
  const BuddyHeap& h = HydraAllocator::GetSubAllocator()->Heap();
  std::vector<uint64_t> s = {h.BytesInUse(), h.BytesReserved(), h.ListLimit(), h.Stale()};
  for (unsigned c = 0; c <= h.LargestRootClass(); ++c) s.push_back(h.ListLength(uint8_t(c)));
  return s;
}

// One thread's replay: sizes from every class (and some large blocks), frees in random order,
// each step's block size and heap state recorded. Null, run-time heap blocks (one at a page
// start) and another thread's blocks go through the frees too.
std::vector<uint64_t> Replay(bool operatorPaths) {
  std::vector<uint64_t> trace;
  std::thread([&] {
    auto allocate = [&](uint64_t n) { return AllocateBy(operatorPaths, n); };
    auto deallocate = [&](void* p) { DeallocateBy(operatorPaths, p); };
    // Another thread's blocks; it waits until they are freed, so that it leaves no orphan.
    std::vector<void*> remote;
    std::atomic<int> phase{0};
    std::thread owner([&] {
      for (int i = 0; i < 64; ++i) remote.push_back(A().Allocate(16 + i * 40));
      phase = 1;
      while (phase != 2) std::this_thread::yield();
    });
    while (phase != 1) std::this_thread::yield();
    uint64_t seed = 12345;
    auto next = [&] {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      return seed >> 33;
    };
    std::vector<void*> window(64, nullptr);
    for (int step = 0; step < 6000; ++step) {
      const uint64_t r = next();
      void*& slot = window[r % window.size()];
      deallocate(slot);  // null at first
      const uint64_t kind = (r >> 8) % 100;
      uint64_t n = kind == 0   ? 41329 + (r >> 16) % 100000
                   : kind < 10 ? (r >> 16) % 41329
                               : (r >> 16) % 1025;
      slot = allocate(n);
      ASSERT_NE(slot, nullptr);
      std::memset(slot, 1, n < 64 ? n : 64);
      trace.push_back(BuddySystemSubAllocator::UsableSize(slot));
      if (step % 7 == 0) deallocate(std::malloc(24));
      if (step % 50 == 0) deallocate(std::aligned_alloc(4096, 4096));
      if (step % 90 == 0 && !remote.empty()) {
        deallocate(remote.back());
        remote.pop_back();
      }
      const std::vector<uint64_t> s = HeapState();
      trace.insert(trace.end(), s.begin(), s.end());
    }
    for (void* p : window) deallocate(p);
    for (void* p : remote) deallocate(p);
    phase = 2;
    owner.join();
    trace.push_back(HydraDebugging::TotalBytesInOperatorNewPools());
    trace.push_back(HydraAllocator::GetSubAllocator()->LargeBlockCount());
  }).join();
  return trace;
}

TEST(HydraAllocatorOperatorPaths, SameStepsAsTheLongPaths) {
  const std::vector<uint64_t> viaOperators = Replay(true);
  const std::vector<uint64_t> viaInstance = Replay(false);
  ASSERT_EQ(viaOperators.size(), viaInstance.size());
  EXPECT_TRUE(viaOperators == viaInstance);
  EXPECT_EQ(viaOperators[viaOperators.size() - 2], 0u);  // every root went back
  EXPECT_EQ(viaOperators.back(), 0u);
}

TEST(HydraAllocatorOperatorPaths, EveryCase) {
  std::thread([] {
    // No sub-allocator yet, for a free and for an allocation.
    HydraAllocator::DeallocateOnThread(nullptr);
    void* first = HydraAllocator::AllocateOnThread(100);
    ASSERT_NE(first, nullptr);
    BuddySystemSubAllocator* sub = HydraAllocator::GetSubAllocator();
    const BuddyHeap& heap = sub->Heap();
    EXPECT_EQ(heap.BytesInUse(), 128u);
    // The fresh root's splits left a block of class 3 (128 bytes): it comes from its own list,
    // the next one from a split, and the first one's free goes to the front of its list (its
    // buddy was split for the second).
    const uint64_t before = heap.BytesInUse();
    void* a = HydraAllocator::AllocateOnThread(100);
    void* b = HydraAllocator::AllocateOnThread(100);
    EXPECT_EQ(heap.BytesInUse(), before + 256);
    HydraAllocator::DeallocateOnThread(a);
    ASSERT_EQ(vexaalloc::kSizeTable.CeilingIndex(100), 3);
    ASSERT_NE(heap.ListHead(3), nullptr);
    EXPECT_EQ(static_cast<void*>(heap.ListHead(3)->Usable()), a);
    HydraAllocator::DeallocateOnThread(b);
    HydraAllocator::DeallocateOnThread(first);
    EXPECT_EQ(heap.BytesInUse(), 0u);
    EXPECT_EQ(heap.BytesReserved(), 0u);  // merged back into the root, which went to the pool
    // Large blocks, both ways.
    void* large = HydraAllocator::AllocateOnThread(100000);
    EXPECT_EQ(sub->LargeBlockCount(), 1);
    HydraAllocator::DeallocateOnThread(large);
    EXPECT_EQ(sub->LargeBlockCount(), 0);
    // No memory: null, or the caller's failure.
    EXPECT_EQ(HydraAllocator::AllocateOnThread(UINT64_MAX), nullptr);
    EXPECT_THROW(HydraAllocator::AllocateOnThread<ThrowOnFailure>(UINT64_MAX),
                 ThrowOnFailure::Failed);
    EXPECT_THROW(HydraAllocator::AllocateOnThread<ThrowOnFailure>(uint64_t{1} << 62),
                 ThrowOnFailure::Failed);
    void* p = HydraAllocator::AllocateOnThread<ThrowOnFailure>(16);
    ASSERT_NE(p, nullptr);
    // A block freed by another thread waits on this one's stack until its next operation:
    // an allocation or a free takes it back first.
    const uint64_t inUse = heap.BytesInUse();
    std::thread([p] { HydraAllocator::DeallocateOnThread(p); }).join();
    EXPECT_EQ(heap.BytesInUse(), inUse);
    void* q = HydraAllocator::AllocateOnThread(16);
    EXPECT_EQ(q, p);  // taken back, then handed out again from the front of its list
    std::thread([q] { HydraAllocator::DeallocateOnThread(q); }).join();
    void* r = HydraAllocator::AllocateOnThread(500);
    void* s = HydraAllocator::AllocateOnThread(500);
    std::thread([r] { HydraAllocator::DeallocateOnThread(r); }).join();
    HydraAllocator::DeallocateOnThread(std::malloc(8));  // a foreign free takes nothing back
    EXPECT_EQ(heap.BytesInUse(), 2 * 544u);
    HydraAllocator::DeallocateOnThread(s);  // an own free does, after its own block
    EXPECT_EQ(heap.BytesInUse(), 0u);
  }).join();
}

// A thread without a sub-allocator of its own finds the placeholder in its slot. Whatever its
// first operation through the operators' paths, the placeholder serves none of it: the thread
// gets its own sub-allocator as the long paths give it (a null free needs none), and the
// placeholder's bytes never change.
TEST(HydraAllocatorOperatorPaths, FirstOperationOfAThread) {
  BuddySystemSubAllocator* const placeholder = BuddySystemSubAllocator::Placeholder();
  const auto* raw = reinterpret_cast<const uint8_t*>(placeholder);
  const std::vector<uint8_t> bytes(raw, raw + sizeof(BuddySystemSubAllocator));
  BuddySystemSubAllocator* owner = HydraAllocator::GetSubAllocator();
  ASSERT_NE(vexaalloc::tThreadSlot.sub, placeholder);
  enum Op {
    kNullFree,
    kSmall,
    kLarge,
    kTooLarge,
    kOwnersSmall,
    kOwnersLarge,
    kForeign,
    kPageStart
  };
  struct Seen {
    bool placeholderBefore = false;
    bool placeholderAfter = false;
    int64_t made = 0;          // sub-allocators made by the operation
    uint64_t usable = 0;       // of the block handed out
    bool ownBlock = false;     // the block names the thread's new sub-allocator as owner
    int32_t largeBlocks = -1;  // the new sub-allocator's
    uint64_t bytesInUse = 0;   // the new sub-allocator's
    bool operator==(const Seen&) const = default;
  };
  auto run = [&](Op op, bool operatorPaths) {
    void* mine = op == kOwnersSmall   ? A().Allocate(300)
                 : op == kOwnersLarge ? A().Allocate(90000)
                                      : nullptr;
    void* foreign = op == kForeign     ? std::malloc(40)
                    : op == kPageStart ? std::aligned_alloc(4096, 4096)
                                       : nullptr;
    const uint64_t ownerInUse = owner->Heap().BytesInUse();
    const uint64_t mineBytes =
        op == kOwnersSmall ? BuddySystemSubAllocator::UsableSize(mine) + 16 : 0;
    const int32_t ownerLarge = owner->LargeBlockCount();
    Seen seen;
    std::thread([&] {
      seen.placeholderBefore = vexaalloc::tThreadSlot.sub == placeholder;
      const int64_t live = BuddySystemSubAllocator::LiveCount();
      auto allocate = [&](uint64_t n) { return AllocateBy(operatorPaths, n); };
      auto deallocate = [&](void* p) { DeallocateBy(operatorPaths, p); };
      void* got = nullptr;
      switch (op) {
        case kNullFree: deallocate(nullptr); break;
        case kSmall: got = allocate(100); break;
        case kLarge: got = allocate(100000); break;
        case kTooLarge: got = allocate(UINT64_MAX); break;
        case kOwnersSmall:
        case kOwnersLarge: deallocate(mine); break;
        case kForeign:
        case kPageStart: deallocate(foreign); break;
      }
      seen.made = BuddySystemSubAllocator::LiveCount() - live;
      BuddySystemSubAllocator* sub = vexaalloc::tThreadSlot.sub;
      seen.placeholderAfter = sub == placeholder;
      if (got) {
        seen.usable = BuddySystemSubAllocator::UsableSize(got);
        seen.ownBlock = *static_cast<BuddySystemSubAllocator**>(
                            static_cast<void*>(static_cast<uint8_t*>(got) - 16)) == sub;
      }
      if (!seen.placeholderAfter) {
        seen.largeBlocks = sub->LargeBlockCount();
        seen.bytesInUse = sub->Heap().BytesInUse();
      }
      deallocate(got);
    }).join();
    // Another thread's free waits on the owner's stack; the owner's next operation takes it.
    EXPECT_EQ(owner->Heap().BytesInUse(), ownerInUse);
    EXPECT_EQ(owner->LargeBlockCount(), ownerLarge);
    A().Deallocate(A().Allocate(16));
    EXPECT_EQ(owner->Heap().BytesInUse(), ownerInUse - mineBytes);
    EXPECT_EQ(owner->LargeBlockCount(), ownerLarge - (op == kOwnersLarge ? 1 : 0));
    return seen;
  };
  for (Op op :
       {kNullFree, kSmall, kLarge, kTooLarge, kOwnersSmall, kOwnersLarge, kForeign, kPageStart}) {
    SCOPED_TRACE(op);
    const Seen viaOperators = run(op, true);
    EXPECT_TRUE(viaOperators == run(op, false));
    EXPECT_TRUE(viaOperators.placeholderBefore);
    EXPECT_EQ(viaOperators.placeholderAfter, op == kNullFree);
    EXPECT_EQ(viaOperators.made, op == kNullFree ? 0 : 1);
    EXPECT_EQ(viaOperators.ownBlock, op == kSmall || op == kLarge);
    if (op == kSmall) {
      EXPECT_EQ(viaOperators.usable, 112u);
      EXPECT_EQ(viaOperators.bytesInUse, 128u);
    }
    EXPECT_EQ(viaOperators.largeBlocks, op == kLarge ? 1 : op == kNullFree ? -1 : 0);
  }
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), raw));
}

// After a thread's end step its slot holds the placeholder again, and frees through the
// operators' paths still reach the owners without making a sub-allocator.
pthread_key_t gLateKey;
struct LateFrees {
  void* owners = nullptr;
  void* foreign = nullptr;
  bool placeholder = false;
  int64_t made = -1;
};
void LateKeyDestructor(void* v) {
  auto* late = static_cast<LateFrees*>(v);
  late->placeholder = vexaalloc::tThreadSlot.sub == BuddySystemSubAllocator::Placeholder();
  const int64_t live = BuddySystemSubAllocator::LiveCount();
  HydraAllocator::DeallocateOnThread(nullptr);
  HydraAllocator::DeallocateOnThread(late->owners);
  HydraAllocator::DeallocateOnThread(late->foreign);
  late->made = BuddySystemSubAllocator::LiveCount() - live;
}

TEST(HydraAllocatorOperatorPaths, FreesAfterTheEndStep) {
  // Keys' destructors run in the order the keys were made: the allocator's comes first.
  HydraAllocator::Instance();
  ASSERT_EQ(pthread_key_create(&gLateKey, &LateKeyDestructor), 0);
  BuddySystemSubAllocator* owner = HydraAllocator::GetSubAllocator();
  LateFrees late{A().Allocate(700), std::malloc(70)};
  const uint64_t inUse = owner->Heap().BytesInUse();
  const uint64_t lateBytes = BuddySystemSubAllocator::UsableSize(late.owners) + 16;
  std::thread([&] {
    HydraAllocator::DeallocateOnThread(HydraAllocator::AllocateOnThread(50));
    pthread_setspecific(gLateKey, &late);
  }).join();
  pthread_key_delete(gLateKey);
  EXPECT_TRUE(late.placeholder);
  EXPECT_EQ(late.made, 0);
  EXPECT_EQ(owner->Heap().BytesInUse(), inUse);
  A().Deallocate(A().Allocate(16));
  EXPECT_EQ(owner->Heap().BytesInUse(), inUse - lateBytes);
}

// Quitting is for good, so it runs in a child process.
TEST(HydraAllocatorOperatorPathsDeathTest, QuittingKeepsFreedMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        void* p = HydraAllocator::AllocateOnThread(100);
        void* large = HydraAllocator::AllocateOnThread(100000);
        BuddySystemSubAllocator* sub = HydraAllocator::GetSubAllocator();
        const uint64_t inUse = sub->Heap().BytesInUse();
        A().SetApplicationQuitting();
        HydraAllocator::DeallocateOnThread(p);
        HydraAllocator::DeallocateOnThread(large);
        HydraAllocator::DeallocateOnThread(nullptr);
        if (sub->Heap().BytesInUse() != inUse) std::_Exit(1);
        if (sub->LargeBlockCount() != 1) std::_Exit(2);
        // Allocation goes on as before.
        void* q = HydraAllocator::AllocateOnThread(100);
        if (!q || sub->Heap().BytesInUse() != inUse + 128) std::_Exit(3);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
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
