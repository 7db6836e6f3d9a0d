#pragma once
// Shared by the Ovrane tests: numpy and scipy as oracles, fed through temporary files.
#include <string>
#include <vector>

namespace ovrane::oracle {

// Runs a Python 3 script (numpy, scipy at hand); returns its exit status (0: passed). The
// script's own output goes to the test's output.
int RunPython(const std::string& script);

// A temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const std::string& name) const { return fPath + "/" + name; }

 private:
  std::string fPath;
};

// Raw little-endian float32 / float64, numpy's fromfile layout.
void WriteFloats(const std::string& path, const std::vector<float>& values);
void WriteDoubles(const std::string& path, const std::vector<double>& values);

}  // namespace ovrane::oracle
