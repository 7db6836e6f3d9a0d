#pragma once
// The wavetable fixtures that the build writes (make_wavetables.py fixtures), sox's float
// reading of each, and waiting for a table's background work.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "qz7/engine/oscillators/MultiResWavetable.h"

namespace qz7test {

inline std::string Fixture(const std::string& name) {
  const char* dir = std::getenv("QZ7_WAVETABLE_FIXTURES");
  return std::string(dir ? dir : ".") + "/" + name;
}

inline std::vector<float> ReadFloats(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<float> out(bytes.size() / 4);
  std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

// Until the worker has finished every task of the table (no clock: the task either runs or the
// test hangs and CTest's time-out reports it).
inline void WaitForWorker(const VEXA_QXR_Lumora::MultiResWavetable& table) {
  while (table.BackgroundWorkPending()) std::this_thread::yield();
}

}  // namespace qz7test
