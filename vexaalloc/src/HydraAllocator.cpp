#include "vexaalloc/HydraAllocator.h"
#include "vexaalloc/PageLayer.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace vexaalloc {
// The end step is a pthread key destructor, which runs after the C++ thread_local destructors
// of the thread.
__thread ThreadSlot tThreadSlot = {BuddySystemSubAllocator::Placeholder(), false};
}  // namespace vexaalloc

namespace {

pthread_key_t gThreadEndKey;
bool gThreadEndKeyMade = false;

void ChildAfterFork() {
  HydraAllocator::GlobalPool().ResetAfterFork();
  vexaalloc::ResetPageCacheAfterFork();
}

}  // namespace

alignas(HydraAllocator) unsigned char HydraAllocator::sStorage[sizeof(HydraAllocator)];
std::atomic<uint64_t> HydraAllocator::sFreeSlowBits{15};

HydraAllocator& HydraAllocator::Instance() {
  // Built on first use, from whatever thread, before or after the library's static
  // initialisers; never destroyed.
  static HydraAllocator* const instance = new (sStorage) HydraAllocator();
  return *instance;
}

HydraGlobalPool& HydraAllocator::GlobalPool() { return Instance().fPool; }

HydraAllocator::HydraAllocator() {
  fPool.Thread().AttachAllocator(this);
  gThreadEndKeyMade =
      pthread_key_create(&gThreadEndKey, &HydraAllocator::SubAllocatorDestructor) == 0;
  pthread_atfork(nullptr, nullptr, &ChildAfterFork);
}

HydraAllocator::~HydraAllocator() = default;

void HydraAllocator::Initialize() { fPool.StartThread(); }

// ---- per thread ----

BuddySystemSubAllocator* HydraAllocator::GetSubAllocator() {
  BuddySystemSubAllocator* s = vexaalloc::tThreadSlot.sub;
  if (!s->IsPlaceholder()) return s;
  return MakeThreadSubAllocator();
}

BuddySystemSubAllocator* HydraAllocator::MakeThreadSubAllocator() {
  Instance();  // the thread-end key exists from here on
  if (vexaalloc::tThreadSlot.ended || !gThreadEndKeyMade) return nullptr;
  auto* sub = new (std::nothrow) BuddySystemSubAllocator();
  if (!sub) return nullptr;
  if (pthread_setspecific(gThreadEndKey, sub) != 0) {
    delete sub;
    return nullptr;
  }
  vexaalloc::tThreadSlot.sub = sub;
  return sub;
}

void HydraAllocator::SubAllocatorDestructor(void* p) {
  vexaalloc::tThreadSlot.sub = BuddySystemSubAllocator::Placeholder();
  vexaalloc::tThreadSlot.ended = true;
  if (p) Instance().Retire(static_cast<BuddySystemSubAllocator*>(p));
}

void HydraAllocator::Retire(BuddySystemSubAllocator* sub) {
  sub->ConsumeStack();
  if (sub->AllowDestruction()) {
    delete sub;
    return;
  }
  fOrphans.Push(sub);
  // Orphans are only ever reaped by the pool thread, so the first one starts it.
  try {
    fPool.StartThread();
  } catch (...) {
    // No thread could be made now; the next orphan tries again.
  }
}

BuddySystemSubAllocator* HydraAllocator::GetSubAllocatorOrphan() {
  return static_cast<BuddySystemSubAllocator*>(fOrphans.Pop());
}

// ---- the three operations ----

void* HydraAllocator::Allocate(uint64_t n) {
  BuddySystemSubAllocator* sub = vexaalloc::tThreadSlot.sub;
  if (!sub->IsPlaceholder()) return sub->AllocateInline(n);
  return AllocateSlow(n);
}

void HydraAllocator::Deallocate(void* p) noexcept {
  if (!p || fQuitting.load(std::memory_order_relaxed)) return;
  BuddySystemSubAllocator* sub = vexaalloc::tThreadSlot.sub;
  if (!sub->IsPlaceholder())
    sub->DeallocateInline(p);
  else
    DeallocateSlow(p);
}

