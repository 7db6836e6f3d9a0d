#pragma once
// The system side of the page chunks: mappings, a bounded cache of released mappings, and a
// record of which pages the library has mapped.
#include <cstdint>

#include "vexaalloc/Config.h"

namespace vexaalloc {

uint64_t PageSize();

// Read-write pages from the system (or from the cache of released ones); null when refused.
void* MapPages(uint64_t bytes);
// Fresh pages from the system, never from the cache; null when refused.
void* MapFreshPages(uint64_t bytes);
// Gives pages straight back to the system, past the cache.
void UnmapFreshPages(void* mapping, uint64_t bytes);
// Keeps the mapping for reuse while the cache is below its bound; unmaps it otherwise.
void UnmapPages(void* mapping, uint64_t bytes);

// Released mappings are kept for reuse: up to kLocalPageCacheBytes by the thread that released
// them, then up to kPageCacheBytes shared by all threads. A mapping of more than kMaxCachedPages
// pages is never kept.
inline constexpr uint64_t kLocalPageCacheBytes = uint64_t{2} << 20;
inline constexpr uint64_t kPageCacheBytes = uint64_t{32} << 20;
inline constexpr unsigned kMaxCachedPages = 256;

// Bytes held by the cache right now: the shared tier and the calling thread's own.
uint64_t PageCacheBytes();
// Gives every mapping in the shared tier and in the calling thread's own back to the system.
void FlushPageCache();
// In a forked child: pop locks held by threads that do not exist there are cleared.
void ResetPageCacheAfterFork();

// Whether the 4 KiB page that holds addr lies in a mapping of this library that is still mapped.
// Answers in a few loads; a mapping is recorded before it is handed out and forgotten before it
// goes back to the system.
bool InOurMapping(uintptr_t addr);

}  // namespace vexaalloc
