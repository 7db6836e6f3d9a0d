// The library's aligned allocation (64-byte blocks over the allocator hooks) and the size of
// the processor's largest cache. Neither is exported.
#pragma once

#include <cstddef>
#include <cstdint>

#include "probes/CpuProbes.h"

namespace vexaperf {

// allocate, allocate zeroed, reallocate, free; initialised to the C runtime's functions.
struct AllocatorHooks {
  void* (*allocate)(size_t bytes);
  void* (*allocateZeroed)(size_t count, size_t size);
  void* (*reallocate)(void* p, size_t bytes);
  void (*free)(void* p);
};
extern AllocatorHooks g_allocatorHooks;

// A block of `byteCount` bytes at a multiple of 64; the 8 bytes below it hold the address the
// allocate hook returned. Null for byteCount <= 0 or when the hook fails.
void* AlignedMalloc(int32_t byteCount);
void AlignedFree(void* p);

// Cache-descriptor bytes of identification leaf 2 for caches of 128 KB and more, largest
// first, ended by {0, 0}.
extern const CacheDescriptor CacheDescriptorTable[56];

// Size in bytes of the largest cache; computed once per process, good or bad.
int32_t GetCacheSize(int32_t* size);

// Forgets the cached answer of GetCacheSize (tests only).
void ResetCacheSizeForTesting();

}  // namespace vexaperf
