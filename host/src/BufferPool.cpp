#include "BufferPool.h"

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace vexahost {
namespace {

int SizeClass(int32_t samples) {
  int c = 0;
  while (c < 17 && (int64_t(1) << c) < samples) ++c;
  return (int64_t(1) << c) >= samples ? c : -1;
}

}  // namespace

float* BufferPool::Address(uint32_t index) const {
  const Slab* slab = fSlabs[index / kPerSlab].load(std::memory_order_acquire);
  return slab->memory + size_t(index % kPerSlab) * slab->capacity;
}

void BufferPool::Push(int sizeClass, uint32_t index) {
  Slab* slab = fSlabs[index / kPerSlab].load(std::memory_order_acquire);
  uint64_t head = fHeads[sizeClass].load(std::memory_order_relaxed);
  for (;;) {
    slab->next[index % kPerSlab].store(uint32_t(head), std::memory_order_relaxed);
    const uint64_t fresh = (head & ~uint64_t(0xFFFFFFFF)) | (index + 1);
    if (fHeads[sizeClass].compare_exchange_weak(head, fresh, std::memory_order_release,
                                                std::memory_order_relaxed))
      return;
  }
}

bool BufferPool::Pop(int sizeClass, uint32_t& index) {
  uint64_t head = fHeads[sizeClass].load(std::memory_order_acquire);
  for (;;) {
    const uint32_t top = uint32_t(head);
    if (top == 0) return false;
    const Slab* slab = fSlabs[(top - 1) / kPerSlab].load(std::memory_order_acquire);
    const uint32_t below = slab->next[(top - 1) % kPerSlab].load(std::memory_order_relaxed);
    const uint64_t fresh = ((head >> 32) + 1) << 32 | below;
    if (fHeads[sizeClass].compare_exchange_weak(head, fresh, std::memory_order_acquire,
                                                std::memory_order_acquire)) {
      index = top - 1;
      return true;
    }
  }
}

bool BufferPool::Grow(int sizeClass) {
  std::lock_guard lock(fGrowMutex);
  if (uint32_t(fHeads[sizeClass].load(std::memory_order_acquire)) != 0) return true;
  const uint32_t n = fSlabCount.load(std::memory_order_relaxed);
  if (n >= kMaxSlabs) return false;
  auto* slab = new (std::nothrow) Slab;
  if (!slab) return false;
  slab->capacity = uint32_t(1) << sizeClass;
  slab->sizeClass = sizeClass;
  slab->memory = static_cast<float*>(std::calloc(size_t(kPerSlab) * slab->capacity, sizeof(float)));
  if (!slab->memory) {
    delete slab;
    return false;
  }
  POOL_POISON(slab->memory, size_t(kPerSlab) * slab->capacity * sizeof(float));
  for (auto& o : slab->out) o.store(0, std::memory_order_relaxed);
  fSlabs[n].store(slab, std::memory_order_release);
  fSlabCount.store(n + 1, std::memory_order_release);
  for (uint32_t i = 0; i < kPerSlab; ++i) Push(sizeClass, n * kPerSlab + i);
  return true;
}

float* BufferPool::Take(int32_t samples) {
  const int c = SizeClass(samples < 1 ? 1 : samples);
  if (c < 0) return nullptr;
  uint32_t index = 0;
  while (!Pop(c, index))
    if (!Grow(c)) return nullptr;
  Slab* slab = fSlabs[index / kPerSlab].load(std::memory_order_acquire);
  slab->out[index % kPerSlab].store(1, std::memory_order_release);
  fOutstanding.fetch_add(1, std::memory_order_relaxed);
  float* buffer = Address(index);
  // Only the samples asked for can be touched: a write past the block is caught in tests.
  POOL_UNPOISON(buffer, size_t(samples < 1 ? 1 : samples) * sizeof(float));
  std::memset(buffer, 0, size_t(samples < 1 ? 1 : samples) * sizeof(float));
  return buffer;
}

bool BufferPool::Give(float* buffer) {
  const uint32_t slabs = fSlabCount.load(std::memory_order_acquire);
  for (uint32_t s = 0; s < slabs; ++s) {
    Slab* slab = fSlabs[s].load(std::memory_order_acquire);
    const size_t span = size_t(kPerSlab) * slab->capacity;
    if (buffer < slab->memory || buffer >= slab->memory + span) continue;
    const size_t offset = size_t(buffer - slab->memory);
    if (offset % slab->capacity != 0) return false;
    const uint32_t i = uint32_t(offset / slab->capacity);
    uint8_t expected = 1;
    if (!slab->out[i].compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) return false;
    POOL_POISON(buffer, size_t(slab->capacity) * sizeof(float));
    fOutstanding.fetch_sub(1, std::memory_order_relaxed);
    Push(slab->sizeClass, s * kPerSlab + i);
    return true;
  }
  return false;
}

}  // namespace vexahost
