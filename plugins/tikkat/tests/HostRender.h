#pragma once
// The whole plug-in as a host runs it: `vexahost render` over a mono file of our own, and the
// file it writes read back.
#include <string>
#include <vector>

#include "TempDir.h"

namespace TikkatTest {

// Where the build put vexahost and the plug-in (VEXA_BINARY_DIR, set by the test's runner).
std::string BinaryDir();

void WriteWav(const std::string& path, const std::vector<float>& samples, int rate);
// Empty when the file cannot be read or has more than one channel.
std::vector<float> ReadWav(const std::string& path);

// Runs vexahost render over `in` at `rate` with the options; the output's samples, empty on
// failure.
std::vector<float> Render(const vexatest::TempDir& dir, const std::vector<float>& in,
                          const std::string& options, int rate);

}  // namespace TikkatTest
