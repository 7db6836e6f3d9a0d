#include "vexaalloc/Stacks.h"

#include <sched.h>

namespace vexaalloc {

void SharedStack::LockPop() {
  // The holder keeps the lock for a few instructions: spin, backing off, and give the processor
  // away only when the holder seems not to run at all.
  unsigned spins = 0;
  while (fPopLock.exchange(true, std::memory_order_acquire)) {
    unsigned wait = 1;
    while (fPopLock.load(std::memory_order_relaxed)) {
      if (spins < 4096) {
        for (unsigned i = 0; i < wait; ++i) __builtin_ia32_pause();
        spins += wait;
        if (wait < 64) wait *= 2;
      } else {
        sched_yield();
      }
    }
  }
}

// ---- TaggedStack ----
// The 16-byte exchange is compiled inline (cmpxchg16b: this file is built with -mcx16), never
// through libatomic's locks.

namespace {
using Pair = unsigned __int128;

Pair Pack(void* top, uint64_t tag) {
  return static_cast<Pair>(tag) << 64 | reinterpret_cast<uintptr_t>(top);
}

bool Exchange(void* head, void* top, uint64_t tag, void* newTop, uint64_t newTag) {
  return __sync_bool_compare_and_swap(static_cast<Pair*>(head), Pack(top, tag),
                                      Pack(newTop, newTag));
}
}  // namespace

// The two halves are read one after the other; an exchange on a torn pair fails.
void TaggedStack::ReadHead(void** top, uint64_t* tag) const {
  *tag = __atomic_load_n(&fTag, __ATOMIC_ACQUIRE);
  *top = __atomic_load_n(&fTop, __ATOMIC_ACQUIRE);
}

void TaggedStack::PushChain(void* first, void* end, uint32_t n) {
  for (;;) {
    void* top;
    uint64_t tag;
    ReadHead(&top, &tag);
    StoreLink(end, top);
    if (Exchange(this, top, tag, first, tag + n)) return;
  }
}

// Between reading the pop count and the exchange no pop has happened if the count is unchanged,
// and then no push either (a push leaves a different entry on top, and only a pop brings the old
// one back): the link read in between is the link of an entry that was on the stack.
void* TaggedStack::Pop() {
  for (;;) {
    void* top;
    uint64_t tag;
    ReadHead(&top, &tag);
    if (!top) return nullptr;
    if (Exchange(this, top, tag, LoadLink(top), tag + kOnePop - 1)) return top;
  }
}

void* TaggedStack::PopBatch(unsigned max, unsigned* taken) {
  for (;;) {
    void* top;
    uint64_t tag;
    ReadHead(&top, &tag);
    if (!top) {
      *taken = 0;
      return nullptr;
    }
    // Links read from entries that have left the stack meanwhile are of no use but harmless
    // (null or another entry's address); the exchange then fails.
    void* end = top;
    unsigned n = 1;
    for (void* next = LoadLink(end); n < max && next; next = LoadLink(end)) {
      end = next;
      ++n;
    }
    if (Exchange(this, top, tag, LoadLink(end), tag + kOnePop - n)) {
      StoreLink(end, nullptr);
      *taken = n;
      return top;
    }
  }
}

}  // namespace vexaalloc
