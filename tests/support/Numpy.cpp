#include "Numpy.h"

#include <stdlib.h>

#include <cstdio>
#include <stdexcept>

namespace vexatest {

int RunPython(const std::string& script) {
  FILE* p = popen("/usr/bin/python3 -", "w");
  if (!p) return -1;
  std::fwrite(script.data(), 1, script.size(), p);
  return pclose(p);
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vexatest-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("TempDir: no temporary folder");
  fPath = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(fPath, ec);
}

int Numpy::Run(const std::string& body) const {
  return RunPython("import numpy as np\nd='" + fDir.Path().string() + "/'\n" + body);
}

}  // namespace vexatest
