#include "HostRender.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>

namespace TikkatTest {

std::string BinaryDir() {
  const char* dir = std::getenv("VEXA_BINARY_DIR");
  return dir ? dir : ".";
}

void WriteWav(const std::string& path, const std::vector<float>& samples, int rate) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(nullptr, f) << path;
  sf_write_float(f, samples.data(), sf_count_t(samples.size()));
  sf_close(f);
}

std::vector<float> ReadWav(const std::string& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f || info.channels != 1) return {};
  std::vector<float> samples(size_t(info.frames));
  sf_read_float(f, samples.data(), info.frames);
  sf_close(f);
  return samples;
}

std::vector<float> Render(const vexatest::TempDir& dir, const std::vector<float>& in,
                          const std::string& options, int rate) {
  const std::string inPath = dir.File("in.wav"), outPath = dir.File("out.wav");
  WriteWav(inPath, in, rate);
  const std::string command = BinaryDir() + "/bin/vexahost render " + BinaryDir() +
                              "/lib/Tikkat.so --in " + inPath + " --out " + outPath + " " +
                              options + " > " + dir.File("log.txt") + " 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(0, status) << command;
  return ReadWav(outPath);
}

}  // namespace TikkatTest
