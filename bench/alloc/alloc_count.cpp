// Witness for the allocator comparison: preloaded in front of an allocator, it takes every call
// of the global allocation operators, counts it and passes it on to the next definition in the
// process (the allocator's own operators, or the standard library's over malloc). At exit it
// writes, per operator, the calls it passed on and the file of the library that served them:
//   alloc_count <symbol> <calls> <library path>
// The driver checks that the allocator it credits with a row served the workload's calls.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

enum Op {
  kNew,
  kNewArray,
  kNewNothrow,
  kDelete,
  kDeleteArray,
  kDeleteSized,
  kDeleteArraySized,
  kOpCount
};
constexpr const char* kSymbols[kOpCount] = {
    "_Znwm", "_Znam", "_ZnwmRKSt9nothrow_t", "_ZdlPv", "_ZdaPv", "_ZdlPvm", "_ZdaPvm"};

std::atomic<void*> gNext[kOpCount];
std::atomic<unsigned long long> gCalls[kOpCount];

void* Next(Op op) {
  void* f = gNext[op].load(std::memory_order_acquire);
  if (!f) {
    f = dlsym(RTLD_NEXT, kSymbols[op]);
    if (!f) {
      static const char msg[] = "alloc_count: no next allocation operator\n";
      (void)!write(2, msg, sizeof msg - 1);
      std::abort();
    }
    gNext[op].store(f, std::memory_order_release);
  }
  gCalls[op].fetch_add(1, std::memory_order_relaxed);
  return f;
}

__attribute__((destructor)) void Report() {
  for (int op = 0; op < kOpCount; ++op) {
    void* f = gNext[op].load();
    Dl_info info{};
    const char* path = f && dladdr(f, &info) && info.dli_fname ? info.dli_fname : "-";
    char line[512];
    const int n = std::snprintf(line, sizeof line, "alloc_count %s %llu %s\n", kSymbols[op],
                                gCalls[op].load(), path);
    if (n > 0) (void)!write(2, line, static_cast<size_t>(n) < sizeof line ? n : sizeof line - 1);
  }
}

}  // namespace

void* operator new(std::size_t n) {
  return reinterpret_cast<void* (*)(std::size_t)>(Next(kNew))(n);
}
void* operator new[](std::size_t n) {
  return reinterpret_cast<void* (*)(std::size_t)>(Next(kNewArray))(n);
}
void* operator new(std::size_t n, const std::nothrow_t& t) noexcept {
  return reinterpret_cast<void* (*)(std::size_t, const std::nothrow_t&)>(Next(kNewNothrow))(n, t);
}
void operator delete(void* p) noexcept { reinterpret_cast<void (*)(void*)>(Next(kDelete))(p); }
void operator delete[](void* p) noexcept {
  reinterpret_cast<void (*)(void*)>(Next(kDeleteArray))(p);
}
void operator delete(void* p, std::size_t n) noexcept {
  reinterpret_cast<void (*)(void*, std::size_t)>(Next(kDeleteSized))(p, n);
}
void operator delete[](void* p, std::size_t n) noexcept {
  reinterpret_cast<void (*)(void*, std::size_t)>(Next(kDeleteArraySized))(p, n);
}
