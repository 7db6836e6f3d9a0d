#include "Numpy.h"

#include <cstdio>

namespace vexatest {

int RunPython(const std::string& script) {
  FILE* p = popen("/usr/bin/python3 -", "w");
  if (!p) return -1;
  std::fwrite(script.data(), 1, script.size(), p);
  return pclose(p);
}

int Numpy::Run(const std::string& body) const {
  return RunPython("import numpy as np\nd='" + fDir.Path().string() + "/'\n" + body);
}

}  // namespace vexatest
