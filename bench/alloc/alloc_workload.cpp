// Allocation workloads, run through operator new/delete so that whichever allocator the process
// was started with (glibc, or a preloaded jemalloc, mimalloc, tcmalloc or VexaAlloc) serves them.
//
// Each thread replays a script made before the clock starts: for every step, the size to
// allocate, the slot of its window of live blocks that the new block replaces, and which thread
// frees the old block (itself, or another thread through a single-producer ring). The timed loop
// reads no clock and draws no random number. Cases:
//   Small  16-1024 bytes, Medium 16-64 KiB;  Same: every block freed by its own thread;
//   Cross: half the blocks freed by another thread (chosen at random per block).
// Counters (summed over threads, so the driver divides): ops (allocations, each with its
// free), wall_ns (measured by thread 0, between the barriers that start and stop the threads),
// cpu_ns (processor time of the timed loops of all threads: on a loaded machine it moves less
// than the wall time), rss_mib (peak resident memory of the process).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>

namespace {

constexpr int kMaxThreads = 8;
constexpr uint32_t kWindow = 256;       // live blocks per thread
constexpr uint32_t kBatch = 1024;       // script steps per benchmark iteration
constexpr uint32_t kDrainEvery = 32;    // steps between looks at the rings from other threads
constexpr uint32_t kScript = 1u << 16;  // steps per script (replayed in a circle)
// Capacity of each thread-to-thread ring (a power of 2): far more than a thread hands over
// between two of its neighbour's looks, and yet few enough blocks on their way at any time.
constexpr uint32_t kRingSmall = 1024, kRingMedium = 64;
// A producer that finds a ring full frees the block itself: a neighbour that the machine does
// not run for a while must not stall it (that would time the scheduler), nor may two threads
// wait on each other at the end of a run. The share of blocks that really went to another
// thread is counted and reported.
constexpr uint32_t kWarmUp = 4096;  // untimed steps before the loop, and at least
constexpr std::chrono::milliseconds kWarmUpTime{250};  // this long
constexpr uint8_t kSelf = 0xFF;

// Harness memory comes straight from the system, so that it neither goes through nor adds to
// the allocator under test.
void* MapZeroed(size_t bytes) {
  void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) std::abort();
  return m;
}

struct ScriptStep {
  uint32_t size;
  uint16_t slot;
  uint8_t freer;  // thread that frees the block this step replaces, or kSelf
  uint8_t pad;
};

// Single producer, single consumer; no read-modify-write on either side.
struct alignas(64) Ring {
  alignas(64) std::atomic<uint32_t> head{0};  // consumer's
  alignas(64) std::atomic<uint32_t> tail{0};  // producer's
  void** items = nullptr;
  uint32_t mask = 0;  // capacity - 1

  bool Push(void* p) {
    const uint32_t t = tail.load(std::memory_order_relaxed);
    if (t - head.load(std::memory_order_acquire) > mask) return false;
    items[t & mask] = p;
    tail.store(t + 1, std::memory_order_release);
    return true;
  }
  void Drain() {
    const uint32_t h = head.load(std::memory_order_relaxed);
    const uint32_t t = tail.load(std::memory_order_acquire);
    for (uint32_t i = h; i != t; ++i) ::operator delete(items[i & mask]);
    head.store(t, std::memory_order_release);
  }
};

enum SizeKind { kSmall, kMedium };
enum FreeKind { kSame, kCross };

// Made once per process (each case runs in a process of its own), outside any timing.
struct Shared {
  ScriptStep* scripts[kMaxThreads] = {};
  Ring rings[kMaxThreads][kMaxThreads];  // [from][to]
  std::chrono::steady_clock::time_point start;

  void Prepare(int threads, SizeKind sizes, FreeKind frees) {
    for (int t = 0; t < kMaxThreads; ++t)
      for (int u = 0; u < kMaxThreads; ++u) {
        Ring& r = rings[t][u];
        if (!r.items) r.items = static_cast<void**>(MapZeroed(kRingSmall * sizeof(void*)));
        r.mask = (sizes == kSmall ? kRingSmall : kRingMedium) - 1;
      }
    for (int t = 0; t < threads; ++t) {
      if (!scripts[t])
        scripts[t] = static_cast<ScriptStep*>(MapZeroed(kScript * sizeof(ScriptStep)));
      std::mt19937_64 rng(0x5eed + 977 * t);
      for (uint32_t i = 0; i < kScript; ++i) {
        ScriptStep& s = scripts[t][i];
        s.size = sizes == kSmall ? 16 + static_cast<uint32_t>(rng() % (1024 - 16 + 1))
                                 : 16384 + static_cast<uint32_t>(rng() % (65536 - 16384 + 1));
        s.slot = static_cast<uint16_t>(rng() % kWindow);
        s.freer = kSelf;
        if (frees == kCross && threads > 1 && (rng() & 1)) {
          const auto other = static_cast<uint8_t>(rng() % static_cast<uint64_t>(threads - 1));
          s.freer = static_cast<uint8_t>(other >= t ? other + 1 : other);
        }
      }
    }
  }
};
Shared* gShared = nullptr;

