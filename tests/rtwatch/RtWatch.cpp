// The real-time watch (see RtWatch.h). Every function here forwards to the next definition in
// the process (the C library, the C++ runtime or a sanitizer's) and only counts on the way.
#include "RtWatch.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/prctl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#define RT_EXPORT extern "C" __attribute__((visibility("default")))
#define RT_TLS __thread __attribute__((tls_model("initial-exec")))

namespace {

constexpr char kAudioName[] = "vexa-audio";  // host/AudioThread.h

struct Bucket {
  std::atomic<uint64_t> n[kVexaRtKinds];
};
Bucket gFirst, gLater;
std::atomic<uint64_t> gBlocks{0};
std::atomic<bool> gHaveFirstLater{false};
char gFirstLaterCall[32];
void* gFirstLaterStack[24];
int gFirstLaterDepth = 0;
bool gTrace = false;

// 0: not yet known, 1: the host's audio thread, 2: another thread.
RT_TLS int tKind = 0;
RT_TLS bool tInBlock = false;
RT_TLS bool tBusy = false;
RT_TLS uint64_t tBlock = 0;

void Note(VexaRtWatchKind kind, const char* name) {
  if (!tInBlock || tBusy) return;
  tBusy = true;
  (tBlock == 0 ? gFirst : gLater).n[kind].fetch_add(1, std::memory_order_relaxed);
  if (tBlock > 0 && !gHaveFirstLater.exchange(true)) {
    std::strncpy(gFirstLaterCall, name, sizeof gFirstLaterCall - 1);
    gFirstLaterDepth = backtrace(gFirstLaterStack, 24);
    if (gTrace) {
      static const char kHead[] = "rtwatch: on the audio thread after its first block: ";
      ssize_t ignored = write(2, kHead, sizeof kHead - 1);
      ignored = write(2, name, std::strlen(name));
      ignored = write(2, "\n", 1);
      (void)ignored;
      backtrace_symbols_fd(gFirstLaterStack, gFirstLaterDepth, 2);
    }
  }
  tBusy = false;
}

// Blocks handed out while the real allocator is being looked up (dlsym may allocate).
alignas(16) char gArena[1 << 16];
std::atomic<size_t> gArenaUsed{0};
bool gResolving = false;

void* ArenaAlloc(size_t n) {
  const size_t size = (n + 15) & ~size_t(15);
  const size_t at = gArenaUsed.fetch_add(size);
  if (at + size > sizeof gArena) return nullptr;
  return gArena + at;
}
bool InArena(const void* p) {
  return p >= static_cast<const void*>(gArena) &&
         p < static_cast<const void*>(gArena + sizeof gArena);
}

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

#define REAL(name, type)  \
  using name##_fn = type; \
  name##_fn r_##name = nullptr;
#define FOR_EACH_REAL(X)                                                                        \
  X(malloc, void* (*)(size_t))                                                                  \
  X(calloc, void* (*)(size_t, size_t))                                                          \
  X(realloc, void* (*)(void*, size_t))                                                          \
  X(free, void (*)(void*))                                                                      \
  X(posix_memalign, int (*)(void**, size_t, size_t))                                            \
  X(aligned_alloc, void* (*)(size_t, size_t))                                                   \
  X(memalign, void* (*)(size_t, size_t))                                                        \
  X(valloc, void* (*)(size_t))                                                                  \
  X(pthread_mutex_lock, int (*)(pthread_mutex_t*))                                              \
  X(pthread_mutex_timedlock, int (*)(pthread_mutex_t*, const struct timespec*))                 \
  X(pthread_rwlock_rdlock, int (*)(pthread_rwlock_t*))                                          \
  X(pthread_rwlock_wrlock, int (*)(pthread_rwlock_t*))                                          \
  X(pthread_cond_wait, int (*)(pthread_cond_t*, pthread_mutex_t*))                              \
  X(pthread_cond_timedwait, int (*)(pthread_cond_t*, pthread_mutex_t*, const struct timespec*)) \
  X(pthread_spin_lock, int (*)(pthread_spinlock_t*))                                            \
  X(sem_wait, int (*)(sem_t*))                                                                  \
  X(sem_timedwait, int (*)(sem_t*, const struct timespec*))                                     \
  X(write, ssize_t (*)(int, const void*, size_t))                                               \
  X(writev, ssize_t (*)(int, const struct iovec*, int))                                         \
  X(pwrite64, ssize_t (*)(int, const void*, size_t, off64_t))                                   \
  X(read, ssize_t (*)(int, void*, size_t))                                                      \
  X(pread64, ssize_t (*)(int, void*, size_t, off64_t))                                          \
  X(open, int (*)(const char*, int, ...))                                                       \
  X(open64, int (*)(const char*, int, ...))                                                     \
  X(openat, int (*)(int, const char*, int, ...))                                                \
  X(fopen, FILE* (*)(const char*, const char*))                                                 \
  X(fopen64, FILE* (*)(const char*, const char*))                                               \
  X(fwrite, size_t (*)(const void*, size_t, size_t, FILE*))                                     \
  X(fputs, int (*)(const char*, FILE*))                                                         \
  X(puts, int (*)(const char*))                                                                 \
  X(vfprintf, int (*)(FILE*, const char*, va_list))                                             \
  X(__vfprintf_chk, int (*)(FILE*, int, const char*, va_list))

FOR_EACH_REAL(REAL)

using NewFn = void* (*)(size_t);
using NewNothrowFn = void* (*)(size_t, const std::nothrow_t&);
using NewAlignFn = void* (*)(size_t, std::align_val_t);
using NewAlignNothrowFn = void* (*)(size_t, std::align_val_t, const std::nothrow_t&);
using DeleteFn = void (*)(void*);
using DeleteSizedFn = void (*)(void*, size_t);
using DeleteAlignFn = void (*)(void*, std::align_val_t);
using DeleteSizedAlignFn = void (*)(void*, size_t, std::align_val_t);
using DeleteNothrowFn = void (*)(void*, const std::nothrow_t&);
using DeleteAlignNothrowFn = void (*)(void*, std::align_val_t, const std::nothrow_t&);

struct CppOperators {
  NewFn nw, na;
  NewNothrowFn nwNothrow, naNothrow;
  NewAlignFn nwAlign, naAlign;
  NewAlignNothrowFn nwAlignNothrow, naAlignNothrow;
  DeleteFn dl, da;
  DeleteSizedFn dlSized, daSized;
  DeleteAlignFn dlAlign, daAlign;
  DeleteSizedAlignFn dlSizedAlign, daSizedAlign;
  DeleteNothrowFn dlNothrow, daNothrow;
  DeleteAlignNothrowFn dlAlignNothrow, daAlignNothrow;
} gOps;

std::atomic<int> gResolved{0};

void Resolve() {
  if (gResolved.load(std::memory_order_acquire) == 2) return;
  int expected = 0;
  if (!gResolved.compare_exchange_strong(expected, 1)) {
    while (gResolved.load(std::memory_order_acquire) != 2) {
    }
    return;
  }
  gResolving = true;
#define RESOLVE(name, type) r_##name = Next<name##_fn>(#name);
  FOR_EACH_REAL(RESOLVE)
  gOps.nw = Next<NewFn>("_Znwm");
  gOps.na = Next<NewFn>("_Znam");
  gOps.nwNothrow = Next<NewNothrowFn>("_ZnwmRKSt9nothrow_t");
  gOps.naNothrow = Next<NewNothrowFn>("_ZnamRKSt9nothrow_t");
  gOps.nwAlign = Next<NewAlignFn>("_ZnwmSt11align_val_t");
  gOps.naAlign = Next<NewAlignFn>("_ZnamSt11align_val_t");
  gOps.nwAlignNothrow = Next<NewAlignNothrowFn>("_ZnwmSt11align_val_tRKSt9nothrow_t");
  gOps.naAlignNothrow = Next<NewAlignNothrowFn>("_ZnamSt11align_val_tRKSt9nothrow_t");
  gOps.dl = Next<DeleteFn>("_ZdlPv");
  gOps.da = Next<DeleteFn>("_ZdaPv");
  gOps.dlSized = Next<DeleteSizedFn>("_ZdlPvm");
  gOps.daSized = Next<DeleteSizedFn>("_ZdaPvm");
  gOps.dlAlign = Next<DeleteAlignFn>("_ZdlPvSt11align_val_t");
  gOps.daAlign = Next<DeleteAlignFn>("_ZdaPvSt11align_val_t");
  gOps.dlSizedAlign = Next<DeleteSizedAlignFn>("_ZdlPvmSt11align_val_t");
  gOps.daSizedAlign = Next<DeleteSizedAlignFn>("_ZdaPvmSt11align_val_t");
  gOps.dlNothrow = Next<DeleteNothrowFn>("_ZdlPvRKSt9nothrow_t");
  gOps.daNothrow = Next<DeleteNothrowFn>("_ZdaPvRKSt9nothrow_t");
  gOps.dlAlignNothrow = Next<DeleteAlignNothrowFn>("_ZdlPvSt11align_val_tRKSt9nothrow_t");
  gOps.daAlignNothrow = Next<DeleteAlignNothrowFn>("_ZdaPvSt11align_val_tRKSt9nothrow_t");
  gResolving = false;
  gResolved.store(2, std::memory_order_release);
}

void Report() {
  const char* path = getenv("VEXA_RTWATCH_REPORT");
  if (!path || !*path) return;
  Resolve();
  char line[512];
  const int n = std::snprintf(
      line, sizeof line,
      "rtwatch pid %d: %llu blocks; first block: alloc %llu free %llu lock %llu io %llu; later "
      "blocks: alloc %llu free %llu lock %llu io %llu; first later call: %s\n",
      int(getpid()), (unsigned long long)gBlocks.load(),
      (unsigned long long)gFirst.n[kVexaRtAlloc].load(),
      (unsigned long long)gFirst.n[kVexaRtFree].load(),
      (unsigned long long)gFirst.n[kVexaRtLock].load(),
      (unsigned long long)gFirst.n[kVexaRtIo].load(),
      (unsigned long long)gLater.n[kVexaRtAlloc].load(),
      (unsigned long long)gLater.n[kVexaRtFree].load(),
      (unsigned long long)gLater.n[kVexaRtLock].load(),
      (unsigned long long)gLater.n[kVexaRtIo].load(),
      gHaveFirstLater.load() ? gFirstLaterCall : "none");
  const int fd = r_open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ssize_t ignored = r_write(fd, line, size_t(n > 0 ? n : 0));
  (void)ignored;
  close(fd);
}

__attribute__((constructor(101))) void Start() {
  Resolve();
  const char* trace = getenv("VEXA_RTWATCH_TRACE");
  gTrace = trace && *trace && *trace != '0';
  // The first backtrace loads the unwinder: done here, never on the audio thread.
  void* frames[4];
  backtrace(frames, 4);
}

__attribute__((destructor(101))) void Stop() { Report(); }

}  // namespace

