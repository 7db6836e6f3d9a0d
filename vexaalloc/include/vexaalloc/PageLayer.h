#pragma once
// The system side of the page chunks: mappings, a bounded cache of released mappings, and a
// record of which pages the library has mapped.
#include <cstdint>

#include "vexaalloc/Config.h"

namespace vexaalloc {

uint64_t PageSize();

// Read-write pages from the system (or from the cache of released ones, or, for a standard
// chunk, a range whose pages went back earlier); null when refused.
void* MapPages(uint64_t bytes);
// A mapping of that many bytes from the cache of released ones (the calling thread's own, then
// the shared part), whose pages are resident already; null when the cache holds none.
void* MapKeptPages(uint64_t bytes);
// Fresh pages from the system, never from the cache; null when refused.
void* MapFreshPages(uint64_t bytes);
// Gives pages straight back to the system, past the cache.
void UnmapFreshPages(void* mapping, uint64_t bytes);
// Keeps the mapping for reuse while the cache is below its bound; unmaps it otherwise. A
// standard chunk's mapping is never unmapped: only its pages go back to the system, and its
// range stays readable (zeros) until a later standard mapping takes it again.
void UnmapPages(void* mapping, uint64_t bytes);

// Released mappings are kept for reuse: up to kLocalPageCacheBytes by the thread that released
// them, then up to kPageCacheBytes shared by all threads. A mapping of more than kMaxCachedPages
// pages is never kept. The shared part is large enough to carry a program through a swing in its
// live memory without unmapping and mapping again (each unmapping stops every thread of the
// process for a TLB shootdown); what stays unused in it above kPageCacheKeepBytes goes back to
// the system bit by bit (DecayPageCache).
inline constexpr uint64_t kLocalPageCacheBytes = uint64_t{2} << 20;
inline constexpr uint64_t kPageCacheBytes = uint64_t{256} << 20;
inline constexpr uint64_t kPageCacheKeepBytes = uint64_t{32} << 20;
inline constexpr unsigned kMaxCachedPages = 256;
// Rounds of DecayPageCache at least this far apart (in ms) count; closer ones do nothing.
inline constexpr unsigned kPageCacheDecayMs = 100;

// Bytes held by the cache right now: the shared tier and the calling thread's own.
uint64_t PageCacheBytes();
// Gives every mapping in the shared tier and in the calling thread's own back to the system.
void FlushPageCache();
// One round of decay: of what the shared tier held above kPageCacheKeepBytes all through the
// time since the last round (its low level), an eighth goes back to the system. The pool thread
// runs it every round; a release to the shared tier runs it too when a round is due, so that a
// process without the pool thread decays as well. force: run even if the last round was less
// than kPageCacheDecayMs ago. Returns the bytes given back.
uint64_t DecayPageCache(bool force = false);
// While held, only forced rounds run, and the pool thread runs none (tests that count what each
// round gives back).
void HoldPageCacheDecay(bool hold);
bool PageCacheDecayHeld();
// In a forked child: pop locks held by threads that do not exist there are cleared.
void ResetPageCacheAfterFork();

// Whether the 4 KiB page that holds addr lies in a mapping of this library that is still mapped.
// Answers in a few loads; a mapping is recorded before it is handed out and forgotten before it
// goes back to the system.
bool InOurMapping(uintptr_t addr);

}  // namespace vexaalloc
