#pragma once
// The host's block buffers. A buffer goes out and comes back without a lock or a heap call
// once the pool holds as many buffers of that size as are ever out at a time: free buffers
// wait on a lock-free stack per size, and a buffer's state word tells a double release or a
// pointer the pool never gave out from a good release. Memory is taken in slabs when a stack
// runs dry and kept until the process ends.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace vexahost {

class BufferPool {
 public:
  // A buffer of at least `samples` floats, all zero; null when memory runs out.
  float* Take(int32_t samples);
  // False for a buffer not out (released twice, or never given out).
  bool Give(float* buffer);
  int32_t Outstanding() const { return fOutstanding.load(std::memory_order_relaxed); }

 private:
  static constexpr uint32_t kPerSlab = 32;
  static constexpr uint32_t kMaxSlabs = 4096;
  static constexpr int kSizeClasses = 18;  // 2^0 .. 2^17 samples

  struct Slab {
    float* memory;  // kPerSlab buffers of `capacity` floats, one after another
    uint32_t capacity;
    int sizeClass;
    std::atomic<uint8_t> out[kPerSlab];
    std::atomic<uint32_t> next[kPerSlab];  // free-stack links: global index + 1, 0 ends
  };

  bool Grow(int sizeClass);
  void Push(int sizeClass, uint32_t index);
  bool Pop(int sizeClass, uint32_t& index);
  float* Address(uint32_t index) const;

  // Per size class: (tag << 32) | (index + 1), the tag counting pops so a stale head never
  // matches (no ABA).
  std::atomic<uint64_t> fHeads[kSizeClasses] = {};
  std::atomic<Slab*> fSlabs[kMaxSlabs] = {};
  std::atomic<uint32_t> fSlabCount{0};
  std::atomic<int32_t> fOutstanding{0};
  std::mutex fGrowMutex;  // only while a stack is empty: never once the pool is warm
};

}  // namespace vexahost
