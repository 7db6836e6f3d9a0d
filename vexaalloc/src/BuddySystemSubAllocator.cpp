#include "vexaalloc/BuddySystemSubAllocator.h"

#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <cstring>
#include <new>

#include "vexaalloc/GlobalPool.h"
#include "vexaalloc/HydraAllocator.h"
#include "vexaalloc/PageLayer.h"

using vexaalloc::kSizeTable;

// The orphan chain's base, exported with the sub-allocator.
template class Stackable<BuddySystemSubAllocator>;

constinit BuddySystemSubAllocator::PlaceholderStorage BuddySystemSubAllocator::sPlaceholder;

namespace {
std::atomic<int64_t> gLiveSubAllocators{0};

uint64_t PageMask() {
  static const uint64_t mask = [] {
    const long p = sysconf(_SC_PAGESIZE);
    return (p > 0 ? static_cast<uint64_t>(p) : uint64_t{4096}) - 1;
  }();
  return mask;
}

inline uint64_t RoundUp4(uint64_t n) { return (n + 3) & ~uint64_t{3}; }
}  // namespace

// Asked only for page-aligned pointers, whose header would lie on the page before: a foreign
// allocator (a sanitizer's, or one without block headers) may start a block right after an
// unmapped page. Pages are readable or not as a whole, so one byte of each page tells.
namespace {
bool PageReadable(uintptr_t page) {
  // Pages that the library mapped itself are known without asking the kernel.
  if (vexaalloc::InOurMapping(page)) return true;
  uint8_t byte;
  iovec local{&byte, 1};
  iovec remote{reinterpret_cast<void*>(page), 1};
  const ssize_t n = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  if (n == 1) return true;
  if (n < 0 && (errno == ENOSYS || errno == EPERM)) {
    // No such call here: fall back to asking whether the page is mapped at all.
    unsigned char resident;
    return mincore(reinterpret_cast<void*>(page), 1, &resident) == 0;
  }
  return false;
}
}  // namespace

bool CanAccessPrecedingBytes(const void* p, uint64_t count) {
  const auto a = reinterpret_cast<uintptr_t>(p);
  if (count == 0) return true;
  if (a < count) return false;
  const uint64_t mask = PageMask();
  const uintptr_t last = (a - 1) & ~mask;
  for (uintptr_t page = (a - count) & ~mask;; page += mask + 1) {
    if (!PageReadable(page)) return false;
    if (page == last) return true;
  }
}

// ---- object memory: from the run-time heap, aligned to a cache line (an orphan is a stack
// entry, which needs 16 bytes; the remote-free stack has a line of its own) ----

void* BuddySystemSubAllocator::operator new(std::size_t size) {
  void* p = operator new(size, std::nothrow);
  if (!p) throw std::bad_alloc();
  return p;
}

void* BuddySystemSubAllocator::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  void* p = nullptr;
  static_assert(alignof(BuddySystemSubAllocator) == kCacheLine);
  if (posix_memalign(&p, kCacheLine, (size + kCacheLine - 1) & ~(kCacheLine - 1)) != 0)
    return nullptr;
  return p;
}

void BuddySystemSubAllocator::operator delete(void* p) { std::free(p); }

// ---- life ----

BuddySystemSubAllocator::BuddySystemSubAllocator(HydraGlobalPool* pool)
    : fHeap(0, 16000, 65536, pool), fPool(pool) {
  gLiveSubAllocators.fetch_add(1, std::memory_order_relaxed);
}

BuddySystemSubAllocator::~BuddySystemSubAllocator() {
  ConsumeStack();
  gLiveSubAllocators.fetch_sub(1, std::memory_order_relaxed);
}

int64_t BuddySystemSubAllocator::LiveCount() {
  return gLiveSubAllocators.load(std::memory_order_relaxed);
}

bool BuddySystemSubAllocator::AllowDestruction() const {
  return fHeap.BytesReserved() == 0 && fLargeBlocks == 0;
}

// ---- allocation ----

void* BuddySystemSubAllocator::Allocate(uint64_t n) { return AllocateInline(n); }

void BuddySystemSubAllocator::Deallocate(void* p) noexcept { DeallocateInline(p); }

