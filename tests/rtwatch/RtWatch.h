#pragma once
// The real-time watch: a library the tests load into a host process (LD_PRELOAD) that counts
// what the host's audio thread does while it works on a block: heap allocations and
// releases (malloc and friends, every operator new and delete), locks that can wait (mutexes,
// read-write locks, condition and semaphore waits) and file or console calls (open, read,
// write, stdio output). Only threads named as the host's audio thread count, only between
// the host's block marks (host/AudioThread.h), and each thread's first block apart from the
// rest: a processor may set up what it keeps on its first block.
//
// In the process, VexaRtWatchTake (looked up with dlsym) hands over the counts so far and
// starts again from zero. With VEXA_RTWATCH_REPORT=FILE the library appends one line of
// counts to FILE when the process ends; with VEXA_RTWATCH_TRACE=1 it prints the call stack of
// the first call after a first block to standard error as it happens.
#include <cstdint>

extern "C" {

enum VexaRtWatchKind { kVexaRtAlloc = 0, kVexaRtFree, kVexaRtLock, kVexaRtIo, kVexaRtKinds };

struct VexaRtWatchCounts {
  uint64_t blocks;               // blocks marked on audio threads
  uint64_t first[kVexaRtKinds];  // in each thread's first block
  uint64_t later[kVexaRtKinds];  // in every later block
  char firstLaterCall[32];       // the first call counted in a later block ("" for none)
  void* firstLaterStack[24];     // its call stack
  int32_t firstLaterDepth;
};

typedef void (*VexaRtWatchTakeFn)(VexaRtWatchCounts* out);
}
