#include <gtest/gtest.h>

#include <dirent.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "vexaalloc/GlobalPool.h"
#include "vexaalloc/PageLayer.h"

namespace {

int ThreadsInProcess() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

// A joined thread can stay listed in /proc for a moment after pthread_join returns, so the
// count is read again until it settles on the expected value or a deadline passes.
int ThreadsSettledAt(int expected) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int n = ThreadsInProcess();
  while (n != expected && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    n = ThreadsInProcess();
  }
  return n;
}

// Eight workers, numbered from 1, until the time is up.
template <class Worker>
void RunWorkers(Worker& worker, std::atomic<bool>& stop, std::chrono::seconds time) {
  std::vector<std::thread> threads;
  for (int i = 1; i <= 8; ++i) threads.emplace_back(worker, i);
  std::this_thread::sleep_for(time);
  stop = true;
  for (auto& t : threads) t.join();
}

// Eight threads pop, push, unmap and map chunks while the pool is trimmed and refilled. Every
// chunk a thread holds is stamped and checked: two threads never hold the same chunk, and no pop
// reads a chunk that another thread has already unmapped.
TEST(GlobalPoolThreads, PopPushTrimStorm) {
  HydraGlobalPool pool;
  std::atomic<bool> stop{false};
  std::atomic<int64_t> popped{0};
  auto worker = [&](int id) {
    std::mt19937 rng(id);
    std::vector<PoolChunk*> held;
    while (!stop.load(std::memory_order_relaxed)) {
      const unsigned op = rng() % 8;
      if (op < 4 || held.empty()) {
        if (PoolChunk* c = pool.GetChunk(rng() % 2 ? 100 : kPoolChunkSize)) {
          ASSERT_EQ(c->size, kPoolChunkSize);
          std::memset(c->Usable(), id, 256);
          held.push_back(c);
          popped.fetch_add(1, std::memory_order_relaxed);
        }
      } else if (op < 7) {
        PoolChunk* c = held.back();
        held.pop_back();
        for (int i = 0; i < 256; ++i) ASSERT_EQ(c->Usable()[i], id);
        if (op == 6)
          FreePages(c);  // as the pool thread does when trimming
        else
          pool.ReleaseChunk(c);
      } else {
        // Trim and refill like the pool thread: pop and unmap at once, map and push.
        FreePages(pool.PopChunk());
        if (rng() % 2)
          pool.Refill(static_cast<unsigned>(rng()));
        else
          pool.ReleaseChunk(AllocatePages(kPoolChunkSize));
      }
      if (held.size() > 40) {
        for (PoolChunk* c : held) pool.ReleaseChunk(c);
        held.clear();
      }
    }
    for (PoolChunk* c : held) pool.ReleaseChunk(c);
  };
  RunWorkers(worker, stop, std::chrono::seconds(3));
  EXPECT_GT(popped.load(), 1000);
  // The count matches the stack once everything is quiet.
  int64_t onStack = 0;
  std::vector<PoolChunk*> all;
  while (PoolChunk* c = pool.PopChunk()) all.push_back(c);
  onStack = static_cast<int64_t>(all.size());
  EXPECT_EQ(pool.Count(), 0);
  for (PoolChunk* c : all) pool.ReleaseChunk(c);
  EXPECT_EQ(pool.Count(), onStack);
}