void* BuddySystemSubAllocator::AllocateLarge(uint64_t n) {
  if (n > kMaxRequest) return nullptr;
  const uint64_t r = RoundUp4(n);
  HydraGlobalPool& pool = fPool ? *fPool : HydraAllocator::GlobalPool();
  PoolChunk* chunk = pool.GetChunk(r + 16);
  if (!chunk) return nullptr;
  ++fLargeBlocks;
  auto* h = reinterpret_cast<Allocation*>(chunk->Usable());
  h->owner = this;
  h->tag = kLargeBlockTag;
  return h->Pointer();
}

bool BuddySystemSubAllocator::LargeBlockPlaced(uintptr_t a) { return ((a - 32) & PageMask()) == 0; }

void BuddySystemSubAllocator::FreeForeign(void* p) { std::free(p); }

uint64_t BuddySystemSubAllocator::GetBlockSize(const Allocation* h) {
  if (h->tag == kBuddyBlockTag) return kSizeTable.LogicalSize(h->blockData[1]);
  const auto* chunk = reinterpret_cast<const PoolChunk*>(reinterpret_cast<const uint8_t*>(h) - 16);
  return chunk->size - 16;
}

uint64_t BuddySystemSubAllocator::UsableSize(const void* p) {
  return GetBlockSize(Allocation::FromPointer(const_cast<void*>(p)));
}

uint64_t BuddySystemSubAllocator::RequestedToActualSize(uint64_t n) {
  if (n > kMaxRequest) return 0;  // no block can be had for it
  const uint64_t r = RoundUp4(n);
  if (r > kMaxBuddyRequest) return r;
  return kSizeTable.LogicalSize(kSizeTable.CeilingIndex(r));
}

void BuddySystemSubAllocator::FreeRemote(Allocation* h) { h->owner->fRemote.Push(h); }

void BuddySystemSubAllocator::FreeRemoteAndConsume(Allocation* h) noexcept {
  if (__builtin_expect(IsPlaceholder(), 0)) return DeallocateOnFront(h->Pointer());
  FreeRemote(h);
  ConsumeIfAny();
}

void BuddySystemSubAllocator::FreeOther(void* p) noexcept {
  if (__builtin_expect(IsPlaceholder(), 0)) return DeallocateOnFront(p);
  DeallocateInline(p);
}

void* BuddySystemSubAllocator::AllocateOnFront(uint64_t n) noexcept {
  return HydraAllocator::Instance().Allocate(n);
}

void BuddySystemSubAllocator::DeallocateOnFront(void* p) noexcept {
  HydraAllocator::Instance().Deallocate(p);
}

void BuddySystemSubAllocator::FreeRestAndConsume(BuddyBlock* x, BuddyBlock* m) noexcept {
  fHeap.FreeRest(x, m);
  ConsumeIfAny();
}

void* BuddySystemSubAllocator::Reallocate(void* p, uint64_t n) {
  // Blocks of the run-time heap keep their own size information; only it can move them.
  if (!Recognise(p)) return std::realloc(p, n);
  const uint64_t size = GetBlockSize(Allocation::FromPointer(p));
  if (n <= size) return p;
  void* q = Allocate(n);
  if (!q) return nullptr;
  std::memcpy(q, p, size);
  Deallocate(p);
  return q;
}

void BuddySystemSubAllocator::ConsumeStack() noexcept {
  while (void* e = fRemote.PopAll()) {
    while (e) {
      void* next = vexaalloc::LinkOf(e);
      ReclaimAllocation(static_cast<Allocation*>(e));
      e = next;
    }
  }
}

BuddyBlock* BuddySystemSubAllocator::AllocationToBuddyBlock(Allocation* h) {
  return h->tag == kBuddyBlockTag ? reinterpret_cast<BuddyBlock*>(h) : nullptr;
}

void BuddySystemSubAllocator::ReclaimAllocation(Allocation* h) {
  uint64_t word;
  std::memcpy(&word, &h->tag, 8);
  if (BuddyBlock* b = AllocationToBuddyBlock(h)) {
    FreeOwnBlock(b, word);
    return;
  }
  ReclaimLarge(h);
}

void BuddySystemSubAllocator::ReclaimLarge(Allocation* h) {
  // Large blocks never go back to the pool, standard-sized or not.
  FreePages(reinterpret_cast<PoolChunk*>(reinterpret_cast<uint8_t*>(h) - 16));
  --fLargeBlocks;
}