RT_EXPORT void VexaRtWatchBlockBegin(void) {
  if (tKind == 0) {
    char name[16] = {};
    prctl(PR_GET_NAME, name, 0, 0, 0);
    tKind = std::strcmp(name, kAudioName) == 0 ? 1 : 2;
  }
  if (tKind != 1) return;
  tInBlock = true;
}

RT_EXPORT void VexaRtWatchBlockEnd(void) {
  if (!tInBlock) return;
  tInBlock = false;
  ++tBlock;
  gBlocks.fetch_add(1, std::memory_order_relaxed);
}

RT_EXPORT void VexaRtWatchTake(VexaRtWatchCounts* out) {
  VexaRtWatchCounts c{};
  c.blocks = gBlocks.exchange(0);
  for (int k = 0; k < kVexaRtKinds; ++k) {
    c.first[k] = gFirst.n[k].exchange(0);
    c.later[k] = gLater.n[k].exchange(0);
  }
  if (gHaveFirstLater.load(std::memory_order_acquire)) {
    std::memcpy(c.firstLaterCall, gFirstLaterCall, sizeof c.firstLaterCall);
    std::memcpy(c.firstLaterStack, gFirstLaterStack, sizeof c.firstLaterStack);
    c.firstLaterDepth = gFirstLaterDepth;
    std::memset(gFirstLaterCall, 0, sizeof gFirstLaterCall);
    gHaveFirstLater.store(false, std::memory_order_release);
  }
  if (out) *out = c;
}

