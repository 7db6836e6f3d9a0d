// Allocation workloads, run through operator new/delete so that a preloaded malloc (glibc,
// jemalloc, mimalloc, tcmalloc) or a preloaded replacement of the operators (VexaAlloc) serves
// them. Each case reports, besides Google Benchmark's own times:
//   mops      million allocations (each with its free) per second of wall time, all threads
//   p999_ns   99.9th percentile of sampled allocation latency (real-time case: of every
//             allocation and free on the real-time thread)
//   max_ns    largest sampled latency
//   rss_mib   peak resident memory of the process so far
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Blocks freed by another thread: each thread hands half of what it frees to its neighbour.
struct alignas(64) Mailbox {
  std::mutex mutex;
  std::vector<void*> items;
};

// Latency samples live in pages mapped here, so that the harness's own bookkeeping neither goes
// through nor adds to the allocator under test.
class Samples {
 public:
  explicit Samples(size_t capacity) : fCapacity(capacity) {
    void* m = mmap(nullptr, capacity * sizeof(uint32_t), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    fData = m == MAP_FAILED ? nullptr : static_cast<uint32_t*>(m);
    if (!fData) fCapacity = 0;
  }
  ~Samples() {
    if (fData) munmap(fData, fCapacity * sizeof(uint32_t));
  }
  Samples(const Samples&) = delete;
  Samples& operator=(const Samples&) = delete;
  bool Full() const { return fSize >= fCapacity; }
  void Add(uint32_t v) {
    if (!Full()) fData[fSize++] = v;
  }
  void Append(const Samples& o) {
    for (size_t i = 0; i < o.fSize; ++i) Add(o.fData[i]);
  }
  uint32_t* begin() { return fData; }
  uint32_t* end() { return fData + fSize; }
  size_t size() const { return fSize; }

 private:
  uint32_t* fData;
  size_t fSize = 0;
  size_t fCapacity;
};

constexpr size_t kSamplesPerThread = size_t{1} << 20;

// Shared by the threads of one run.
struct Run {
  explicit Run(int threads) : samples(kSamplesPerThread * static_cast<size_t>(threads)) {}
  std::mutex mutex;
  Samples samples;
  std::atomic<int> finished{0};
  std::atomic<uint64_t> ops{0};
  Mailbox boxes[64];
  Clock::time_point start;
};
Run* gRun = nullptr;

enum SizeKind { kSmall = 0, kMedium = 1 };

size_t DrawSize(std::mt19937_64& rng, int kind) {
  if (kind == kSmall) return 16 + rng() % (1024 - 16 + 1);
  return 16384 + rng() % (65536 - 16384 + 1);
}

inline void* Allocate(size_t n) {
  auto* p = static_cast<char*>(::operator new(n));
  p[0] = 1;  // touch it, as a user would
  p[n - 1] = 2;
  return p;
}

double PeakRssMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Publish(benchmark::State& state, Run& run, const Samples& mine, uint64_t myOps) {
  {
    std::lock_guard<std::mutex> l(run.mutex);
    run.samples.Append(mine);
  }
  run.ops += myOps;
  run.finished++;
  if (state.thread_index() != 0) return;
  while (run.finished.load() < state.threads()) std::this_thread::yield();
  const double seconds = std::chrono::duration<double>(Clock::now() - run.start).count();
  Samples& s = run.samples;
  double p999 = 0, mx = 0;
  if (s.size() > 0) {
    const size_t k = std::min(s.size() - 1, static_cast<size_t>(s.size() * 0.999));
    std::nth_element(s.begin(), s.begin() + k, s.end());
    p999 = s.begin()[k];
    mx = *std::max_element(s.begin(), s.end());
  }
  state.counters["mops"] = static_cast<double>(run.ops.load()) / seconds / 1e6;
  state.counters["p999_ns"] = p999;
  state.counters["max_ns"] = mx;
  state.counters["rss_mib"] = PeakRssMiB();
}

void StartRun(benchmark::State& state) {
  if (state.thread_index() == 0) {
    delete gRun;
    gRun = new Run(state.threads());
  }
}

// Each thread keeps a window of live blocks and replaces a batch of them per iteration: the old
// block is freed here, or (every other one) handed to the next thread to free.
void Churn(benchmark::State& state, int kind) {
  StartRun(state);
  constexpr int kWindow = 256, kBatch = 32;
  constexpr size_t kMailboxLimit = 1024;
  std::mt19937_64 rng(1234 + state.thread_index());
  std::vector<void*> window(kWindow, nullptr);
  std::vector<void*> inbox;
  inbox.reserve(4096);
  Samples samples(kSamplesPerThread);
  std::vector<void*> outgoing;
  outgoing.reserve(kBatch);
  uint64_t ops = 0;
  bool first = true;
  for (auto _ : state) {
    if (first) {
      first = false;
      if (state.thread_index() == 0) gRun->start = Clock::now();
    }
    Run& run = *gRun;
    Mailbox& next = run.boxes[(state.thread_index() + 1) % state.threads()];
    outgoing.clear();
    for (int i = 0; i < kBatch; ++i) {
      const size_t slot = rng() % kWindow;
      if (void* old = window[slot]) {
        if (slot & 1)
          outgoing.push_back(old);
        else
          ::operator delete(old);
      }
      const size_t n = DrawSize(rng, kind);
      if ((ops & 3) == 0 && !samples.Full()) {
        const auto t0 = Clock::now();
        window[slot] = Allocate(n);
        samples.Add(static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count()));
      } else {
        window[slot] = Allocate(n);
      }
      ++ops;
    }
    {
      // A neighbour that is not scheduled for a while must not make the pile grow without
      // bound (that would measure the scheduler): past a limit the blocks are freed here.
      std::unique_lock<std::mutex> l(next.mutex);
      if (next.items.size() < kMailboxLimit) {
        next.items.insert(next.items.end(), outgoing.begin(), outgoing.end());
      } else {
        l.unlock();
        for (void* p : outgoing) ::operator delete(p);
      }
    }
    Mailbox& own = run.boxes[state.thread_index()];
    {
      std::lock_guard<std::mutex> l(own.mutex);
      inbox.swap(own.items);
    }
    for (void* p : inbox) ::operator delete(p);
    inbox.clear();
  }
  Run& run = *gRun;
  Publish(state, run, samples, ops);
  // Leftovers: this thread's window, and (after everyone is done) the mailboxes.
  for (void* p : window) ::operator delete(p);
  if (state.thread_index() == 0) {
    for (Mailbox& m : run.boxes) {
      for (void* p : m.items) ::operator delete(p);
      m.items.clear();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(ops));
}

// One real-time thread allocates and frees a few small and medium blocks per iteration, as an
// audio callback that allocates would, while the other threads churn. Every operation of the
// real-time thread is timed.
void RealTime(benchmark::State& state) {
  if (state.thread_index() != 0) {
    Churn(state, static_cast<int>(state.thread_index() % 2));
    return;
  }
  StartRun(state);
  std::mt19937_64 rng(99);
  Samples samples(kSamplesPerThread * 4);
  uint64_t ops = 0;
  void* blocks[4];
  bool first = true;
  for (auto _ : state) {
    if (first) {
      first = false;
      gRun->start = Clock::now();
    }
    for (void*& b : blocks) {
      const size_t n = 64 + rng() % 8192;
      const auto t0 = Clock::now();
      b = Allocate(n);
      const auto t1 = Clock::now();
      samples.Add(static_cast<uint32_t>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count()));
    }
    for (void* b : blocks) {
      const auto t0 = Clock::now();
      ::operator delete(b);
      const auto t1 = Clock::now();
      samples.Add(static_cast<uint32_t>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count()));
    }
    ops += 4;
    std::this_thread::yield();
  }
  Publish(state, *gRun, samples, 0);  // throughput counts the churners only
  (void)ops;
}

void Small(benchmark::State& state) { Churn(state, kSmall); }
void Medium(benchmark::State& state) { Churn(state, kMedium); }

}  // namespace

BENCHMARK(Small)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(Medium)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(RealTime)->Threads(4)->UseRealTime();

BENCHMARK_MAIN();