template <SizeKind kind, FreeKind frees>
void Setup(const benchmark::State& state) {
  if (!gShared) gShared = new (MapZeroed(sizeof(Shared))) Shared();
  gShared->Prepare(state.threads(), kind, frees);
}

// The peak resident set of this process image (getrusage's figure would carry over the peak of
// the process that started this one).
double PeakRssMiB() {
  char buf[4096];
  const int fd = open("/proc/self/status", O_RDONLY);
  if (fd < 0) return 0;
  const ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return 0;
  buf[n] = 0;
  const char* hwm = std::strstr(buf, "VmHWM:");
  return hwm ? static_cast<double>(std::strtoull(hwm + 6, nullptr, 10)) / 1024.0 : 0;
}

double ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

inline void* Allocate(uint32_t n) {
  auto* p = static_cast<char*>(::operator new(n));
  // A user writes what it asked for: every page of it is made resident.
  for (uint32_t i = 0; i < n; i += 4096) p[i] = 1;
  p[n - 1] = 2;
  return p;
}

// What one thread works with.
struct Worker {
  const ScriptStep* script;
  void** window;
  Ring* outbox;  // rings to the other threads
  Ring** inbox;  // rings from the other threads
  int others;

  void DrainInbox() {
    for (int i = 0; i < others; ++i) inbox[i]->Drain();
  }
  void HandOver(Ring& ring, void* p) {
    if (!ring.Push(p)) ::operator delete(p);
  }
  // One step of the script: the old block of the slot is freed (here, or handed to the thread
  // the script names) and a new one takes its place.
  void Replay(uint32_t at) {
    const ScriptStep& s = script[at & (kScript - 1)];
    if (void* old = window[s.slot]) {
      if (s.freer == kSelf)
        ::operator delete(old);
      else
        HandOver(outbox[s.freer], old);
    }
    window[s.slot] = Allocate(s.size);
  }
  // kBatch steps from step at on; what other threads handed over is freed every few steps.
  void Batch(uint32_t at) {
    for (uint32_t i = 0; i < kBatch; i += kDrainEvery) {
      for (uint32_t j = i; j < i + kDrainEvery; ++j) Replay(at + j);
      DrainInbox();
    }
  }
};

void Churn(benchmark::State& state) {
  const int me = state.thread_index();
  const int threads = state.threads();
  Shared& sh = *gShared;
  Ring* inbox[kMaxThreads];
  int others = 0;
  for (int from = 0; from < threads; ++from)
    if (from != me) inbox[others++] = &sh.rings[from][me];
  Ring* outbox = sh.rings[me];
  Worker w{sh.scripts[me], static_cast<void**>(MapZeroed(kWindow * sizeof(void*))), outbox, inbox,
           others};
  // Untimed: the window fills and the allocator settles (its first mappings, its caches, and
  // whatever its background work does with what the previous run gave back).
  uint32_t at = 0;
  const auto settled = std::chrono::steady_clock::now() + kWarmUpTime;
  while (at < kWarmUp || std::chrono::steady_clock::now() < settled) {
    w.Batch(at);
    at += kBatch;
  }
  uint64_t ops = 0;
  uint64_t handedBefore = 0;
  double cpuStart = 0;
  bool first = true;
  for (auto _ : state) {
    if (first) {
      first = false;
      if (me == 0) sh.start = std::chrono::steady_clock::now();
      cpuStart = ThreadCpuNs();
      for (int to = 0; to < threads; ++to) handedBefore += outbox[to].tail.load();
    }
    w.Batch(at);
    at += kBatch;
    ops += kBatch;
  }
  state.counters["cpu_ns"] = ThreadCpuNs() - cpuStart;
  if (me == 0) {
    const std::chrono::duration<double, std::nano> wall =
        std::chrono::steady_clock::now() - sh.start;
    state.counters["wall_ns"] = wall.count();
  }
  // Every thread has left the loop (the stop barrier): nothing is pushed any more.
  w.DrainInbox();
  for (uint32_t i = 0; i < kWindow; ++i) ::operator delete(w.window[i]);
  munmap(w.window, kWindow * sizeof(void*));
  state.counters["ops"] = static_cast<double>(ops);
  // Blocks this thread handed to another thread to free, during the timed loop.
  uint64_t handed = 0;
  for (int to = 0; to < threads; ++to) handed += outbox[to].tail.load();
  state.counters["handed"] = static_cast<double>(handed - handedBefore);
  if (me == 0) state.counters["rss_mib"] = PeakRssMiB();
}

void SmallSame(benchmark::State& state) { Churn(state); }
void SmallCross(benchmark::State& state) { Churn(state); }
void MediumSame(benchmark::State& state) { Churn(state); }
void MediumCross(benchmark::State& state) { Churn(state); }

}  // namespace

// With one thread there is no other thread to free: the cross cases start at two.
BENCHMARK(SmallSame)->Setup(Setup<kSmall, kSame>)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(SmallCross)->Setup(Setup<kSmall, kCross>)->ThreadRange(2, 8)->UseRealTime();
BENCHMARK(MediumSame)->Setup(Setup<kMedium, kSame>)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(MediumCross)->Setup(Setup<kMedium, kCross>)->ThreadRange(2, 8)->UseRealTime();

BENCHMARK_MAIN();