// ---- the C library's allocator ----

RT_EXPORT void* malloc(size_t n) {
  if (!r_malloc) {
    if (gResolving) return ArenaAlloc(n);
    Resolve();
  }
  Note(kVexaRtAlloc, "malloc");
  return r_malloc(n);
}

RT_EXPORT void* calloc(size_t n, size_t size) {
  if (!r_calloc) {
    if (gResolving) return ArenaAlloc(n * size);  // the arena starts zeroed
    Resolve();
  }
  Note(kVexaRtAlloc, "calloc");
  return r_calloc(n, size);
}

RT_EXPORT void* realloc(void* p, size_t n) {
  Resolve();
  Note(kVexaRtAlloc, "realloc");
  if (InArena(p)) {
    void* fresh = r_malloc(n);
    if (fresh) {
      const size_t left = size_t(gArena + sizeof gArena - static_cast<char*>(p));
      std::memcpy(fresh, p, n < left ? n : left);
    }
    return fresh;
  }
  return r_realloc(p, n);
}

RT_EXPORT void free(void* p) {
  if (!p || InArena(p)) return;
  Resolve();
  Note(kVexaRtFree, "free");
  r_free(p);
}

RT_EXPORT int posix_memalign(void** out, size_t align, size_t n) {
  Resolve();
  Note(kVexaRtAlloc, "posix_memalign");
  return r_posix_memalign(out, align, n);
}

