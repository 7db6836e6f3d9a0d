// Python (numpy, scipy) as the oracle: arrays go to a scratch folder as raw files, a script reads
// them from d + name and writes its answers beside them. Needs only the standard library, so any
// test can use it, public-only consumers of a library included.
#pragma once

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"

namespace vexatest {

// Runs a python3 script given as text; answers its exit status (-1 when python3 cannot start).
int RunPython(const std::string& script);

class Numpy {
 public:
  std::string Path(const std::string& name) const { return fDir.File(name); }

  template <typename T>
  void Write(const std::string& name, const T* data, size_t count) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(count * sizeof(T)));
  }
  template <typename T>
  void Write(const std::string& name, const std::vector<T>& v) const {
    Write(name, v.data(), v.size());
  }
  template <typename T>
  std::vector<T> Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<T> v(bytes.size() / sizeof(T));
    if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(T));
    return v;
  }
  // Runs `body` after "import numpy as np" and d = the scratch folder with a trailing slash.
  int Run(const std::string& body) const;

 private:
  TempDir fDir;
};

}  // namespace vexatest
