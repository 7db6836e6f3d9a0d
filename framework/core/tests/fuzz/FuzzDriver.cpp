// Runs a fuzz target without a fuzzing engine: every file of the given corpus folders, then
// a bounded number of deterministic mutations of them. Usage:
//   driver [-runs=N] [-seed=S] [-timeout=SECONDS] CORPUS_DIR_OR_FILE...
// The same target links against libFuzzer for open-ended fuzzing.
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A target's own set-up, run once before the first input and outside its time limit, as
// libFuzzer runs it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

void Mutate(std::vector<uint8_t>& bytes, std::mt19937& rng) {
  auto pick = [&](size_t n) { return n ? size_t(rng() % n) : 0; };
  int steps = 1 + int(rng() % 4);
  for (int s = 0; s < steps; ++s) {
    switch (rng() % 7) {
      case 0:
        if (!bytes.empty()) bytes[pick(bytes.size())] ^= uint8_t(1u << (rng() % 8));
        break;
      case 1:
        if (!bytes.empty()) bytes[pick(bytes.size())] = uint8_t(rng());
        break;
      case 2:  // an interesting 32-bit value in either byte order
        if (bytes.size() >= 4) {
          static const uint32_t kValues[] = {0,          1,          0x7FFFFFFF, 0x80000000,
                                             0xFFFFFFFF, 0xFFFFFFF0, 16,         0x10000};
          uint32_t v = kValues[rng() % 8];
          if (rng() % 2) v = __builtin_bswap32(v);
          std::memcpy(bytes.data() + pick(bytes.size() - 3), &v, 4);
        }
        break;
      case 3: bytes.resize(pick(bytes.size() + 1)); break;
      case 4: bytes.insert(bytes.begin() + long(pick(bytes.size() + 1)), uint8_t(rng())); break;
      case 5:
        if (!bytes.empty()) bytes.erase(bytes.begin() + long(pick(bytes.size())));
        break;
      default:  // repeat a slice
        if (!bytes.empty() && bytes.size() < 65536) {
          size_t from = pick(bytes.size());
          size_t len = 1 + pick(bytes.size() - from);
          std::vector<uint8_t> slice(bytes.begin() + long(from), bytes.begin() + long(from + len));
          bytes.insert(bytes.begin() + long(pick(bytes.size() + 1)), slice.begin(), slice.end());
        }
        break;
    }
  }
}

unsigned gTimeout = 10;

void RunOne(const std::vector<uint8_t>& input) {
  alarm(gTimeout);  // a hang becomes a failure, not a stuck suite
  // A heap copy of exactly the input's size, so an over-read is caught by the sanitizer.
  std::unique_ptr<uint8_t[]> exact(new uint8_t[input.size() ? input.size() : 1]);
  if (!input.empty()) std::memcpy(exact.get(), input.data(), input.size());
  LLVMFuzzerTestOneInput(exact.get(), input.size());
  alarm(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  long runs = 1000;
  unsigned seed = 1;
  std::vector<std::vector<uint8_t>> corpus;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("-runs=", 0) == 0) {
      runs = std::atol(arg.c_str() + 6);
    } else if (arg.rfind("-seed=", 0) == 0) {
      seed = unsigned(std::atol(arg.c_str() + 6));
    } else if (arg.rfind("-timeout=", 0) == 0) {
      gTimeout = unsigned(std::atol(arg.c_str() + 9));
    } else if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg))
        if (entry.is_regular_file()) corpus.push_back(ReadFile(entry.path()));
    } else {
      corpus.push_back(ReadFile(arg));
    }
  }
  std::signal(SIGALRM, [](int) {
    static const char kText[] = "fuzz driver: input timed out\n";
    ssize_t ignored = write(2, kText, sizeof kText - 1);
    (void)ignored;
    std::_Exit(3);
  });
  if (corpus.empty()) corpus.push_back({});
  for (const auto& input : corpus) RunOne(input);
  std::mt19937 rng(seed);
  for (long r = 0; r < runs; ++r) {
    std::vector<uint8_t> input = corpus[rng() % corpus.size()];
    Mutate(input, rng);
    RunOne(input);
  }
  std::printf("fuzz driver: %zu corpus inputs, %ld mutations, no failure\n", corpus.size(), runs);
  return 0;
}