void HydraAllocator::DeallocateLong(void* p) noexcept { Instance().Deallocate(p); }

void* HydraAllocator::AllocateSlow(uint64_t n) {
  if (BuddySystemSubAllocator* sub = GetSubAllocator()) return sub->Allocate(n);
  return AllocateWithoutOwner(n);
}

void HydraAllocator::DeallocateSlow(void* p) {
  if (BuddySystemSubAllocator* sub = GetSubAllocator())
    sub->Deallocate(p);
  else
    DeallocateWithoutOwner(p);
}

void* HydraAllocator::Reallocate(void* p, uint64_t n) {
  if (!p) return Allocate(n);
  if (n == 0) {
    Deallocate(p);
    return nullptr;
  }
  if (BuddySystemSubAllocator* sub = GetSubAllocator()) return sub->Reallocate(p, n);
  return ReallocateWithoutOwner(p, n);
}

// A thread whose end step has run (other threads' key destructors, late thread_local
// destructors) still allocates and frees: frees go to the owner's remote stack, and each
// allocation comes from a sub-allocator of its own that is retired at once.

void* HydraAllocator::AllocateWithoutOwner(uint64_t n) {
  auto* sub = new (std::nothrow) BuddySystemSubAllocator();
  if (!sub) return nullptr;
  void* p = sub->Allocate(n);
  Retire(sub);
  return p;
}

void HydraAllocator::DeallocateWithoutOwner(void* p) {
  if (!BuddySystemSubAllocator::Recognise(p)) {
    std::free(p);
    return;
  }
  BuddySystemSubAllocator::FreeRemote(BuddySystemSubAllocator::Allocation::FromPointer(p));
}

void* HydraAllocator::ReallocateWithoutOwner(void* p, uint64_t n) {
  if (!BuddySystemSubAllocator::Recognise(p)) return std::realloc(p, n);
  const uint64_t size = BuddySystemSubAllocator::UsableSize(p);
  if (n <= size) return p;
  void* q = AllocateWithoutOwner(n);
  if (!q) return nullptr;
  std::memcpy(q, p, size);
  DeallocateWithoutOwner(p);
  return q;
}

// ---- settings ----

void HydraAllocator::SetApplicationQuitting() {
  fQuitting.store(true, std::memory_order_relaxed);
  sFreeSlowBits.store(~uint64_t{0}, std::memory_order_relaxed);
}

void HydraAllocator::SetIgnoreUnknownDeallocations(bool on) {
  fIgnoreUnknown.fetch_add(on ? 1 : -1, std::memory_order_relaxed);
}

bool HydraAllocator::GetIgnoreUnknownDeallocations() const {
  return fIgnoreUnknown.load(std::memory_order_relaxed) > 0;
}

// ---- debugging counters ----

namespace {
const BuddyHeap* CurrentHeap() {
  BuddySystemSubAllocator* sub = HydraAllocator::GetSubAllocator();
  return sub ? &sub->Heap() : nullptr;
}
}  // namespace

uint64_t HydraDebugging::BlocksInOperatorNewPools() { return 0; }
uint64_t HydraDebugging::LogicalBytesInOperatorNewPools() { return 0; }

uint64_t HydraDebugging::BytesInUseInOperatorNewPools() {
  const BuddyHeap* h = CurrentHeap();
  return h ? h->BytesInUse() : 0;
}

uint64_t HydraDebugging::FreeBytesInOperatorNewPools() {
  const BuddyHeap* h = CurrentHeap();
  // Reserved counts the roots' logical sizes and in use the blocks' physical ones: a root that
  // is all in use counts 16 bytes more in use than reserved, and has nothing free.
  if (!h || h->BytesInUse() >= h->BytesReserved()) return 0;
  return h->BytesReserved() - h->BytesInUse();
}

uint64_t HydraDebugging::TotalBytesInOperatorNewPools() {
  const BuddyHeap* h = CurrentHeap();
  return h ? h->BytesReserved() : 0;
}

void AllocationUnitTest() {}
