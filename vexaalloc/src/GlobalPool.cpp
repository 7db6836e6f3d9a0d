#include "vexaalloc/GlobalPool.h"

#include <time.h>

#include "vexaalloc/BuddySystemSubAllocator.h"
#include "vexaalloc/HydraAllocator.h"
#include "vexaalloc/PageLayer.h"

uint64_t MappingSize(uint64_t n) {
  const uint64_t p = vexaalloc::PageSize();
  if (n > UINT64_MAX - 16 - (p - 1)) return 0;
  return (n + 16 + p - 1) & ~(p - 1);
}

PoolChunk* AllocatePages(uint64_t n) {
  const uint64_t size = MappingSize(n);
  if (size == 0) return nullptr;
  void* m = vexaalloc::MapPages(size, n == kPoolChunkSize);
  if (!m) return nullptr;
  auto* chunk = static_cast<PoolChunk*>(m);
  chunk->link = nullptr;
  chunk->size = n;
  return chunk;
}

void FreePages(PoolChunk* chunk) {
  if (!chunk) return;
  vexaalloc::UnmapPages(chunk, MappingSize(chunk->size), chunk->size == kPoolChunkSize);
}

// ---- pool ----

HydraGlobalPool::HydraGlobalPool() : fThread(this) {
  for (int64_t i = 0; i < kPoolLowWater; ++i) {
    if (PoolChunk* c = AllocatePages(kPoolChunkSize)) {
      fStack.Push(c);
      fCount.fetch_add(1, std::memory_order_relaxed);
    }
  }
}

HydraGlobalPool::~HydraGlobalPool() {
  fThread.RequestQuit();
  fThread.WaitForThread();
  while (PoolChunk* c = PopChunk()) FreePages(c);
}

PoolChunk* HydraGlobalPool::GetChunk(uint64_t n) {
  if (n > kPoolChunkSize) return AllocatePages(n);
  if (PoolChunk* c = PopChunk()) return c;
  return AllocatePages(kPoolChunkSize);
}

PoolChunk* HydraGlobalPool::PopChunk() {
  auto* c = static_cast<PoolChunk*>(fStack.Pop());
  if (c) fCount.fetch_sub(1, std::memory_order_relaxed);
  return c;
}

void HydraGlobalPool::ReleaseChunk(PoolChunk* chunk) {
  if (!chunk) return;
  if (chunk->size == kPoolChunkSize) {
    fStack.Push(chunk);
    fCount.fetch_add(1, std::memory_order_relaxed);
  } else {
    FreePages(chunk);
  }
}

void HydraGlobalPool::StartThread() {
  int expected = 0;
  if (!fStarted.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) return;
  try {
    fThread.Run();
  } catch (...) {
    fStarted.store(0, std::memory_order_release);
    throw;
  }
}

void HydraGlobalPool::ResetAfterFork() {
  fStack.ResetAfterFork();
  fThread.ForgetThreadAfterFork();
  fStarted.store(0, std::memory_order_relaxed);
}

// ---- pool thread ----

HydraGlobalPoolThread::HydraGlobalPoolThread(HydraGlobalPool* pool)
    : HydraThread(kHighPriority), fPool(pool) {}

HydraGlobalPoolThread::~HydraGlobalPoolThread() {
  // Runs only after the thread has been joined: whatever is still live is abandoned.
  CollectOrphans();
  while (BuddySystemSubAllocator* o = fOrphans) {
    fOrphans = o->Next();
    delete o;
  }
}

void HydraGlobalPoolThread::ThreadMain() {
  while (!QuitRequested()) {
    BalancePool();
    fRound = (fRound + 1) % 5;
    if (fRound == 0) ReapOrphans();
    timespec ts{0, 100 * 1000 * 1000};
    while (nanosleep(&ts, &ts) != 0) {
    }
  }
}

void HydraGlobalPoolThread::BalancePool() {
  const int64_t n = fPool->Count();
  if (n < kPoolLowWater) {
    for (int64_t i = n; i < kPoolLowWater; ++i) fPool->ReleaseChunk(AllocatePages(kPoolChunkSize));
  } else if (n > kPoolHighWater) {
    for (int64_t i = kPoolHighWater; i < n; ++i) FreePages(fPool->PopChunk());
  }
}

void HydraGlobalPoolThread::CollectOrphans() {
  if (!fAllocator) return;
  while (BuddySystemSubAllocator* o = fAllocator->GetSubAllocatorOrphan()) {
    o->SetNext(fOrphans);
    fOrphans = o;
  }
}

void HydraGlobalPoolThread::ReapOrphans() {
  CollectOrphans();
  BuddySystemSubAllocator* prev = nullptr;
  BuddySystemSubAllocator* o = fOrphans;
  while (o) {
    BuddySystemSubAllocator* next = o->Next();
    o->ConsumeStack();
    if (o->AllowDestruction()) {
      if (prev)
        prev->SetNext(next);
      else
        fOrphans = next;
      delete o;
    } else {
      prev = o;
    }
    o = next;
  }
}
