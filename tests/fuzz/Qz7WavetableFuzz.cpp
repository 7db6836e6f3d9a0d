// A ".wavetable" file as a user drops it into QZ7's folder: described, level 0 read, the upper
// levels read by the background worker, and every level's last frame read to its guard samples,
// so that a description the data does not back shows up as a read outside the table.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <thread>

#include "FuzzFile.h"
#include "qz7/engine/oscillators/MultiResWavetable.h"

namespace {

void WaitForWorker(const VEXA_QXR_Lumora::MultiResWavetable& table) {
  while (table.BackgroundWorkPending()) std::this_thread::yield();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using VEXA_QXR_Lumora::MultiResWavetable;
  const std::string path = fuzzsupport::WriteInputFile(data, size);
  if (path.empty()) return 0;
  volatile float sink = 0;
  try {
    MultiResWavetable table(path);
    table.LoadFile();
    table.RequestLoad();
    WaitForWorker(table);
    for (uint32_t level = 0; level < table.Levels(); ++level) {
      if (const float* frame = table.FramePointer(level, table.Frames() - 1))
        sink = sink + frame[-1] + frame[table.Cycle()];
    }
    table.ReleaseUse();
    WaitForWorker(table);
  } catch (const std::exception&) {
  }
  return 0;
}
