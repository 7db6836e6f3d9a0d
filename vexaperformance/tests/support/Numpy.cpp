#include "Numpy.h"

#include <stdlib.h>

#include <cstdio>

namespace vexaperf::testing {

int RunPython(const std::string& script) {
  FILE* p = popen("/usr/bin/python3 -", "w");
  if (!p) return -1;
  std::fwrite(script.data(), 1, script.size(), p);
  return pclose(p);
}

Numpy::Numpy() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vexaperf-XXXXXX").string();
  if (mkdtemp(pattern.data())) fDir = pattern;
}

Numpy::~Numpy() {
  std::error_code ec;
  if (!fDir.empty()) std::filesystem::remove_all(fDir, ec);
}

int Numpy::Run(const std::string& body) const {
  return RunPython("import numpy as np\nd='" + fDir.string() + "/'\n" + body);
}

}  // namespace vexaperf::testing
