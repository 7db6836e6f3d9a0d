// Stress suite: the faults a per-thread allocator with remote frees can have. Built twice: on the
// internal API (under the tree's sanitizers) and through the exported operators (plain build
// linked against libVexaAlloc.so). VEXAALLOC_STRESS_SECONDS sets the length of each timed case.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include "vexaalloc/HydraAllocator.h"

namespace {

#if VEXAALLOC_VIA_OPERATORS
void* Alloc(size_t n) { return ::operator new(n); }
void Free(void* p) { ::operator delete(p); }
#else
void* Alloc(size_t n) {
  void* p = HydraAllocator::Instance().Allocate(n);
  if (!p) throw std::bad_alloc();
  return p;
}
void Free(void* p) { HydraAllocator::Instance().Deallocate(p); }
#endif
void* Realloc(void* p, size_t n) { return HydraAllocator::Instance().Reallocate(p, n); }

// A program linked against the library sees only its face: the usable size a request gets,
// and no count of sub-allocators. The internals tell the exact usable size and the count.
#if VEXAALLOC_VIA_OPERATORS
uint64_t Usable(const void*, size_t requested) {
  return BuddySystemSubAllocator::RequestedToActualSize(requested);
}
constexpr bool kCountsSubAllocators = false;
int64_t LiveSubAllocators() { return 0; }
#else
uint64_t Usable(const void* p, size_t) { return BuddySystemSubAllocator::UsableSize(p); }
constexpr bool kCountsSubAllocators = true;
int64_t LiveSubAllocators() { return BuddySystemSubAllocator::LiveCount(); }
#endif

double Seconds() {
  const char* s = std::getenv("VEXAALLOC_STRESS_SECONDS");
  return s ? std::atof(s) : 2.0;
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Sizes across the classes, the top buddy class and large blocks.
size_t RandomSize(std::mt19937_64& rng) {
  switch (rng() % 16) {
    case 0: return 41000 + rng() % 1000;
    case 1: return 41329 + rng() % 70000;
    case 2:
    case 3: return 1024 + rng() % 16000;
    default: return rng() % 600;
  }
}

// A block stamped with a pattern that depends on its address, size and seed: a block handed out
// twice, overlapping another, or scribbled on by the allocator fails the check.
struct Block {
  uint8_t* p;
  size_t size;
  uint32_t seed;
};

uint8_t PatternByte(const Block& b, size_t i) {
  return static_cast<uint8_t>((b.seed * 2654435761u) ^ (i * 31) ^
                              (reinterpret_cast<uintptr_t>(b.p) >> 4));
}
void Stamp(const Block& b, size_t from = 0) {
  for (size_t i = from; i < b.size; ++i) b.p[i] = PatternByte(b, i);
}
bool Intact(const Block& b, size_t upTo) {
  for (size_t i = 0; i < upTo; ++i)
    if (b.p[i] != PatternByte(b, i)) return false;
  return true;
}
// Re-stamps a block that moved, keeping its old pattern's meaning: returns a block whose
// pattern is fresh over its whole length.
Block Restamp(Block b, uint8_t* moved, size_t size) {
  b.p = moved;
  b.size = size;
  Stamp(b);
  return b;
}

// Live blocks of the whole process; no two may overlap.
class LiveSet {
 public:
  void Add(const Block& b) {
    std::lock_guard<std::mutex> l(fMutex);
    auto next = fRanges.lower_bound(b.p);
    if (next != fRanges.end()) {
      ASSERT_LE(b.p + std::max<size_t>(b.size, 1), next->first);
    }
    if (next != fRanges.begin()) {
      auto prev = std::prev(next);
      ASSERT_LE(prev->first + std::max<size_t>(prev->second, 1), b.p);
    }
    fRanges[b.p] = b.size;
  }
  void Remove(const Block& b) {
    std::lock_guard<std::mutex> l(fMutex);
    ASSERT_EQ(fRanges.erase(b.p), 1u);
  }
  size_t Size() {
    std::lock_guard<std::mutex> l(fMutex);
    return fRanges.size();
  }

 private:
  std::mutex fMutex;
  std::map<uint8_t*, size_t> fRanges;
};

template <class T>
class Queue {
 public:
  void Push(T v) {
    std::lock_guard<std::mutex> l(fMutex);
    fItems.push_back(v);
  }
  bool Pop(T& out) {
    std::lock_guard<std::mutex> l(fMutex);
    if (fItems.empty()) return false;
    out = fItems.front();
    fItems.pop_front();
    return true;
  }

 private:
  std::mutex fMutex;
  std::deque<T> fItems;
};

class Stress : public ::testing::Test {
 protected:
  void SetUp() override {
    HydraAllocator::GetSubAllocator();  // this thread's own counts in the baseline
    fLiveBefore = LiveSubAllocators();
  }
  // Every sub-allocator made by the case's threads is gone again (orphans reaped) once the
  // case's own containers, which hold blocks that worker threads allocated, are gone too.
  void TearDown() override {
    EXPECT_TRUE(WaitFor([&] { return LiveSubAllocators() <= fLiveBefore; }, 15))
        << LiveSubAllocators() << " sub-allocators, " << fLiveBefore << " before";
  }
  int64_t fLiveBefore = 0;
};

TEST_F(Stress, CrossThreadFreeStorm) {
  LiveSet live;
  Queue<Block> handoff;
  std::atomic<bool> stop{false};
  std::atomic<int64_t> crossFrees{0};
  auto producer = [&](int id) {
    std::mt19937_64 rng(id);
    std::vector<Block> mine;
    while (!stop) {
      const size_t n = RandomSize(rng);
      Block b{static_cast<uint8_t*>(Alloc(n)), 0, static_cast<uint32_t>(rng())};
      ASSERT_EQ(reinterpret_cast<uintptr_t>(b.p) % 16, 0u);
      b.size = Usable(b.p, n);
      live.Add(b);
      Stamp(b);
      if (rng() % 2)
        handoff.Push(b);
      else
        mine.push_back(b);
      if (mine.size() > 64) {
        for (const Block& m : mine) {
          ASSERT_TRUE(Intact(m, m.size));
          live.Remove(m);
          Free(m.p);
        }
        mine.clear();
      }
    }
    for (const Block& m : mine) {
      ASSERT_TRUE(Intact(m, m.size));
      live.Remove(m);
      Free(m.p);
    }
  };
  auto consumer = [&] {
    Block b;
    for (;;) {
      if (!handoff.Pop(b)) {
        if (stop) break;
        std::this_thread::yield();
        continue;
      }
      ASSERT_TRUE(Intact(b, b.size));
      live.Remove(b);
      Free(b.p);
      ++crossFrees;
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back(producer, i + 1);
  for (int i = 0; i < 4; ++i) threads.emplace_back(consumer);
  std::this_thread::sleep_for(std::chrono::duration<double>(Seconds()));
  stop = true;
  for (auto& t : threads) t.join();
  Block b;
  while (handoff.Pop(b)) {
    ASSERT_TRUE(Intact(b, b.size));
    live.Remove(b);
    Free(b.p);
  }
  EXPECT_EQ(live.Size(), 0u);
  EXPECT_GT(crossFrees.load(), 100);
}

TEST_F(Stress, OrphansOfShortLivedThreadsAreReclaimed) {
  std::mutex m;
  std::vector<Block> leftBehind;
  std::atomic<int> next{0};
  const int kThreads = 160;
  auto worker = [&] {
    for (int id; (id = next++) < kThreads;) {
      std::thread([&, id] {
        std::mt19937_64 rng(id);
        std::vector<Block> mine;
        for (int i = 0; i < 40; ++i) {
          const size_t n = RandomSize(rng);
          Block b{static_cast<uint8_t*>(Alloc(n)), 0, static_cast<uint32_t>(id)};
          b.size = Usable(b.p, n);
          Stamp(b);
          mine.push_back(b);
        }
        std::lock_guard<std::mutex> l(m);
        for (size_t i = 0; i < mine.size(); ++i) {
          if (i % 2)
            leftBehind.push_back(mine[i]);  // outlives its thread
          else
            Free(mine[i].p);
        }
      }).join();
    }
  };
  std::vector<std::thread> spawners;
  for (int i = 0; i < 8; ++i) spawners.emplace_back(worker);
  for (auto& t : spawners) t.join();
  if (kCountsSubAllocators) {
    EXPECT_GT(LiveSubAllocators(), fLiveBefore);  // the orphans
  }
  // Freed from several threads, none of them the owners.
  std::vector<std::thread> freers;
  for (int f = 0; f < 4; ++f)
    freers.emplace_back([&, f] {
      for (size_t i = f; i < leftBehind.size(); i += 4) {
        EXPECT_TRUE(Intact(leftBehind[i], leftBehind[i].size));
        Free(leftBehind[i].p);
      }
    });
  for (auto& t : freers) t.join();
}

// Frees and allocations that arrive after the thread's end step has run: from a pthread key
// destructor that runs after the allocator's (keys run in creation order, and the allocator's
// key exists first), and from thread_local destructors.
struct LateWork {
  std::vector<void*>* handBack;
  std::mutex* m;
  void* own = nullptr;
  void* grow = nullptr;
};

pthread_key_t gLateKey;

std::atomic<int> gAfterEndStep{0};

void LateKeyDestructor(void* v) {
  auto* w = static_cast<LateWork*>(v);
  if (HydraAllocator::GetSubAllocator() == nullptr) ++gAfterEndStep;
  Free(w->own);                                     // this thread's block, owner already retired
  auto* fresh = static_cast<uint8_t*>(Alloc(200));  // allocation after the end step
  std::memset(fresh, 0x3C, 200);
  auto* grown = static_cast<uint8_t*>(Realloc(w->grow, 70000));
  EXPECT_EQ(grown[99], 0x11);
  {
    std::lock_guard<std::mutex> l(*w->m);
    w->handBack->push_back(fresh);
    w->handBack->push_back(grown);
  }
  delete w;
}

struct ThreadLocalFreer {
  void* p = nullptr;
  ~ThreadLocalFreer() {
    Free(p);
    Free(Alloc(64));
  }
};
thread_local ThreadLocalFreer tLocalFreer;

TEST_F(Stress, FreesAfterTheThreadEndStep) {
  ASSERT_EQ(pthread_key_create(&gLateKey, &LateKeyDestructor), 0);
  std::mutex m;
  std::vector<void*> handBack;
  for (int round = 0; round < 40; ++round) {
    std::thread([&] {
      tLocalFreer.p = Alloc(48);
      auto* w = new LateWork{&handBack, &m};
      w->own = Alloc(1000);
      w->grow = Alloc(100);
      std::memset(w->grow, 0x11, 100);
      pthread_setspecific(gLateKey, w);
    }).join();
  }
  EXPECT_EQ(handBack.size(), 80u);
  EXPECT_EQ(gAfterEndStep.load(), 40);
  for (void* p : handBack) Free(p);
  pthread_key_delete(gLateKey);
}

TEST_F(Stress, CrossThreadReallocationChains) {
  constexpr int kStages = 6;
  Queue<Block> stages[kStages + 1];
  std::atomic<bool> stop{false};
  std::atomic<int64_t> moves{0};
  auto stage = [&](int s) {
    std::mt19937_64 rng(100 + s);
    Block b;
    while (!stop) {
      if (!stages[s].Pop(b)) {
        std::this_thread::yield();
        continue;
      }
      ASSERT_TRUE(Intact(b, b.size));
      // Mostly grow, sometimes shrink (which never moves).
      const size_t want =
          rng() % 5 ? b.size + 1 + rng() % (b.size < 60000 ? 9000 : 100) : 1 + rng() % b.size;
      auto* q = static_cast<uint8_t*>(Realloc(b.p, want));
      ASSERT_NE(q, nullptr);
      if (want <= b.size) {
        ASSERT_EQ(q, b.p);
      }
      // The old contents came along.
      for (size_t i = 0; i < std::min(want, b.size); i += 7) ASSERT_EQ(q[i], PatternByte(b, i));
      if (q != b.p) ++moves;
      b = Restamp(b, q, Usable(q, want));
      stages[s + 1].Push(b);
    }
  };
  std::vector<std::thread> threads;
  for (int s = 0; s < kStages; ++s) threads.emplace_back(stage, s);
  std::mt19937_64 rng(7);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds());
  Block b;
  while (std::chrono::steady_clock::now() < end) {
    const size_t n = 1 + rng() % 300;
    Block fresh{static_cast<uint8_t*>(Alloc(n)), 0, static_cast<uint32_t>(rng())};
    fresh.size = Usable(fresh.p, n);
    Stamp(fresh);
    stages[0].Push(fresh);
    while (stages[kStages].Pop(b)) {
      ASSERT_TRUE(Intact(b, b.size));
      Free(b.p);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  stop = true;
  for (auto& t : threads) t.join();
  for (auto& q : stages)
    while (q.Pop(b)) Free(b.p);
  EXPECT_GT(moves.load(), 50);
}

TEST_F(Stress, ImpossibleRequestsFailCleanly) {
  EXPECT_EQ(HydraAllocator::Instance().Allocate(SIZE_MAX), nullptr);
  EXPECT_EQ(HydraAllocator::Instance().Allocate(SIZE_MAX - 3), nullptr);
  EXPECT_EQ(HydraAllocator::Instance().Allocate(uint64_t{1} << 50), nullptr);
  void* p = Alloc(10);
  EXPECT_EQ(Realloc(p, SIZE_MAX - 1), nullptr);  // p is left alone
  Free(p);
  EXPECT_THROW(Free(Alloc(SIZE_MAX)), std::bad_alloc);
}

}  // namespace