// Pops take no lock: eight threads pop (their own part of the stack and, when it runs dry, the
// others'), push, and give chunks to the page layer as large blocks do, while the page layer
// gives standard ranges back to the system and hands them out again. Each chunk is claimed with
// an exchange on its first usable word: no chunk is ever held by two threads, and at the end
// every chunk that went onto the stack and did not come off is still there, once.
TEST(GlobalPoolThreads, LockFreePopsWhileRangesGoBack) {
  HydraGlobalPool pool;
  std::atomic<bool> stop{false};
  std::atomic<int64_t> pushed{0}, popped{0}, twice{0};
  auto claim = [&](PoolChunk* c, uint64_t id) {
    auto* word = reinterpret_cast<uint64_t*>(c->Usable());
    if (__atomic_exchange_n(word, id, __ATOMIC_ACQ_REL) != 0) twice.fetch_add(1);
  };
  auto unclaim = [&](PoolChunk* c, uint64_t id) {
    auto* word = reinterpret_cast<uint64_t*>(c->Usable());
    if (__atomic_exchange_n(word, 0, __ATOMIC_ACQ_REL) != id) twice.fetch_add(1);
  };
  auto worker = [&](int n) {
    const auto id = static_cast<uint64_t>(n);
    std::mt19937 rng(static_cast<unsigned>(n));
    std::vector<PoolChunk*> held;
    auto releaseAll = [&] {
      for (PoolChunk* c : held) {
        unclaim(c, id);
        pushed.fetch_add(1, std::memory_order_relaxed);
        pool.ReleaseChunk(c);
      }
      held.clear();
    };
    auto take = [&] {
      PoolChunk* c = pool.PopChunk();
      if (c)
        popped.fetch_add(1, std::memory_order_relaxed);
      else
        c = AllocatePages(kPoolChunkSize);
      ASSERT_NE(c, nullptr);
      ASSERT_EQ(c->size, kPoolChunkSize);
      claim(c, id);
      std::memset(c->Usable() + 8, static_cast<int>(id), 120);
      held.push_back(c);
    };
    while (!stop.load(std::memory_order_relaxed)) {
      const unsigned op = rng() % 16;
      if (op < 7 || held.empty()) {
        take();
      } else if (op < 14) {
        const size_t at = rng() % held.size();
        PoolChunk* c = held[at];
        held[at] = held.back();
        held.pop_back();
        for (int i = 8; i < 128; ++i) ASSERT_EQ(c->Usable()[i], static_cast<uint8_t>(id));
        unclaim(c, id);
        if (op < 10) {
          pushed.fetch_add(1, std::memory_order_relaxed);
          pool.ReleaseChunk(c);
        } else {
          FreePages(c);  // a large block's chunk goes to the page layer
        }
      } else if (op == 14) {
        // Standard ranges go back to the system.
        if (rng() % 2) vexaalloc::FlushPageCache();
      } else {
        vexaalloc::DecayPageCache(true);
      }
      if (held.size() > 12) releaseAll();
    }
    releaseAll();
  };
  RunWorkers(worker, stop, std::chrono::seconds(2));
  EXPECT_EQ(twice.load(), 0);
  EXPECT_GT(popped.load(), 1000);
  // 256 first chunks, plus what went on, less what came off.
  const int64_t expected = 256 + pushed.load() - popped.load();
  EXPECT_EQ(pool.Count(), expected);
  std::vector<PoolChunk*> all;
  while (PoolChunk* c = pool.PopChunk()) all.push_back(c);
  EXPECT_EQ(static_cast<int64_t>(all.size()), expected);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  for (PoolChunk* c : all) pool.ReleaseChunk(c);
  vexaalloc::FlushPageCache();
}

// A chunk that lies on the stack all through a pop is found by it, whichever part of the stack
// holds it, while other threads keep filling the parts. One thread pops, so every chunk that the
// others have finished pushing and it has not yet taken is on the stack for its whole pop; the
// first chunks are taken away first, so that no pop falls back on them.
TEST(GlobalPoolThreads, APopFindsEveryChunkThatWasThereAllAlong) {
  HydraGlobalPool pool;
  while (pool.Count() > 0) FreePages(pool.PopChunk());
  std::atomic<bool> stop{false};
  std::atomic<int64_t> pushed{0}, taken{0};
  std::vector<std::thread> pushers;
  for (int n = 0; n < 4; ++n)
    pushers.emplace_back([&, n] {
      std::mt19937 rng(static_cast<unsigned>(n));
      while (!stop.load(std::memory_order_relaxed)) {
        if (pushed.load(std::memory_order_relaxed) - taken.load(std::memory_order_relaxed) > 16) {
          std::this_thread::yield();
          continue;
        }
        PoolChunk* c = AllocatePages(kPoolChunkSize);
        ASSERT_NE(c, nullptr);
        pool.ReleaseChunkSpread(c, static_cast<unsigned>(rng()));
        pushed.fetch_add(1, std::memory_order_release);
      }
    });
  int64_t missed = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < deadline) {
    if (pushed.load(std::memory_order_acquire) == taken.load(std::memory_order_relaxed)) {
      std::this_thread::yield();
      continue;
    }
    PoolChunk* c = pool.PopChunk();
    if (!c) {
      ++missed;
      continue;
    }
    taken.fetch_add(1, std::memory_order_relaxed);
    FreePages(c);
  }
  stop = true;
  for (auto& t : pushers) t.join();
  EXPECT_EQ(missed, 0);
  EXPECT_GT(taken.load(), 100);
  EXPECT_EQ(pool.Count(), pushed.load() - taken.load());
  while (PoolChunk* c = pool.PopChunk()) FreePages(c);
  EXPECT_EQ(pool.Count(), 0);
  vexaalloc::FlushPageCache();
}

TEST(GlobalPoolThreads, ThreadStartsOnceUnderARace) {
  const int before = ThreadsInProcess();
  {
    HydraGlobalPool pool;
    std::atomic<int> ready{0};
    std::vector<std::thread> racers;
    for (int i = 0; i < 8; ++i)
      racers.emplace_back([&] {
        ready.fetch_add(1);
        while (ready.load() < 8) {
        }
        pool.StartThread();
      });
    for (auto& t : racers) t.join();
    EXPECT_TRUE(pool.ThreadStarted());
    EXPECT_EQ(ThreadsSettledAt(before + 1), before + 1);
    pool.StartThread();
    EXPECT_EQ(ThreadsSettledAt(before + 1), before + 1);
    // The running thread tops the pool back up to its floor.
    for (int i = 0; i < 20; ++i) FreePages(pool.PopChunk());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pool.Count() < 256 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(pool.Count(), 256);
  }  // the destructor asks the thread to quit and joins it
  EXPECT_EQ(ThreadsSettledAt(before), before);
}

}  // namespace
