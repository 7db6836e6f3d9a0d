// vexahost's reading of an input audio file: the frames a WAV or AIFF header promises (our
// own walk over its chunks) and the frames libsndfile then delivers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "CommandSupport.h"
#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzsupport::WriteInputFile(data, size);
  if (path.empty()) return 0;
  try {
    vexahost::AudioInput in(path);
    in.DeclaredFrames();
    std::vector<float> frames(size_t(in.Channels()) * 4096);
    for (int64_t total = 0; total < (int64_t(1) << 20);) {
      const int64_t n = in.Read(frames.data(), 4096);
      if (n <= 0) break;
      total += n;
    }
  } catch (const vexahost::CommandError&) {
  }
  return 0;
}