RT_EXPORT void* aligned_alloc(size_t align, size_t n) {
  Resolve();
  Note(kVexaRtAlloc, "aligned_alloc");
  return r_aligned_alloc(align, n);
}

RT_EXPORT void* memalign(size_t align, size_t n) {
  Resolve();
  Note(kVexaRtAlloc, "memalign");
  return r_memalign(align, n);
}

RT_EXPORT void* valloc(size_t n) {
  Resolve();
  Note(kVexaRtAlloc, "valloc");
  return r_valloc(n);
}

// ---- the C++ runtime's operators ----

void* operator new(size_t n) {
  Resolve();
  Note(kVexaRtAlloc, "operator new");
  return gOps.nw(n);
}
void* operator new[](size_t n) {
  Resolve();
  Note(kVexaRtAlloc, "operator new[]");
  return gOps.na(n);
}
void* operator new(size_t n, const std::nothrow_t& t) noexcept {
  Resolve();
  Note(kVexaRtAlloc, "operator new");
  return gOps.nwNothrow(n, t);
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept {
  Resolve();
  Note(kVexaRtAlloc, "operator new[]");
  return gOps.naNothrow(n, t);
}
void* operator new(size_t n, std::align_val_t a) {
  Resolve();
  Note(kVexaRtAlloc, "operator new");
  return gOps.nwAlign(n, a);
}
void* operator new[](size_t n, std::align_val_t a) {
  Resolve();
  Note(kVexaRtAlloc, "operator new[]");
  return gOps.naAlign(n, a);
}
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept {
  Resolve();
  Note(kVexaRtAlloc, "operator new");
  return gOps.nwAlignNothrow(n, a, t);
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept {
  Resolve();
  Note(kVexaRtAlloc, "operator new[]");
  return gOps.naAlignNothrow(n, a, t);
}

#define COUNTED_DELETE(name) \
  if (!p) return;            \
  Resolve();                 \
  Note(kVexaRtFree, name)

void operator delete(void* p) noexcept {
  COUNTED_DELETE("operator delete");
  gOps.dl(p);
}
void operator delete[](void* p) noexcept {
  COUNTED_DELETE("operator delete[]");
  gOps.da(p);
}
void operator delete(void* p, size_t n) noexcept {
  COUNTED_DELETE("operator delete");
  gOps.dlSized(p, n);
}
void operator delete[](void* p, size_t n) noexcept {
  COUNTED_DELETE("operator delete[]");
  gOps.daSized(p, n);
}
void operator delete(void* p, std::align_val_t a) noexcept {
  COUNTED_DELETE("operator delete");
  gOps.dlAlign(p, a);
}
void operator delete[](void* p, std::align_val_t a) noexcept {
  COUNTED_DELETE("operator delete[]");
  gOps.daAlign(p, a);
}
void operator delete(void* p, size_t n, std::align_val_t a) noexcept {
  COUNTED_DELETE("operator delete");
  gOps.dlSizedAlign(p, n, a);
}
void operator delete[](void* p, size_t n, std::align_val_t a) noexcept {
  COUNTED_DELETE("operator delete[]");
  gOps.daSizedAlign(p, n, a);
}
void operator delete(void* p, const std::nothrow_t& t) noexcept {
  COUNTED_DELETE("operator delete");
  gOps.dlNothrow(p, t);
}
void operator delete[](void* p, const std::nothrow_t& t) noexcept {
  COUNTED_DELETE("operator delete[]");
  gOps.daNothrow(p, t);
}
void operator delete(void* p, std::align_val_t a, const std::nothrow_t& t) noexcept {
  COUNTED_DELETE("operator delete");
  gOps.dlAlignNothrow(p, a, t);
}
void operator delete[](void* p, std::align_val_t a, const std::nothrow_t& t) noexcept {
  COUNTED_DELETE("operator delete[]");
  gOps.daAlignNothrow(p, a, t);
}

// ---- locks that can wait ----

RT_EXPORT int pthread_mutex_lock(pthread_mutex_t* m) {
  Resolve();
  Note(kVexaRtLock, "pthread_mutex_lock");
  return r_pthread_mutex_lock(m);
}
RT_EXPORT int pthread_mutex_timedlock(pthread_mutex_t* m, const struct timespec* t) {
  Resolve();
  Note(kVexaRtLock, "pthread_mutex_timedlock");
  return r_pthread_mutex_timedlock(m, t);
}
RT_EXPORT int pthread_rwlock_rdlock(pthread_rwlock_t* l) {
  Resolve();
  Note(kVexaRtLock, "pthread_rwlock_rdlock");
  return r_pthread_rwlock_rdlock(l);
}
RT_EXPORT int pthread_rwlock_wrlock(pthread_rwlock_t* l) {
  Resolve();
  Note(kVexaRtLock, "pthread_rwlock_wrlock");
  return r_pthread_rwlock_wrlock(l);
}
RT_EXPORT int pthread_cond_wait(pthread_cond_t* c, pthread_mutex_t* m) {
  Resolve();
  Note(kVexaRtLock, "pthread_cond_wait");
  return r_pthread_cond_wait(c, m);
}
RT_EXPORT int pthread_cond_timedwait(pthread_cond_t* c, pthread_mutex_t* m,
                                     const struct timespec* t) {
  Resolve();
  Note(kVexaRtLock, "pthread_cond_timedwait");
  return r_pthread_cond_timedwait(c, m, t);
}
RT_EXPORT int pthread_spin_lock(pthread_spinlock_t* l) {
  Resolve();
  Note(kVexaRtLock, "pthread_spin_lock");
  return r_pthread_spin_lock(l);
}
RT_EXPORT int sem_wait(sem_t* s) {
  Resolve();
  Note(kVexaRtLock, "sem_wait");
  return r_sem_wait(s);
}
RT_EXPORT int sem_timedwait(sem_t* s, const struct timespec* t) {
  Resolve();
  Note(kVexaRtLock, "sem_timedwait");
  return r_sem_timedwait(s, t);
}

// ---- files and the console ----

RT_EXPORT ssize_t write(int fd, const void* b, size_t n) {
  Resolve();
  Note(kVexaRtIo, "write");
  return r_write(fd, b, n);
}
RT_EXPORT ssize_t writev(int fd, const struct iovec* v, int n) {
  Resolve();
  Note(kVexaRtIo, "writev");
  return r_writev(fd, v, n);
}
RT_EXPORT ssize_t pwrite64(int fd, const void* b, size_t n, off64_t at) {
  Resolve();
  Note(kVexaRtIo, "pwrite");
  return r_pwrite64(fd, b, n, at);
}
RT_EXPORT ssize_t read(int fd, void* b, size_t n) {
  Resolve();
  Note(kVexaRtIo, "read");
  return r_read(fd, b, n);
}
RT_EXPORT ssize_t pread64(int fd, void* b, size_t n, off64_t at) {
  Resolve();
  Note(kVexaRtIo, "pread");
  return r_pread64(fd, b, n, at);
}

namespace {
mode_t ModeArgument(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & __O_TMPFILE) == __O_TMPFILE ? mode_t(va_arg(args, int)) : 0;
}
}  // namespace

RT_EXPORT int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  Resolve();
  Note(kVexaRtIo, "open");
  return r_open(path, flags, mode);
}
RT_EXPORT int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  Resolve();
  Note(kVexaRtIo, "open");
  return r_open64(path, flags, mode);
}
RT_EXPORT int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeArgument(flags, args);
  va_end(args);
  Resolve();
  Note(kVexaRtIo, "openat");
  return r_openat(dir, path, flags, mode);
}
RT_EXPORT FILE* fopen(const char* path, const char* mode) {
  Resolve();
  Note(kVexaRtIo, "fopen");
  return r_fopen(path, mode);
}
RT_EXPORT FILE* fopen64(const char* path, const char* mode) {
  Resolve();
  Note(kVexaRtIo, "fopen");
  return r_fopen64(path, mode);
}
RT_EXPORT size_t fwrite(const void* b, size_t size, size_t n, FILE* f) {
  Resolve();
  Note(kVexaRtIo, "fwrite");
  return r_fwrite(b, size, n, f);
}
RT_EXPORT int fputs(const char* s, FILE* f) {
  Resolve();
  Note(kVexaRtIo, "fputs");
  return r_fputs(s, f);
}
RT_EXPORT int puts(const char* s) {
  Resolve();
  Note(kVexaRtIo, "puts");
  return r_puts(s);
}
RT_EXPORT int vfprintf(FILE* f, const char* format, va_list args) {
  Resolve();
  Note(kVexaRtIo, "vfprintf");
  return r_vfprintf(f, format, args);
}
RT_EXPORT int fprintf(FILE* f, const char* format, ...) {
  Resolve();
  Note(kVexaRtIo, "fprintf");
  va_list args;
  va_start(args, format);
  const int n = r_vfprintf(f, format, args);
  va_end(args);
  return n;
}
RT_EXPORT int printf(const char* format, ...) {
  Resolve();
  Note(kVexaRtIo, "printf");
  va_list args;
  va_start(args, format);
  const int n = r_vfprintf(stdout, format, args);
  va_end(args);
  return n;
}
RT_EXPORT int __vfprintf_chk(FILE* f, int flag, const char* format, va_list args) {
  Resolve();
  Note(kVexaRtIo, "vfprintf");
  return r___vfprintf_chk(f, flag, format, args);
}
RT_EXPORT int __fprintf_chk(FILE* f, int flag, const char* format, ...) {
  Resolve();
  Note(kVexaRtIo, "fprintf");
  va_list args;
  va_start(args, format);
  const int n = r___vfprintf_chk(f, flag, format, args);
  va_end(args);
  return n;
}
RT_EXPORT int __printf_chk(int flag, const char* format, ...) {
  Resolve();
  Note(kVexaRtIo, "printf");
  va_list args;
  va_start(args, format);
  const int n = r___vfprintf_chk(stdout, flag, format, args);
  va_end(args);
  return n;
}
