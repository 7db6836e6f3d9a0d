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
  // Starts the pool thread once, however many threads ask at the same moment.
  void StartThread();

  int64_t Count() const { return fCount.load(std::memory_order_relaxed); }
  bool ThreadStarted() const { return fStarted.load(std::memory_order_acquire) != 0; }
  HydraGlobalPoolThread& Thread() { return fThread; }
  void ResetAfterFork();

 private:
  HydraGlobalPoolThread fThread;
  // The stack and its count share a cache line of their own: every take and return touches
  // both.
  alignas(64) vexaalloc::SharedStack fStack;
  std::atomic<int64_t> fCount{0};
  std::atomic<int> fStarted{0};
};
