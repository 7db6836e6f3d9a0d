#pragma once
// A lock-free two-slot hand-off of a T from one producing thread to one consuming thread. The
// writer fills its slot in place and publishes it on release; the reader switches to the
// published slot when it acquires, and the writer carries on in the slot the reader left. Neither
// side waits, allocates or locks: every state change is one compare-exchange loop on one word.
//
// State word: bit 0 selects the writer's slot (the reader has the other one), bit 1 marks a
// published value the reader has not taken, bits 2 and 3 mark a live writer and reader.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace VEXA_QXR_Lumora {

// Objects that live only on the stack.
class Nonheapable {
 public:
  virtual ~Nonheapable() = default;
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;

 protected:
  Nonheapable() = default;
};

template <class T>
class AtomicData {
 public:
  static constexpr uint32_t kIndex = 0x1;
  static constexpr uint32_t kPublished = 0x2;
  static constexpr uint32_t kWriterActive = 0x4;
  static constexpr uint32_t kReaderActive = 0x8;

  AtomicData() = default;
  AtomicData(const AtomicData&) = delete;
  AtomicData& operator=(const AtomicData&) = delete;

  class Writer : public Nonheapable {
   public:
    explicit Writer(AtomicData& data) : fData(data) {
      const uint32_t state =
          fData.Change([](uint32_t old) { return (old & ~kPublished) | kWriterActive; });
      fSlot = &fData.fSlots[state & kIndex];
    }
    ~Writer() override {
      fData.Change([](uint32_t old) { return (old & ~kWriterActive) | kPublished; });
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    T& slot() { return *fSlot; }

   private:
    AtomicData& fData;
    T* fSlot;
  };

  class Reader : public Nonheapable {
   public:
    // Taking a publication clears its mark at once, so a value published while this reader
    // holds its slot is marked again and reaches the next reader.
    explicit Reader(AtomicData& data) : fData(data) {
      const uint32_t before = fData.fState.load() & kIndex;
      const uint32_t state = fData.Change([](uint32_t old) {
        uint32_t next = old | kReaderActive;
        if ((old & kPublished) != 0) next = (next ^ kIndex) & ~kPublished;
        return next;
      });
      fFresh = (state & kIndex) != before;
      fSlot = &fData.fSlots[1 - (state & kIndex)];
    }
    ~Reader() override {
      fData.Change([](uint32_t old) { return old & ~kReaderActive; });
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    T& slot() { return *fSlot; }
    bool fresh() const { return fFresh; }

   private:
    AtomicData& fData;
    T* fSlot;
    bool fFresh;
  };

  uint32_t State() const { return fState.load(); }

  // Before either side starts: `f` on both slots (to make room a writer may need, say).
  template <class F>
  void ForBothSlots(F f) {
    f(fSlots[0]);
    f(fSlots[1]);
  }

 private:
  // Applies `next` to the state word until the exchange succeeds; answers the new word.
  template <class F>
  uint32_t Change(F next) {
    uint32_t old = fState.load();
    uint32_t desired = next(old);
    while (!fState.compare_exchange_weak(old, desired)) desired = next(old);
    return desired;
  }

  T fSlots[2] = {};
  std::atomic<uint32_t> fState{0};
};

}  // namespace VEXA_QXR_Lumora
