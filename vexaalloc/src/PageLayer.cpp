#include "vexaalloc/PageLayer.h"

#include <pthread.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include "vexaalloc/GlobalPool.h"
#include "vexaalloc/Stacks.h"

namespace vexaalloc {

namespace {

// ---- which pages are ours ----
// One bit per 4 KiB page below 2^47 (where the system places mappings), in leaves of 4 GiB that
// are mapped on first use and never given back.
constexpr unsigned kPageShift = 12;
constexpr unsigned kLeafShift = 32;
constexpr uint64_t kAddressLimit = uint64_t{1} << 47;
constexpr uint64_t kLeafWords = (uint64_t{1} << (kLeafShift - kPageShift)) / 64;
using Word = std::atomic<uint64_t>;
std::atomic<Word*> gLeaves[kAddressLimit >> kLeafShift];

Word* Leaf(uint64_t addr, bool make) {
  std::atomic<Word*>& slot = gLeaves[addr >> kLeafShift];
  Word* leaf = slot.load(std::memory_order_acquire);
  if (leaf || !make) return leaf;
  void* m = mmap(nullptr, kLeafWords * 8, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  auto* fresh = static_cast<Word*>(m);
  if (slot.compare_exchange_strong(leaf, fresh, std::memory_order_acq_rel)) return fresh;
  munmap(m, kLeafWords * 8);
  return leaf;
}

// Sets or clears the bits of the pages of [start, start + bytes). A mapping that cannot be
// recorded (no memory for a leaf, or above the limit) just stays unknown: checks on it take the
// slow way.
void Record(uint64_t start, uint64_t bytes, bool ours) {
  if (start + bytes > kAddressLimit || start + bytes < start) return;
  for (uint64_t page = start >> kPageShift, end = (start + bytes) >> kPageShift; page < end;) {
    Word* leaf = Leaf(page << kPageShift, ours);
    const uint64_t inLeaf = page & ((uint64_t{1} << (kLeafShift - kPageShift)) - 1);
    const uint64_t word = inLeaf / 64;
    const unsigned bit = static_cast<unsigned>(inLeaf % 64);
    const uint64_t count = end - page < 64 - bit ? end - page : 64 - bit;
    const uint64_t mask = (count == 64 ? ~uint64_t{0} : ((uint64_t{1} << count) - 1)) << bit;
    if (leaf) {
      if (ours)
        leaf[word].fetch_or(mask, std::memory_order_release);
      else
        leaf[word].fetch_and(~mask, std::memory_order_release);
    }
    page += count;
  }
}

// ---- released mappings kept for reuse ----
// Two tiers: each thread keeps what it released itself in a small cache of its own, touched by
// no other thread; what does not fit there goes to a process-wide cache (one stack per size in
// pages), and what does not fit there either goes back to the system. Mappings are linked
// through their first 8 bytes.

struct alignas(64) SharedSize {
  SharedStack stack;
};
SharedSize gCache[kMaxCachedPages + 1];
alignas(64) std::atomic<uint64_t> gCachedBytes{0};
// The least gCachedBytes since the last decay round (lowered by takes, reset by each round).
std::atomic<uint64_t> gCachedLow{0};
// When the last decay round ran (coarse monotonic ms), and whether one is running.
std::atomic<uint64_t> gLastDecayMs{0};
std::atomic<bool> gDecaying{false};
std::atomic<bool> gDecayHeld{false};

struct LocalPages {
  void* heads[kMaxCachedPages + 1];
  uint64_t bytes;
};
__thread LocalPages* tLocal __attribute__((tls_model("initial-exec"))) = nullptr;
__thread bool tLocalEnded __attribute__((tls_model("initial-exec"))) = false;
pthread_key_t gLocalKey;
pthread_once_t gLocalKeyOnce = PTHREAD_ONCE_INIT;
bool gLocalKeyMade = false;

std::atomic<uint64_t> gPageSize{0};

void* SystemMap(uint64_t bytes) {
  void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  Record(reinterpret_cast<uint64_t>(m), bytes, true);
  return m;
}

void SystemUnmap(void* m, uint64_t bytes) {
  Record(reinterpret_cast<uint64_t>(m), bytes, false);
  munmap(m, bytes);
}

// ---- standard ranges ----
// A standard chunk's range is never given back to the system while the process runs: a pool
// pop may still read the link of a chunk that another thread has taken meanwhile, whatever
// became of it. Its pages are given back instead (a read then finds zeros) and the range waits
// for the next standard mapping, before a fresh one. Waiting ranges are kept in small nodes
// (in pages that are never unmapped either), so that no page of theirs becomes resident again.

struct RangeNode {
  void* link;
  void* range;
};
static_assert(sizeof(RangeNode) == 16);
TaggedStack gRanges;
TaggedStack gFreeNodes;
std::atomic<int64_t> gWaitingRanges{0};

bool IsStandard(uint64_t bytes) { return bytes == MappingSize(kPoolChunkSize); }

RangeNode* NewNode() {
  if (void* n = gFreeNodes.Pop()) return static_cast<RangeNode*>(n);
  const uint64_t page = PageSize();
  void* m = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  auto* nodes = static_cast<RangeNode*>(m);
  const uint64_t count = page / sizeof(RangeNode);
  for (uint64_t i = 1; i + 1 < count; ++i) StoreLink(&nodes[i], &nodes[i + 1]);
  gFreeNodes.PushChain(&nodes[1], &nodes[count - 1], static_cast<uint32_t>(count - 1));
  return nodes;
}

// The standard range goes back without its pages, to wait for reuse.
void Retire(void* m, uint64_t bytes) {
  Record(reinterpret_cast<uint64_t>(m), bytes, false);
  madvise(m, bytes, MADV_DONTNEED);
  // Without a node the range stays as it is: mapped, not resident, not reused.
  RangeNode* node = NewNode();
  if (!node) return;
  node->range = m;
  gRanges.Push(node);
  gWaitingRanges.fetch_add(1, std::memory_order_relaxed);
}

void* ReuseRange(uint64_t bytes) {
  if (gWaitingRanges.load(std::memory_order_relaxed) <= 0) return nullptr;
  auto* node = static_cast<RangeNode*>(gRanges.Pop());
  if (!node) return nullptr;
  gWaitingRanges.fetch_sub(1, std::memory_order_relaxed);
  void* m = node->range;
  gFreeNodes.Push(node);
  Record(reinterpret_cast<uint64_t>(m), bytes, true);
  return m;
}

// Back to the system: a standard range keeps its addresses, any other mapping goes entirely.
void GiveBack(void* m, uint64_t bytes) {
  if (IsStandard(bytes))
    Retire(m, bytes);
  else
    SystemUnmap(m, bytes);
}

uint64_t CoarseMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000 + static_cast<uint64_t>(t.tv_nsec) / 1000000;
}

void KeepShared(void* m, uint64_t bytes, uint64_t pages) {
  const uint64_t held = gCachedBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  if (held <= kPageCacheBytes) {
    gCache[pages].stack.Push(m);
    if (held > kPageCacheKeepBytes) DecayPageCache();
    return;
  }
  gCachedBytes.fetch_sub(bytes, std::memory_order_relaxed);
  GiveBack(m, bytes);
}

// A mapping of that many pages from the shared tier, or null.
void* TakeShared(uint64_t pages, uint64_t bytes) {
  void* m = gCache[pages].stack.Pop();
  if (!m) return nullptr;
  const uint64_t held = gCachedBytes.fetch_sub(bytes, std::memory_order_relaxed) - bytes;
  // A racy minimum: a low level seen a little too high only makes a round give back less.
  if (held < gCachedLow.load(std::memory_order_relaxed))
    gCachedLow.store(held, std::memory_order_relaxed);
  return m;
}

// Thread end: what the thread kept goes to the shared tier.
void EndLocal(void* p) {
  auto* local = static_cast<LocalPages*>(p);
  tLocal = nullptr;
  tLocalEnded = true;
  if (!local) return;
  const uint64_t page = PageSize();
  for (uint64_t pages = 1; pages <= kMaxCachedPages; ++pages)
    while (void* m = local->heads[pages]) {
      local->heads[pages] = LoadLink(m);
      KeepShared(m, pages * page, pages);
    }
  munmap(local, sizeof(LocalPages));
}

LocalPages* Local() {
  if (LocalPages* l = tLocal) return l;
  if (tLocalEnded) return nullptr;
  pthread_once(&gLocalKeyOnce,
               [] { gLocalKeyMade = pthread_key_create(&gLocalKey, &EndLocal) == 0; });
  if (!gLocalKeyMade) return nullptr;
  void* m =
      mmap(nullptr, sizeof(LocalPages), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  auto* local = static_cast<LocalPages*>(m);
  if (pthread_setspecific(gLocalKey, local) != 0) {
    munmap(m, sizeof(LocalPages));
    return nullptr;
  }
  tLocal = local;
  return local;
}

}  // namespace

uint64_t PageSize() {
  uint64_t size = gPageSize.load(std::memory_order_relaxed);
  if (__builtin_expect(size == 0, 0)) {
    const long p = sysconf(_SC_PAGESIZE);
    size = p > 0 ? static_cast<uint64_t>(p) : uint64_t{4096};
    gPageSize.store(size, std::memory_order_relaxed);
  }
  return size;
}

void* MapFreshPages(uint64_t bytes) { return SystemMap(bytes); }

void UnmapFreshPages(void* m, uint64_t bytes) { SystemUnmap(m, bytes); }

// A mapping of that many bytes that the calling thread released and kept for itself, or null.
static void* TakeOwnCachedPages(uint64_t bytes) {
  const uint64_t pages = bytes / PageSize();
  LocalPages* local = tLocal;
  if (pages > kMaxCachedPages || !local) return nullptr;
  void* m = local->heads[pages];
  if (m) {
    local->heads[pages] = LoadLink(m);
    local->bytes -= bytes;
  }
  return m;
}

void* MapKeptPages(uint64_t bytes) {
  const uint64_t pages = bytes / PageSize();
  if (pages > kMaxCachedPages) return nullptr;
  if (void* m = TakeOwnCachedPages(bytes)) return m;
  if (gCachedBytes.load(std::memory_order_relaxed) == 0) return nullptr;
  return TakeShared(pages, bytes);
}

void* MapPages(uint64_t bytes) {
  if (void* m = MapKeptPages(bytes)) return m;
  if (bytes / PageSize() <= kMaxCachedPages && IsStandard(bytes)) {
    if (void* m = ReuseRange(bytes)) return m;
  }
  return SystemMap(bytes);
}

void UnmapPages(void* m, uint64_t bytes) {
  const uint64_t pages = bytes / PageSize();
  if (pages > kMaxCachedPages) {
    SystemUnmap(m, bytes);
    return;
  }
  // Standard chunks too: a thread that frees large blocks of the standard size takes their
  // mappings again for its next ones without meeting other threads.
  if (LocalPages* local = Local()) {
    if (local->bytes + bytes <= kLocalPageCacheBytes) {
      StoreLink(m, local->heads[pages]);
      local->heads[pages] = m;
      local->bytes += bytes;
      return;
    }
  }
  KeepShared(m, bytes, pages);
}

uint64_t PageCacheBytes() {
  const LocalPages* local = tLocal;
  return gCachedBytes.load(std::memory_order_relaxed) + (local ? local->bytes : 0);
}

void FlushPageCache() {
  const uint64_t page = PageSize();
  for (uint64_t pages = 1; pages <= kMaxCachedPages; ++pages) {
    if (LocalPages* local = tLocal) {
      while (void* m = local->heads[pages]) {
        local->heads[pages] = LoadLink(m);
        local->bytes -= pages * page;
        GiveBack(m, pages * page);
      }
    }
    while (void* m = gCache[pages].stack.Pop()) {
      gCachedBytes.fetch_sub(pages * page, std::memory_order_relaxed);
      GiveBack(m, pages * page);
    }
  }
  gCachedLow.store(gCachedBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

uint64_t DecayPageCache(bool force) {
  const uint64_t now = CoarseMs();
  if (!force && (gDecayHeld.load(std::memory_order_relaxed) ||
                 now - gLastDecayMs.load(std::memory_order_relaxed) < kPageCacheDecayMs))
    return 0;
  if (gDecaying.exchange(true, std::memory_order_acquire)) return 0;
  gLastDecayMs.store(now, std::memory_order_relaxed);
  const uint64_t low =
      gCachedLow.exchange(gCachedBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
  const uint64_t page = PageSize();
  const uint64_t target = low > kPageCacheKeepBytes ? (low - kPageCacheKeepBytes + 7) / 8 : 0;
  uint64_t given = 0;
  // Largest mappings first (fewest system calls for the bytes), none that would take the tier
  // below its keep level.
  for (uint64_t pages = kMaxCachedPages; pages >= 1 && given < target; --pages) {
    while (given < target &&
           gCachedBytes.load(std::memory_order_relaxed) >= kPageCacheKeepBytes + pages * page) {
      void* m = gCache[pages].stack.Pop();
      if (!m) break;
      gCachedBytes.fetch_sub(pages * page, std::memory_order_relaxed);
      GiveBack(m, pages * page);
      given += pages * page;
    }
  }
  // What was given back is no longer there to count as unused in the next round.
  const uint64_t held = gCachedBytes.load(std::memory_order_relaxed);
  if (held < gCachedLow.load(std::memory_order_relaxed))
    gCachedLow.store(held, std::memory_order_relaxed);
  gDecaying.store(false, std::memory_order_release);
  return given;
}

void HoldPageCacheDecay(bool hold) { gDecayHeld.store(hold, std::memory_order_relaxed); }

bool PageCacheDecayHeld() { return gDecayHeld.load(std::memory_order_relaxed); }

void ResetPageCacheAfterFork() {
  gDecaying.store(false, std::memory_order_relaxed);
  for (SharedSize& s : gCache) s.stack.ResetAfterFork();
}

bool InOurMapping(uintptr_t addr) {
  if (addr >= kAddressLimit) return false;
  const Word* leaf = gLeaves[addr >> kLeafShift].load(std::memory_order_acquire);
  if (!leaf) return false;
  const uint64_t inLeaf = (addr >> kPageShift) & ((uint64_t{1} << (kLeafShift - kPageShift)) - 1);
  return (leaf[inLeaf / 64].load(std::memory_order_acquire) >> (inLeaf % 64)) & 1;
}

}  // namespace vexaalloc
