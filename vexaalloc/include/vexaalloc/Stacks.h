#pragma once
// Intrusive last-in-first-out stacks of 16-byte-aligned entries linked through their first 8 bytes.
#include <atomic>
#include <cstdint>

#include "vexaalloc/Config.h"

namespace vexaalloc {

inline void*& LinkOf(void* entry) { return *static_cast<void**>(entry); }

// The link of an entry that a TaggedStack pop may still read after another thread took it: such
// links are written and read as relaxed atomics.
inline void* LoadLink(void* entry) {
  return __atomic_load_n(static_cast<void**>(entry), __ATOMIC_RELAXED);
}
inline void StoreLink(void* entry, void* link) {
  __atomic_store_n(static_cast<void**>(entry), link, __ATOMIC_RELAXED);
}

// Any thread pushes; one thread at a time pops (the owner). With a single consumer an entry cannot
// leave the stack and come back between a pop's read of the head and its exchange, so there is no
// ABA, and an entry is never freed while a pop reads its link.
class alignas(16) SingleConsumerStack {
 public:
  void Push(void* entry) {
    void* head = fHead.load(std::memory_order_relaxed);
    do {
      LinkOf(entry) = head;
    } while (!fHead.compare_exchange_weak(head, entry, std::memory_order_release,
                                          std::memory_order_relaxed));
  }
  void* Pop() {
    void* head = fHead.load(std::memory_order_acquire);
    while (head && !fHead.compare_exchange_weak(head, LinkOf(head), std::memory_order_acquire,
                                                std::memory_order_acquire)) {
    }
    return head;
  }
  // Takes the whole chain at once; walk it through LinkOf.
  void* PopAll() {
    if (!fHead.load(std::memory_order_relaxed)) return nullptr;
    return fHead.exchange(nullptr, std::memory_order_acquire);
  }
  bool Empty() const { return fHead.load(std::memory_order_relaxed) == nullptr; }

 private:
  std::atomic<void*> fHead{nullptr};
};

// Any thread pushes and pops. Pushes are lock-free. Pops are serialised by a short spin lock:
// an entry popped by one thread may be unmapped at once, so a second popper must never be
// between reading the head and reading that head's link. With one popper at a time the head it
// read stays on the stack (only poppers remove entries), so its link is readable and the
// exchange cannot succeed on a recycled head.
class alignas(16) SharedStack {
 public:
  void Push(void* entry) { PushChain(entry, entry); }
  void* Pop() {
    if (!fHead.load(std::memory_order_relaxed)) return nullptr;
    LockPop();
    void* head = fHead.load(std::memory_order_acquire);
    while (head && !fHead.compare_exchange_weak(head, LoadLink(head), std::memory_order_acquire,
                                                std::memory_order_acquire)) {
    }
    fPopLock.store(false, std::memory_order_release);
    return head;
  }
  // Pushes a chain of entries (first to end, linked through LinkOf) at once.
  void PushChain(void* first, void* end) {
    void* head = fHead.load(std::memory_order_relaxed);
    do {
      StoreLink(end, head);
    } while (!fHead.compare_exchange_weak(head, first, std::memory_order_release,
                                          std::memory_order_relaxed));
  }
  // After fork the child has one thread; a pop lock held by a thread that no longer exists is
  // cleared.
  void ResetAfterFork() { fPopLock.store(false, std::memory_order_relaxed); }

 private:
  void LockPop();

  std::atomic<void*> fHead{nullptr};
  std::atomic<bool> fPopLock{false};
};

// Any thread pushes and pops, without a lock. A pop may read the link of an entry that another
// thread has just taken off (and is using, or has given back), so the memory of every entry must
// stay readable for as long as the process runs: the page layer never unmaps a standard chunk's
// range. The head carries a count of pops, so an exchange made on a stale head or link fails even
// when the same entry is back on top, and the number of entries, kept exact by the same exchange
// that moves them (no second atomic operation). Links are written with StoreLink.
class alignas(16) TaggedStack {
 public:
  void Push(void* entry) { PushChain(entry, entry, 1); }
  // Pushes a chain of n entries (first to end, linked through their links) at once.
  void PushChain(void* first, void* end, uint32_t n);
  void* Pop();
  // Takes up to max entries (at least 1) from the top at once, as a chain ended by null; *taken
  // says how many.
  void* PopBatch(unsigned max, unsigned* taken);
  bool Empty() const { return __atomic_load_n(&fTop, __ATOMIC_RELAXED) == nullptr; }
  // The entries on the stack (a relaxed read: it may lag a concurrent push or pop).
  uint32_t Size() const {
    return static_cast<uint32_t>(__atomic_load_n(&fTag, __ATOMIC_RELAXED) & kSizeMask);
  }

 private:
  void ReadHead(void** top, uint64_t* tag) const;

  // The tag: pops in the high half, entries in the low half. The pop half wraps after 2^32 pops;
  // a stale exchange would need exactly that many in between, with the same entry on top and the
  // same number of entries.
  static constexpr uint64_t kSizeMask = 0xFFFFFFFFu;
  static constexpr uint64_t kOnePop = uint64_t{1} << 32;

  // Exchanged together as 16 bytes.
  void* fTop = nullptr;
  uint64_t fTag = 0;
};

}  // namespace vexaalloc
