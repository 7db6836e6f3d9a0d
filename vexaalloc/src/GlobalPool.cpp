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
  void* m = vexaalloc::MapPages(size);
  if (!m) return nullptr;
  auto* chunk = static_cast<PoolChunk*>(m);
  vexaalloc::StoreLink(chunk, nullptr);
  chunk->size = n;
  return chunk;
}

void FreePages(PoolChunk* chunk) {
  if (!chunk) return;
  vexaalloc::UnmapPages(chunk, MappingSize(chunk->size));
}

// ---- pool ----

namespace {
// The pool shard of the calling thread, 1-based (0: not chosen yet); threads take turns.
__thread uint8_t tPoolShard __attribute__((tls_model("initial-exec"))) = 0;
std::atomic<unsigned> gNextPoolShard{0};
}  // namespace

unsigned HydraGlobalPool::ThreadShard() {
  unsigned s = tPoolShard;
  if (__builtin_expect(s == 0, 0)) {
    s = gNextPoolShard.fetch_add(1, std::memory_order_relaxed) % kShards + 1;
    tPoolShard = static_cast<uint8_t>(s);
  }
  return s - 1;
}

HydraGlobalPool::HydraGlobalPool() : fThread(this) {
  // One mapping for all the first chunks: one system call, and no page of it resident before a
  // chunk is taken. Each chunk is still a whole-page mapping of its own size when it is freed.
  fChunkBytes = MappingSize(kPoolChunkSize);
  if (void* run = vexaalloc::MapFreshPages(fChunkBytes * kPoolLowWater)) {
    fUntouched.store(reinterpret_cast<uintptr_t>(run), std::memory_order_relaxed);
    fUntouchedEnd = reinterpret_cast<uintptr_t>(run) + fChunkBytes * kPoolLowWater;
    return;
  }
  for (int64_t i = 0; i < kPoolLowWater; ++i) {
    if (PoolChunk* c = AllocatePages(kPoolChunkSize)) Push(c);
  }
}

PoolChunk* HydraGlobalPool::Header(void* mapping) {
  auto* c = static_cast<PoolChunk*>(mapping);
  vexaalloc::StoreLink(c, nullptr);
  c->size = kPoolChunkSize;
  return c;
}

PoolChunk* HydraGlobalPool::TakeUntouched() {
  uintptr_t next = fUntouched.load(std::memory_order_relaxed);
  while (next < fUntouchedEnd) {
    if (fUntouched.compare_exchange_weak(next, next + fChunkBytes, std::memory_order_relaxed)) {
      return Header(reinterpret_cast<void*>(next));
    }
  }
  return nullptr;
}

void HydraGlobalPool::PushTo(unsigned shard, PoolChunk* chunk) { fShards[shard].stack.Push(chunk); }

HydraGlobalPool::~HydraGlobalPool() {
  fThread.RequestQuit();
  fThread.WaitForThread();
  // The untouched rest goes back as it is, without a header written on each of its chunks.
  const uintptr_t next = fUntouched.exchange(fUntouchedEnd, std::memory_order_relaxed);
  if (next < fUntouchedEnd)
    vexaalloc::UnmapFreshPages(reinterpret_cast<void*>(next), fUntouchedEnd - next);
  while (PoolChunk* c = PopChunk()) FreePages(c);
}

PoolChunk* HydraGlobalPool::GetChunk(uint64_t n) {
  if (n > kPoolChunkSize) return AllocatePages(n);
  if (PoolChunk* c = PopChunk()) return c;
  return AllocatePages(kPoolChunkSize);
}

PoolChunk* HydraGlobalPool::PopShard(unsigned shard) {
  return static_cast<PoolChunk*>(fShards[shard].stack.Pop());
}

PoolChunk* HydraGlobalPool::PopBatchFrom(vexaalloc::TaggedStack& from, uint32_t there,
                                         unsigned own) {
  const auto want = static_cast<unsigned>(there > 2 * kStealBatch ? kStealBatch
                                          : there > 2             ? there / 2
                                                                  : 1);
  unsigned taken;
  auto* c = static_cast<PoolChunk*>(from.PopBatch(want, &taken));
  if (!c) return nullptr;
  if (taken > 1) {
    void* first = vexaalloc::LoadLink(c);
    void* end = first;
    while (void* next = vexaalloc::LoadLink(end)) end = next;
    fShards[own].stack.PushChain(first, end, taken - 1);
  }
  vexaalloc::StoreLink(c, nullptr);
  return c;
}

// The other shards, from the one after the thread's own on. A thread that has to go to another
// shard takes half of it (up to kStealBatch chunks) in one go and keeps the rest on its own
// shard: they stay on the stack and in its count, and the thread's next pops find them at hand
// instead of meeting the other threads again on their lines.
// The shards' sizes are read first, all at once, so that the lines that other threads are
// writing are fetched together rather than one after the other. A size is exact (it moves with
// the chunks in one exchange), so a shard that read 0 held no chunk at that moment.
PoolChunk* HydraGlobalPool::PopOthers(unsigned own) {
  uint32_t sizes[kShards];
  for (unsigned i = 1; i < kShards; ++i) sizes[i] = fShards[(own + i) % kShards].stack.Size();
  for (unsigned i = 1; i < kShards; ++i) {
    if (sizes[i] == 0) continue;
    if (PoolChunk* c = PopBatchFrom(fShards[(own + i) % kShards].stack, sizes[i], own)) return c;
  }
  return nullptr;
}

// The thread's own shard first; then the other threads' shards, whose cache lines those threads
// are writing; then the fresh refills and the untouched run last: a chunk that has been used
// already costs no new pages.
PoolChunk* HydraGlobalPool::PopChunk() {
  const unsigned own = ThreadShard();
  if (PoolChunk* c = PopShard(own)) return c;
  if (PoolChunk* c = PopOthers(own)) return c;
  if (const uint32_t fresh = fFresh.stack.Size()) {
    if (PoolChunk* c = PopBatchFrom(fFresh.stack, fresh, own)) return c;
  }
  return TakeUntouched();
}

void HydraGlobalPool::ReleaseChunk(PoolChunk* chunk) { ReleaseChunkSpread(chunk, ThreadShard()); }

void HydraGlobalPool::ReleaseChunkSpread(PoolChunk* chunk, unsigned index) {
  if (!chunk) return;
  if (chunk->size == kPoolChunkSize)
    PushTo(index % kShards, chunk);
  else
    FreePages(chunk);
}

bool HydraGlobalPool::Refill(unsigned index) {
  if (void* kept = vexaalloc::MapKeptPages(fChunkBytes)) {
    PushTo(index % kShards, Header(kept));
    return true;
  }
  PoolChunk* fresh = AllocatePages(kPoolChunkSize);
  if (!fresh) return false;
  fFresh.stack.Push(fresh);
  return true;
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
    if (!vexaalloc::PageCacheDecayHeld()) vexaalloc::DecayPageCache(true);
    timespec ts{0, 100 * 1000 * 1000};
    while (nanosleep(&ts, &ts) != 0) {
    }
  }
}

void HydraGlobalPoolThread::BalancePool() {
  const int64_t n = fPool->Count();
  if (n < kPoolLowWater) {
    for (int64_t i = n; i < kPoolLowWater; ++i) fPool->Refill(static_cast<unsigned>(i));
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
