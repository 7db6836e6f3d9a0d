// vexahost render of the test product as a user runs it: one process per render, a minute of
// stereo audio read from and written to files, at blocks of 32, 512 and 4096 frames. The
// counter x_realtime is the audio's duration over the wall time. VEXA_BENCH_VEXAHOST names
// another vexahost to compare (an older build), run on the same files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRate = 48000;
constexpr int kSeconds = 60;

// The input (a minute of two sines, 32-bit float) in a folder of its own, removed at exit.
struct Files {
  std::filesystem::path dir;
  std::string in, out;
  Files() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexa-render-bench-XXXXXX");
    dir = mkdtemp(pattern.data());
    in = (dir / "in.wav").string();
    out = (dir / "out.wav").string();
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(in.c_str(), SFM_WRITE, &info);
    std::vector<float> block(2 * 4800);
    for (int64_t start = 0; start < int64_t(kRate) * kSeconds; start += 4800) {
      for (int i = 0; i < 4800; ++i) {
        const double t = double(start + i) / kRate;
        block[2 * size_t(i)] = float(0.5 * std::sin(2 * M_PI * 440 * t));
        block[2 * size_t(i) + 1] = float(0.5 * std::sin(2 * M_PI * 660 * t));
      }
      sf_writef_float(f, block.data(), 4800);
    }
    sf_close(f);
    // User presets and folders stay in the scratch folder.
    setenv("VEXA_DOCUMENTS", (dir / "docs").c_str(), 1);
    setenv("VEXA_PUBLIC_DOCUMENTS", (dir / "public").c_str(), 1);
    setenv("VEXA_PROGRAMDATA", (dir / "programdata").c_str(), 1);
  }
  ~Files() { std::filesystem::remove_all(dir); }
};

Files& TheFiles() {
  static Files files;
  return files;
}

// Runs vexahost with its output to /dev/null; its exit status.
int Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Render(benchmark::State& state) {
  const Files& files = TheFiles();
  const char* other = std::getenv("VEXA_BENCH_VEXAHOST");
  const std::string host = other && *other ? other : VEXAHOST_PATH;
  const std::string block = std::to_string(state.range(0));
  for (auto _ : state) {
    if (Run({host, "render", TEST_PRODUCT_PATH, "--in", files.in, "--out", files.out, "--block",
             block}) != 0) {
      state.SkipWithError("the render failed");
      break;
    }
  }
  state.counters["x_realtime"] = benchmark::Counter(double(kSeconds) * double(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Render)->Arg(32)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
