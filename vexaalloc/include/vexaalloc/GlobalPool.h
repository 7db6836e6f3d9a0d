#pragma once
// Page chunks from the operating system and the process-wide pool of standard chunks.
#include <atomic>
#include <cstdint>

#include "vexaalloc/Config.h"
#include "vexaalloc/HydraThread.h"
#include "vexaalloc/Stacks.h"

// Usable bytes of a standard chunk: with its 16-byte header, thirteen 4 KiB pages.
inline constexpr uint64_t kPoolChunkSize = 0xCFF0;
inline constexpr int64_t kPoolLowWater = 256;
inline constexpr int64_t kPoolHighWater = 275;

struct PoolChunk {
  PoolChunk* link;  // next chunk while on the pool's stack
  uint64_t size;    // usable size asked for at creation
  uint8_t* Usable() { return reinterpret_cast<uint8_t*>(this) + 16; }
};
static_assert(sizeof(PoolChunk) == 16);

// Maps a fresh chunk with n usable bytes (whole pages, page-aligned), or null.
PoolChunk* AllocatePages(uint64_t n);
// Unmaps the whole mapping of a chunk; null is ignored.
void FreePages(PoolChunk* chunk);
// The bytes a chunk of n usable bytes maps (0 when n cannot be mapped at all).
uint64_t MappingSize(uint64_t n);

class HydraGlobalPool;

// Keeps the pool between its bounds and destroys empty orphaned sub-allocators. Not exported
// (the version script keeps its members in), though a part of the exported allocator.
class VEXA_ALLOC_API HydraGlobalPoolThread : public HydraThread {
 public:
  explicit HydraGlobalPoolThread(HydraGlobalPool* pool);
  ~HydraGlobalPoolThread() override;

  void BalancePool();
  void CollectOrphans();
  void ReapOrphans();
  // Orphans come from the allocator that holds this thread's pool; a pool of its own (tests)
  // has none.
  void AttachAllocator(class HydraAllocator* allocator) { fAllocator = allocator; }

 protected:
  void ThreadMain() override;

 private:
  HydraGlobalPool* fPool;
  class HydraAllocator* fAllocator = nullptr;
  class BuddySystemSubAllocator* fOrphans = nullptr;
  int32_t fRound = 0;
};

class VEXA_ALLOC_API HydraGlobalPool {
 public:
  HydraGlobalPool();
  ~HydraGlobalPool();
  HydraGlobalPool(const HydraGlobalPool&) = delete;
  HydraGlobalPool& operator=(const HydraGlobalPool&) = delete;

  PoolChunk* GetChunk(uint64_t n);
  PoolChunk* PopChunk();
  void ReleaseChunk(PoolChunk* chunk);
  // ReleaseChunk onto the shard that the index picks rather than the calling thread's: the pool
  // thread spreads its refills over every thread's shard, so that the threads find them at hand
  // instead of meeting on the pool thread's.
  void ReleaseChunkSpread(PoolChunk* chunk, unsigned index);
  // One standard chunk mapped and pushed by the pool thread's refill; the index spreads it as
  // in ReleaseChunkSpread. A mapping that the page cache kept has its pages resident already
  // and goes onto a shard; a fresh one, of which only the header's page has been written, goes
  // under every chunk that has been used. Answers false when no chunk could be mapped.
  bool Refill(unsigned index);
  // Starts the pool thread once, however many threads ask at the same moment.
  void StartThread();

  // The chunks on the stack: the sum over its shards and the untouched run (inline: programs
  // that link the library read it, and the pool's members are not exported).
  int64_t Count() const {
    int64_t n = 0;
    for (const Shard& s : fShards) n += s.stack.Size();
    n += fFresh.stack.Size();
    const uintptr_t next = fUntouched.load(std::memory_order_relaxed);
    if (next < fUntouchedEnd) n += static_cast<int64_t>((fUntouchedEnd - next) / fChunkBytes);
    return n;
  }
  bool ThreadStarted() const { return fStarted.load(std::memory_order_acquire) != 0; }
  HydraGlobalPoolThread& Thread() { return fThread; }
  void ResetAfterFork();

 private:
  // The stack is kept in shards, each with its count on a cache line of its own: a thread
  // returns chunks to its own shard and takes from it first, so threads that take and return
  // chunks at the same time do not meet on one line. A pop looks at every shard before it
  // reports the stack empty. Pops take no lock: a standard chunk's range stays readable after
  // it leaves the stack, whatever becomes of the chunk (see the page layer).
  static constexpr unsigned kShards = 8;
  struct alignas(64) Shard {
    vexaalloc::TaggedStack stack;
  };
  static unsigned ThreadShard();
  void Push(PoolChunk* chunk) { PushTo(ThreadShard(), chunk); }
  void PushTo(unsigned shard, PoolChunk* chunk);
  PoolChunk* TakeUntouched();
  PoolChunk* PopShard(unsigned shard);
  // At most this many chunks move from another thread's shard to the thread's own at once.
  static constexpr unsigned kStealBatch = 8;
  PoolChunk* PopOthers(unsigned own);
  // Up to kStealBatch chunks from a stack that other threads use, of the `there` it held when
  // its size was read: the first is returned, the rest go onto the calling thread's own shard.
  PoolChunk* PopBatchFrom(vexaalloc::TaggedStack& from, uint32_t there, unsigned own);
  // A standard chunk's header written over a fresh or reused mapping.
  static PoolChunk* Header(void* mapping);

  HydraGlobalPoolThread fThread;
  Shard fShards[kShards];
  // The pool thread's refills that came fresh from the system: taken after every shard, since a
  // chunk that has been used costs no new pages, and before the untouched run.
  Shard fFresh;
  // The first chunks are mapped as one run and lie at the bottom of the stack, untouched (not
  // even their headers are written, so none of their pages is resident) until a pop reaches
  // them: from the next one up to the end of the run.
  alignas(64) std::atomic<uintptr_t> fUntouched{0};
  uintptr_t fUntouchedEnd = 0;
  uint64_t fChunkBytes = 0;
  std::atomic<int> fStarted{0};
};
